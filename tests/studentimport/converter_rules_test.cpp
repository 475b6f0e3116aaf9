// The converter's rules: the standard layout, the settings file, lines, dates, fields and lines of
// the standard layout.
#include <gtest/gtest.h>
#include <QBuffer>

#include <QtEndian>

#include "platform/system/error.h"
#include "studentimport/converter/conversion.h"
#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {
namespace {

// Row indexes count from 0 and character positions from 1. A row's last character is start + size
// - 1, so rows[0] to rows[32] end at 871 and rows[33] begins right after, outside the 871
// characters that the convertLine tests expect.
TEST(StandardLayout, RowsRunOnToOneLineOf871) {
    const auto& rows = standardLayout();
    EXPECT_EQ(rows[0].start, 1);
    EXPECT_EQ(rows[32].start + rows[32].size - 1, 871);
    EXPECT_EQ(rows[33].start, 872);
    EXPECT_EQ(rows[34].size, 0);
    EXPECT_STREQ(rows[4].caption, "ADDRESS 1 (100) ");
    // Two rows may carry the same caption, so a caption cannot identify a row; the index or the
    // column name does.
    EXPECT_STREQ(rows[27].caption, rows[28].caption);
    EXPECT_STREQ(rows[28].column, "USERDT2");
}

// Fills the first entry of each array and a late one of sourceSize, so that the byte test can pin
// where the arrays lie in the file. The result must pass settingsFromFileBytes, because the
// unrecognized cases start from these bytes and spoil one thing at a time.
ConvertSettings sampleSettings() {
    ConvertSettings s;
    s.setSourcePath(QStringLiteral("/district/export.txt"));
    s.setDestPath(QStringLiteral("/district/standard.txt"));
    s.fixedWidth = -1;
    s.delimChoice = 3;
    s.setDelimText(QStringLiteral("|"));
    s.sourceSize[0] = 9;
    s.sourceSize[50] = 7;  // field 51 is carried along
    s.position[0] = 1;
    s.start[0] = 1;
    s.stop[0] = 9;
    s.stop[34] = 0;
    return s;
}

TEST(SettingsFile, IsWrittenAndReadExactly) {
    const ConvertSettings s = sampleSettings();
    const QByteArray bytes = settingsFileBytes(s);
    // The offsets below are the file format. The source path fills 255 bytes from offset 4, so its
    // last byte is 258 and is a blank here; the 16-bit numbers begin at 514, little-endian on any
    // machine. Inserting a field or changing a width moves everything after it and makes existing
    // settings files unreadable.
    ASSERT_EQ(bytes.size(), 844);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("ED5F8400"));
    EXPECT_EQ(bytes.mid(4, 20), QByteArray("/district/export.txt"));
    EXPECT_EQ(bytes.at(258), ' ');
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 514), -1);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 516), 3);
    EXPECT_EQ(bytes.mid(518, 10), QByteArray("|         "));
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 528), 9);
    // Entry i of sourceSize lies at 528 + 2 * i, so entry 50 is at 628. The positions start at 632
    // and the stops at 772, 140 bytes or 70 numbers later.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 628), 7);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 632), 1);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 772), 9);
    EXPECT_EQ(bytes.right(2), QByteArray(2, '\0'));

    const auto back = settingsFromFileBytes(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
    // Writing what was read must give the same bytes; comparing the structs alone would miss a
    // byte that the reader drops.
    EXPECT_EQ(settingsFileBytes(*back), bytes);
    // The path is padded with blanks in the file, and sourcePath() gives it back without them.
    EXPECT_EQ(back->sourcePath(), QStringLiteral("/district/export.txt"));
}

// The setters cut to the width of the file's fields, 300 characters to 255 and 14 to 10, so a long
// text cannot push the later offsets along.
TEST(SettingsFile, LongTextsAreCut) {
    ConvertSettings s;
    s.setSourcePath(QString(300, QLatin1Char('a')));
    s.setDelimText(QStringLiteral("12345678901234"));
    EXPECT_EQ(s.sourceFile.size(), 255);
    EXPECT_EQ(s.delimText, QByteArray("1234567890"));
}

TEST(SettingsFile, AnythingElseIsUnrecognized) {
    const QByteArray good = settingsFileBytes(sampleSettings());
    // Works on a copy of the good bytes, so that each case differs from a readable file in one
    // number.
    auto withInt16 = [&](int offset, qint16 value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + offset);
        return b;
    };
    // Size, signature and value ranges are each checked. Offset 632 + 2 * 5 is position[5]: 51 is
    // refused there because splitFields keeps at most 50 fields, and -1 because it names no field.
    // The delimiter choice 3 of the sample is read, while 4 and -1 are not.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short", good.left(700)},
        {"longer", good + "x"},
        {"other signature", QByteArray(4, 'x') + good.mid(4)},
        {"position 51", withInt16(632 + 2 * 5, 51)},
        {"position -1", withInt16(632, -1)},
        {"delimiter choice 4", withInt16(516, 4)},
        {"delimiter choice -1", withInt16(516, -1)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(settingsFromFileBytes(c.bytes).has_value()) << c.what;
    }
}

// The lines of a file read in blocks of `blockSize` bytes, so that line ends fall across blocks.
std::vector<QByteArray> linesOf(QByteArray text, qint64 blockSize) {
    std::vector<QByteArray> lines;
    QBuffer file(&text);
    file.open(QIODevice::ReadOnly);
    forEachTextLineOf(
        file,
        [&](QByteArrayView line, qint64) {
            // The view does not own its characters, so the line is copied before the reader moves
            // on.
            lines.push_back(line.toByteArray());
            return true;
        },
        0, blockSize);
    return lines;
}

TEST(TextLines, CarriageReturnsEndLinesAndLineFeedsInALinuxFile) {
    using L = std::vector<QByteArray>;
    // A last line without an end still counts, an end at the very end adds no empty line, and an
    // empty file gives no lines. With one carriage return in the text, two line feeds still leave
    // a carriage return file, while three or four make it a Linux file.
    const struct {
        QByteArray text;
        L lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\r\nb\r", {"a", "", "b"}},
        {"a\nb\n\nc", {"a", "b", "", "c"}},
        {"a\nb\r\nc", {"a\nb", "c"}},  // a file with carriage returns keeps its lone feeds
        // A Linux file with a stray carriage return in a field or at a line's end stays a Linux file:
        // read by carriage returns it would run all its students together into a line or two.
        {"a\nb\rx\nc\n", {"a", "b\rx", "c"}},
        {"a\nb\r\nc\nd\n", {"a", "b", "c", "d"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Blocks of 1 byte put every \r\n pair across two blocks, and 65536 bytes hold each text
        // whole; the lines must not depend on it.
        for (const qint64 blockSize : {1, 2, 3, 1 << 16}) {
            EXPECT_EQ(linesOf(c.text, blockSize), c.lines)
                << c.text.toStdString() << " in blocks of " << blockSize;
        }
    }
}

TEST(TextLines, AFileWithoutLineEndsIsRefusedAndNotHeldWhole) {
    const QByteArray endless(MaxTextLineLength + 1, 'x');
    try {
        linesOf("first\r" + endless + "\r", 4096);
        FAIL() << "a line longer than any student's was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Line 2 is longer than")))
            << qPrintable(e.description());
    }
    EXPECT_EQ(linesOf(QByteArray(MaxTextLineLength, 'x'), 4096).size(), 1u);

    // A huge file without line ends (a sparse file of 20 GB held the window for 12 s) is refused
    // after its first too long line, not read to its end first.
    class CountingBuffer : public QBuffer {
    public:
        using QBuffer::QBuffer;
        qint64 bytesRead = 0;

    protected:
        // readData is where QBuffer hands out its bytes, so this counts what the reader takes from
        // the device. A failed read returns -1, which must not lower the sum.
        qint64 readData(char* data, qint64 size) override {
            const qint64 got = QBuffer::readData(data, size);
            bytesRead += std::max<qint64>(got, 0);
            return got;
        }
    };
    QByteArray huge = "S1,Ames\n" + QByteArray(16 * MaxTextLineLength, '\0');
    CountingBuffer file(&huge);
    file.open(QIODevice::ReadOnly);
    EXPECT_THROW(forEachTextLineOf(file, [](QByteArrayView, qint64) { return true; }), Error);
    // The text holds 16 times the longest line in zeros; stopping below 4 times proves an early
    // refusal and leaves room for reading ahead by blocks.
    EXPECT_LT(file.bytesRead, 4 * MaxTextLineLength);
}

TEST(FixDate, RepairsRunTogetherDates) {
    // Two-digit years up to 50 become 20xx and from 51 on 19xx, so 031550 gives 2050 and 031551
    // gives 1951. Text that already has slashes passes unchanged. Run-together text that is no
    // date, such as month 13, gives an empty result and not an error.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"031598", "03/15/1998"},
        {"03152001", "03/15/2001"},
        {"031550", "03/15/2050"},
        {"031551", "03/15/1951"},
        {"3/15/98", "3/15/98"},
        {"12312049", "12/31/2049"},
        {"130198", ""},
        {"      ", ""},
        {"", ""},
        {"0315ab", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixDate(c.in), QByteArray(c.out)) << c.in;
    }
}

TEST(SplitFields, SplitsAtEveryDelimiterAndKeepsFifty) {
    std::vector<QByteArrayView> fields;
    splitFields("A B  C", " ", fields);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2], QByteArrayView(""));
    EXPECT_EQ(fields[3], QByteArrayView("C"));
    // The vector is used again: each call replaces the fields of the call before. A delimiter at
    // the end opens one more, empty field.
    splitFields("x,", ",", fields);
    EXPECT_EQ(fields.size(), 2u);
    QByteArray many;
    for (int i = 1; i <= 60; ++i) {
        many += QByteArray::number(i) + ',';
    }
    // The views point into `many`, which must stay alive and unchanged while they are read. Its 60
    // commas would make 61 fields; those after the 50th are dropped.
    splitFields(many, ",", fields);
    ASSERT_EQ(fields.size(), 50u);
    EXPECT_EQ(fields[49], QByteArrayView("50"));
}

TEST(CheckLayout, RefusesWithTheFirstProblem) {
    // Starts from a layout that is accepted, 20 characters of source field 1 into row 1, so a
    // refusal can come only from the change made.
    auto settingsWith = [](const std::function<void(ConvertSettings&)>& change) {
        ConvertSettings s;
        s.fixedWidth = -1;
        s.sourceSize[0] = 20;
        s.position[0] = 1;
        s.start[0] = 1;
        s.stop[0] = 20;
        change(s);
        return s;
    };
    // "Invalid Start/Stop" names the row, counted from 1: position[33] gives field 34. "Stop >
    // Source field size" names the source field: row 3 takes field 1, and the text says field 1.
    // With a first field of size -100, a slice of field 2 would begin before the line, although
    // its own start and stop fit.
    const struct {
        const char* what;
        ConvertSettings settings;
        const char* refusal;
    } cases[] = {
        {"accepted", settingsWith([](ConvertSettings&) {}), ""},
        {"start after stop", settingsWith([](ConvertSettings& s) { s.start[0] = 21; }),
         "Invalid Start/Stop on field 1"},
        {"FILL with window defaults", settingsWith([](ConvertSettings& s) {
             s.position[33] = 1;
             s.start[33] = 1;
             s.stop[33] = 0;
         }),
         "Invalid Start/Stop on field 34"},
        {"start 0 in fixed mode", settingsWith([](ConvertSettings& s) { s.start[0] = 0; }),
         "Invalid Start/Stop on field 1"},
        {"a field before it of negative size", settingsWith([](ConvertSettings& s) {
             s.position[0] = 0;
             s.sourceSize[0] = -100;  // only a file the window did not write holds one
             s.sourceSize[1] = 10;
             s.position[1] = 2;
             s.start[1] = 1;
             s.stop[1] = 10;
         }),
         "Invalid Start/Stop on field 2"},
        {"stop past the field", settingsWith([](ConvertSettings& s) {
             s.position[2] = 1;
             s.start[2] = 1;
             s.stop[2] = 21;
         }),
         "Stop > Source field size on field 1"},
        {"blank Other text", settingsWith([](ConvertSettings& s) {
             s.fixedWidth = 0;
             s.setDelimText(QStringLiteral("   "));
         }),
         "Invalid Delimeter"},
        // Only blanks are taken off the Other text: a tab there is the delimiter.
        {"a tab as the Other text", settingsWith([](ConvertSettings& s) {
             s.fixedWidth = 0;
             s.delimChoice = static_cast<qint16>(Delimiter::Other);
             s.setDelimText(QStringLiteral(" \t "));
         }),
         ""},
    };
    for (const auto& c : cases) {
        const LayoutCheck check = checkLayout(c.settings);
        EXPECT_EQ(check.refusal.value_or(QString()), QString::fromLatin1(c.refusal)) << c.what;
    }
    // Takes the last case of the table, so the tab case must stay last.
    EXPECT_EQ(checkLayout(std::rbegin(cases)->settings).layout.delimiter, QByteArray("\t"));
}

TEST(ConvertLine, FixedWidthSlicesRepairDatesAndBlankWhatDoesNotFit) {
    // The source fields lie end to end: characters 1 to 30, 31 to 36 and 37 to 41. The line has
    // 39, so field 3 holds just "SMI", and characters 2 to 4 of it give "MI". Start and stop count
    // from 1 and include both ends.
    ConvertSettings s;
    s.fixedWidth = -1;
    s.sourceSize[0] = 30;  // an id field too wide for its row
    s.sourceSize[1] = 6;   // a birthdate as 031598
    s.sourceSize[2] = 5;
    s.position[0] = 1, s.start[0] = 1, s.stop[0] = 30;    // row 1 (20 wide) gets 30 characters: blanks
    s.position[17] = 2, s.start[17] = 1, s.stop[17] = 6;  // row 18, the birthdate
    s.position[1] = 3, s.start[1] = 2, s.stop[1] = 4;     // row 2 takes characters 2 to 4 of field 3
    s.position[2] = 3, s.start[2] = 1, s.stop[2] = 5;     // row 3: a line that ends early
    const LayoutCheck check = checkLayout(s);
    ASSERT_FALSE(check.refusal) << check.refusal->toStdString();
    const QByteArray line =
        convertLine(QByteArray("123456789012345678901234567890") + "031598" + "SMI", s, check.layout);
    ASSERT_EQ(line.size(), 871);
    // A value wider than its row leaves the row blank; it is not cut to the first 20 characters,
    // which could pass for another student's id.
    EXPECT_EQ(line.mid(0, 20), QByteArray(20, ' '));
    EXPECT_EQ(line.mid(20, 40), ConvertSettings::padded("MI", 40));
    EXPECT_EQ(line.mid(60, 20), ConvertSettings::padded("SMI", 20));
    EXPECT_EQ(line.mid(450, 30), ConvertSettings::padded("03/15/1998", 30));
}

TEST(ConvertLine, DelimitedFieldsFillTheirRows) {
    ConvertSettings s;
    s.delimChoice = static_cast<qint16>(Delimiter::Other);
    s.setDelimText(QStringLiteral("|   "));
    // In delimited mode the whole field is taken: start and stop are 1, yet "S1" and "Smith"
    // arrive complete. They still have to pass checkLayout.
    s.position[0] = 1, s.start[0] = 1, s.stop[0] = 1;
    s.position[1] = 2, s.start[1] = 1, s.stop[1] = 1;
    s.position[2] = 2, s.start[2] = 1, s.stop[2] = 1;  // two rows from one field
    s.position[3] = 9, s.start[3] = 1, s.stop[3] = 1;  // beyond the line's fields
    s.position[7] = 3, s.start[7] = 1, s.stop[7] = 1;  // STATE, 2 wide
    s.position[17] = 4, s.start[17] = 1, s.stop[17] = 1;
    const LayoutCheck check = checkLayout(s);
    ASSERT_FALSE(check.refusal);
    const QByteArray line = convertLine("S1|Smith|TEX|031598", s, check.layout);
    ASSERT_EQ(line.size(), 871);
    EXPECT_EQ(line.mid(0, 20), ConvertSettings::padded("S1", 20));
    EXPECT_EQ(line.mid(20, 40), ConvertSettings::padded("Smith", 40));
    EXPECT_EQ(line.mid(60, 20), ConvertSettings::padded("Smith", 20));
    // Position 9 lies beyond the four fields of the line, which gives a blank row and no error.
    EXPECT_EQ(line.mid(80, 20), QByteArray(20, ' '));
    EXPECT_EQ(line.mid(270, 2), QByteArray("  "));                        // "TEX" is too long
    EXPECT_EQ(line.mid(450, 30), ConvertSettings::padded("031598", 30));  // no date repair
}

}  // namespace
}  // namespace zv::studentimport
