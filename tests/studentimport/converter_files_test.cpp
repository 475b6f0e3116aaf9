// The converter on real files: the conversion, the import into PUPILSYNC and the window's commands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/windows_1252.h"
#include "studentimport/converter/conversion.h"
#include "studentimport/converter/converter_window.h"
#include "studentimport/converter/feedmorph_program.h"
#include "studentimport/converter/pupilsync_import.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"
#include "tests/support/seams.h"
#include "tests/support/widget_driving.h"

namespace zv::studentimport {
namespace {

// Builds one line of the standard layout without its line end. The id fills offsets 0 to 19 and
// the last name 20 to 59, spaces reach to 844, the user date takes 844 to 853, and the line is
// padded to 871 bytes. An omitted user date leaves its ten bytes blank.
QByteArray standardLine(const QByteArray& stuid, const QByteArray& last, const QByteArray& userDate1 = {}) {
    QByteArray line = ConvertSettings::padded(stuid, 20) + ConvertSettings::padded(last, 40);
    line = ConvertSettings::padded(line, 844) + ConvertSettings::padded(userDate1, 10);
    return ConvertSettings::padded(line, 871);
}

// Replaces whatever stood at the path, so a test can write the same file again for each case
// without removing it first.
void write(const QString& path, const QByteArray& bytes) {
    sys::writeFileAtomically(path, bytes);
}

class ConverterFiles : public ::testing::Test {
protected:
    // Declared first because the two paths below are initialized from it, and members are built in
    // the order of their declaration.
    test::TempInstallation inst;
    QString prog = inst.folder(install::Folder::Program);
    QString database = inst.path(install::DatabaseFile::StudentUpdate);

    // Opens a connection of its own for each count, so it sees what an import has committed and
    // keeps no connection open while the next import runs.
    qint64 rows() {
        auto db = db::Connection::open(database);
        return test::count(*db, "SELECT COUNT(*) FROM PUPILSYNC");
    }
    // A comma-delimited mapping: STUID, LASTNAME, FIRSTNAME and BIRTHDATE.
    ConvertSettings delimited(const QString& source, const QString& dest) {
        // The delimiter and the mode stay at the defaults of ConvertSettings. The tests that use
        // comma files rely on that, and the tab test overrides delimChoice itself.
        ConvertSettings s;
        s.setSourcePath(source);
        s.setDestPath(dest);
        for (int r : {1, 2, 3}) {
            // Position counts source columns from 1 while the arrays count from 0, so entry 0
            // takes column 1, entry 1 column 2 and entry 2 column 3.
            s.position[r - 1] = static_cast<qint16>(r), s.start[r - 1] = 1, s.stop[r - 1] = 1;
        }
        // BIRTHDATE is entry 17 of the layout but the fourth column of the source, so a line such
        // as "S1,Ames,Al,031598" has its date in the right place.
        s.position[17] = 4, s.start[17] = 1, s.stop[17] = 1;
        return s;
    }
};

TEST_F(ConverterFiles, ImportReplacesEveryRowAndReadsLinuxLineEnds) {
    const QString file = prog + "standard.txt";
    // Bare line feeds separate the lines and the last one has no line end at all, yet all three
    // must be counted.
    write(file,
          standardLine("  S1", "Ames") + "\n" + standardLine("S2", "Bo") + "\n" + standardLine("S3", "Cy"));
    EXPECT_EQ(importStandardFile(file, database).rows, 3);
    // The second import has one line against the three before it. A count of 1 and the single id
    // S9 show that the old rows were replaced and not added to.
    write(file, standardLine("S9", "Dee") + "\r\n");
    EXPECT_EQ(importStandardFile(file, database).rows, 1);
    auto db = db::Connection::open(database);
    EXPECT_EQ(test::value(*db, "SELECT STUID FROM PUPILSYNC").toString(), "S9");
}

// A line that the standard file cannot hold refuses the whole file, naming the line; the import
// before it stays. A file with no line that names a student is refused the same way.
TEST_F(ConverterFiles, ABadLineLeavesTheEarlierImport) {
    const QString file = prog + "standard.txt";
    write(file, standardLine("S1", "Ames") + "\r\n");
    // Puts one row into PUPILSYNC. Each case below must leave exactly this row, which is why the
    // count after every refusal is 1.
    importStandardFile(file, database);
    QByteArray blankLines;
    for (int i = 0; i < 1000; ++i) {
        // Alternates empty lines with lines of 871 spaces, so both kinds of blank line count
        // towards the 1000 that the message names.
        blankLines += i % 2 == 0 ? QByteArray("\r\n") : QByteArray(871, ' ') + "\r\n";
    }
    const struct {
        const char* what;
        QByteArray content;
        const char* named;
    } cases[] = {
        {"a user date that is not one",
         standardLine("S1", "A", "1/2/2020") + "\r\n" + standardLine("S2", "B", "someday") + "\r\n",
         "Line 2"},
        {"a foreign file", QByteArray(2000, 'x') + "\r\n", "Line 1"},
        {"a zero byte", standardLine("S1", "A") + "\r\n" + standardLine(QByteArray("S\0", 2), "B"),
         "Line 2 is not a line of the standard layout: it holds a zero byte"},
        {"a tab in a name", standardLine("S1", "A") + "\r\n" + standardLine("S2", "Bo\tb"),
         "Line 2 is not a line of the standard layout: its LASTNAME holds the control character 0x09"},
        {"an escape in a number", standardLine("S\x1b", "A"),
         "Line 1 is not a line of the standard layout: its "
         "STUID holds the control character 0x1B"},
        {"an empty file", QByteArray(), "holds no students: it is empty"},
        {"blank lines only", blankLines, "holds no students: none of its 1000 lines has a student id"},
    };
    // The file is rewritten for each case. The failure after the import call is reached only when
    // nothing was thrown, and the row count is checked after the catch so that it covers both
    // outcomes.
    for (const auto& c : cases) {
        write(file, c.content);
        try {
            importStandardFile(file, database);
            ADD_FAILURE() << c.what;
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(c.named)) << c.what << ": " << e.description().toStdString();
        }
        EXPECT_EQ(rows(), 1) << c.what;
    }
}

TEST_F(ConverterFiles, LinesWithoutAStudentIdAreLeftOutAndCounted) {
    const QString file = prog + "standard.txt";
    QByteArray content;
    for (int line = 1; line <= 12; ++line) {
        // Lines 2, 3, 5, 7, 8, 10 and 11 name nobody: empty, blank, or a name without a number.
        const bool named = line == 1 || line == 4 || line == 6 || line == 9 || line == 12;
        // Of the lines that name nobody, 2, 8 and 10 are empty, 5 has a last name but a blank id,
        // and 3, 7 and 11 are 300 spaces, shorter than a full line.
        content += named           ? standardLine("S" + QByteArray::number(line), "Ames")
                   : line % 2 == 0 ? QByteArray()
                   : line == 5     ? standardLine("", "Nobody")
                                   : QByteArray(300, ' ');
        content += "\r\n";
    }
    write(file, content);
    const ImportResult result = importStandardFile(file, database);
    EXPECT_EQ(result.rows, 5);
    EXPECT_EQ(result.leftOut, 7);
    // Only the first five line numbers are kept although seven lines were left out. The text below
    // gets its "2 more" from the difference, 7 - 5.
    EXPECT_EQ(result.firstLeftOut, (std::vector<qint64>{2, 3, 5, 7, 8}));
    EXPECT_EQ(leftOutText(result),
              "7 lines without a student id were left out: lines 2, 3, 5, 7, 8 and 2 more.");
    EXPECT_EQ(rows(), 5);
    // The wording depends on the counts alone, so these results are made by hand: one line takes
    // the singular, and two lines are joined by "and" with no remainder.
    EXPECT_EQ(leftOutText({.rows = 4, .leftOut = 1, .firstLeftOut = {3}}),
              "1 line without a student id was left out: line 3.");
    EXPECT_EQ(leftOutText({.rows = 4, .leftOut = 2, .firstLeftOut = {3, 9}}),
              "2 lines without a student id were left out: lines 3 and 9.");
}

TEST_F(ConverterFiles, ImportStoresDatesAndTrimmedTexts) {
    const QString file = prog + "standard.txt";
    QByteArray line = standardLine("  S1  ", "O'Hara", "1/2/2020");
    // BIRTHDATE lies at offset 450 as eight digits, year first, unlike the user date with its
    // slashes. Replacing eight bytes by eight keeps every later field at its offset.
    line.replace(450, 8, "19980315");
    // The second line is cut to 30 bytes: the whole id field and the first 10 of the 40 bytes of
    // LASTNAME, which still hold "Bo". Everything after that is absent, not blank.
    write(file, line + "\r\n" + standardLine("S2", "Bo").left(30) + "\r\n");
    importStandardFile(file, database);
    auto db = db::Connection::open(database);
    // A short line fills the fields it lacks with empty texts, its dates with none.
    EXPECT_EQ(test::rowTexts(
                  *db, "SELECT STUID, LASTNAME, BIRTHDATE, USERDT1, FIRSTNAME FROM PUPILSYNC ORDER BY rowid"),
              (QStringList{"S1|O'Hara|1998-03-15|2020-01-02|", "S2|Bo|||"}));
}

TEST_F(ConverterFiles, WindowsOrMarkedUtf8TextCountsLettersAndIsStoredAsText) {
    // "Zoë" and "Müller" in Windows-1252: one byte a letter, so the fixed-width fields stay in place.
    // A file marked as UTF-8 (as spreadsheets save one) counts its letters the same way, and its mark
    // is no part of the first student's number.
    for (const QByteArray& content : {QByteArray("S1  Zo\xEB  M\xFCller\r\n"),
                                      QByteArray("\xEF\xBB\xBFS1  Zo\xC3\xAB  M\xC3\xBCller\r\n")}) {
        const QString source = prog + "export.txt";
        write(source, content);
        ConvertSettings s;
        // Switches to fixed-width mode, in which the source columns are cut by their sizes and no
        // delimiter is looked for.
        s.fixedWidth = -1;
        s.setSourcePath(source);
        s.setDestPath(prog + "standard.txt");
        // The sizes 4, 5 and 6 count letters: "S1  ", "Zoë  " and "Müller". In the UTF-8 file the
        // last two take 6 and 7 bytes, so cutting by bytes would shift the fields.
        s.sourceSize[0] = 4, s.sourceSize[1] = 5, s.sourceSize[2] = 6;
        s.position[0] = 1, s.start[0] = 1, s.stop[0] = 4;
        // The source has the first name before the last name. Entry 2, FIRSTNAME, therefore takes
        // column 2, and entry 1, LASTNAME, takes column 3.
        s.position[2] = 2, s.start[2] = 1, s.stop[2] = 5;
        s.position[1] = 3, s.start[1] = 1, s.stop[1] = 6;
        convertFile(s, checkLayout(s).layout);
        // The conversion keeps the padding of the source columns, if any, within fixed fields; the
        // comparison below expects the import to store "S1" and "Zoë" without it.
        importStandardFile(prog + "standard.txt", database);
        auto db = db::Connection::open(database);
        EXPECT_EQ(test::rowTexts(*db, "SELECT STUID, FIRSTNAME, LASTNAME FROM PUPILSYNC"),
                  QStringList{QString::fromUtf8("S1|Zoë|Müller")})
            << content.toHex().toStdString();
    }
    // The euro sign is the telling case: Windows-1252 has it at 0x80, whereas ë keeps its Latin-1
    // value 0xEB.
    EXPECT_EQ(sys::toWindows1252(QString::fromUtf8("€Zoë")), QByteArray("\x80Zo\xEB"));
}

TEST_F(ConverterFiles, UnicodeTextOfTwoBytesALetterIsRefusedAndTheStandardFileStays) {
    // "Unicode text" as spreadsheets save it, tab-delimited, in either byte order.
    const QString source = prog + "export.txt";
    const QString standard = prog + "standard.txt";
    // A valid standard file stands at the destination beforehand, so the check after each refusal
    // can tell an untouched file from an emptied or half-written one.
    write(standard, standardLine("S1", "Ames") + "\r\n");
    const QString text = QStringLiteral("\uFEFFS2\tBo\tBea\r\n");
    // Copies the UTF-16 units as they lie in memory, two bytes each, which is low byte first on a
    // little-endian machine. The mark U+FEFF then comes out as FF FE.
    const QByteArray little(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray big;
    // Swaps the two bytes of each unit to get the other byte order, so the mark becomes FE FF. The
    // size is even, which keeps the read of i + 1 in range.
    for (qsizetype i = 0; i < little.size(); i += 2) {
        big.append(little[i + 1]).append(little[i]);
    }
    for (const QByteArray& bytes : {little, big}) {
        write(source, bytes);
        ConvertSettings s = delimited(source, standard);
        s.delimChoice = static_cast<std::int16_t>(Delimiter::Tab);
        try {
            convertFile(s, checkLayout(s).layout);
            ADD_FAILURE() << "converted " << bytes.toHex().toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains("UTF-16")) << e.description().toStdString();
        }
        EXPECT_EQ(*sys::readFile(standard), standardLine("S1", "Ames") + "\r\n");
    }
}

TEST_F(ConverterFiles, ConversionRefusesItsOwnSourceAndReplacesTheDestinationWhole) {
    const QString source = prog + "Export.csv";
    write(source, "S1,Ames,Al,031598\nS2,Bo,Bea,\n");
    // The two paths differ only in the case of their letters and must still count as one file.
    // Otherwise the conversion would replace the export it is reading.
    ConvertSettings same = delimited(source, prog + "EXPORT.CSV");
    EXPECT_THROW(convertFile(same, checkLayout(same).layout), Error);
    EXPECT_EQ(*sys::readFile(source), QByteArray("S1,Ames,Al,031598\nS2,Bo,Bea,\n"));

    const ConvertSettings s = delimited(source, prog + "standard.txt");
    // The returned number is the count of lines written. The second student has an empty birth
    // date, which is allowed.
    EXPECT_EQ(convertFile(s, checkLayout(s).layout), 2);
    const QByteArray out = *sys::readFile(prog + "standard.txt");
    // Each line is 871 bytes plus a carriage return and a line feed, so two lines make 1746 bytes.
    // The source had bare line feeds, so the line ends are the converter's own.
    EXPECT_EQ(out.size(), 2 * (871 + 2));
    EXPECT_EQ(out.mid(871, 2), QByteArray("\r\n"));

    // A file that is not there, or a folder, is named for what it is.
    const struct {
        QString path;
        QString said;
    } notThere[] = {{prog + "gone.csv", "The source file " + prog + "gone.csv does not exist."},
                    {prog, "is a folder, not a file"}};
    for (const auto& n : notThere) {
        ConvertSettings missing = delimited(n.path, prog + "standard.txt");
        try {
            convertFile(missing, checkLayout(missing).layout);
            ADD_FAILURE() << n.path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(n.said)) << e.description().toStdString();
        }
        // Compares the whole destination with the output of the conversion that worked, so a
        // failed conversion may not even truncate it.
        EXPECT_EQ(*sys::readFile(prog + "standard.txt"), out);
    }
    try {
        importStandardFile(prog + "gone.txt", database);
        ADD_FAILURE() << "imported a file that is not there";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "The file " + prog + "gone.txt does not exist.");
    }

    // The update database beside it (one click away in the dialog) is no text file to replace.
    importStandardFile(prog + "standard.txt", database);
    const ConvertSettings ontoDatabase = delimited(source, database);
    EXPECT_THROW(convertFile(ontoDatabase, checkLayout(ontoDatabase).layout), Error);
    EXPECT_EQ(rows(), 2);

    // A destination that is a link: the file it names is replaced, and the link stays.
    ASSERT_TRUE(QFile::link(prog + "standard.txt", prog + "linked.txt"));
    const ConvertSettings linked = delimited(source, prog + "linked.txt");
    // The source now has a single, different student, so "S7" at the start of standard.txt proves
    // that the new output went through the link.
    write(source, "S7,Ames,Al,031598\n");
    EXPECT_EQ(convertFile(linked, checkLayout(linked).layout), 1);
    EXPECT_TRUE(QFileInfo(prog + "linked.txt").isSymLink());
    EXPECT_EQ(sys::readFile(prog + "standard.txt")->left(2), "S7");
    // Looks for leftovers whose names begin with "standard.txt.", hidden ones included: neither
    // the finished nor the refused conversions may leave a working file beside the destination.
    EXPECT_EQ(QDir(prog).entryList({"standard.txt.*"}, QDir::Files | QDir::Hidden), QStringList());
}

// A pipe or a device given for a file would hold the window forever (a pipe without a writer) or
// fill the memory (a device that never ends): each is refused at once, before it is opened.
TEST_F(ConverterFiles, APipeOrADeviceForAFileIsRefusedWithoutReadingIt) {
    const QString pipe = prog + "district.con";
    // Nobody opens this pipe for writing, so a plain open for reading would block and the test
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString standard = prog + "standard.txt";
    write(standard, standardLine("S1", "Ames") + "\r\n");
    importStandardFile(standard, database);
    // Every entry point that takes a file name is tried on both paths: the settings reader, the
    // conversion and the import. The conversion may not create its output either, and the row
    // imported above must remain.
    for (const QString& notAFile : {pipe, QStringLiteral("/dev/zero")}) {
        const std::string what = notAFile.toStdString();
        EXPECT_THROW(readSettingsFile(notAFile), Error) << what;
        const ConvertSettings s = delimited(notAFile, prog + "out.txt");
        EXPECT_THROW(convertFile(s, checkLayout(s).layout), Error) << what;
        EXPECT_FALSE(QFile::exists(prog + "out.txt")) << what;
        EXPECT_THROW(importStandardFile(notAFile, database), Error) << what;
        EXPECT_EQ(rows(), 1) << what;
    }
}

TEST_F(ConverterFiles, ACancelledConversionOrImportLeavesItsFileAsItWas) {
    const QString standard = prog + "standard.txt";
    write(standard, standardLine("S1", "Ames") + "\r\n");
    importStandardFile(standard, database);
    QByteArray many;
    for (int i = 0; i < 3000; ++i) {
        many += "S" + QByteArray::number(i) + ",Ames,Al,\r\n";
    }
    write(prog + "export.csv", many);
    WorkProgress cancelled;
    // The flag is set before the work starts, so the outcome does not depend on timing: the work
    // has to notice it by itself and give up.
    cancelled.cancelled = true;
    const ConvertSettings s = delimited(prog + "export.csv", standard);
    try {
        convertFile(s, checkLayout(s).layout, &cancelled);
        ADD_FAILURE() << "converted after Cancel";
    } catch (const Error& e) {
        // A cancelled conversion reports the same error number as cancelled database work, so
        // callers can tell a cancel from a real failure by one number.
        EXPECT_EQ(e.number(), ErrDatabaseCancelled);
    }
    EXPECT_EQ(*sys::readFile(standard), standardLine("S1", "Ames") + "\r\n");
    // Runs without a progress object and so to its end. It gives the next import 3000 students to
    // read, against the one row now in PUPILSYNC.
    convertFile(s, checkLayout(s).layout);
    EXPECT_THROW(importStandardFile(standard, database, &cancelled), Error);
    EXPECT_EQ(rows(), 1);
    WorkProgress watched;
    EXPECT_EQ(importStandardFile(standard, database, &watched).rows, 3000);
    // After a complete import the amount done must equal the total, whatever unit the two are
    // counted in.
    EXPECT_EQ(watched.done.load(), watched.total.load());
}

class ConverterWindowTest : public ConverterFiles {
protected:
    // The body runs after all members are built, so the window already exists when the program
    // path is set in its context.
    ConverterWindowTest() {
        inst.select();  // each import reads its route.ini
        ctx.paths.progPath = prog;
    }
    // The conversion and the import run beside the window: their end, within bounds.
    static bool ended(const ConverterWindow& w) {
        return test::eventually([&] { return !w.working(); });
    }
    // The order of these members matters: the window is built from the context, so it comes last
    // and is destroyed first.
    AppContext ctx;
    test::ScriptedMessages messages;
    test::ChosenFiles files;
    ConverterWindow window{ctx};
};

TEST_F(ConverterWindowTest, SettingsSavedAndOpenedShowTheSameWindow) {
    window.findChild<QLineEdit*>("txtSourceFile")->setText(prog + "export.csv");
    test::click(&window, "optDelim");
    files.answer(prog + "district");  // no extension is added
    EXPECT_TRUE(window.saveSettingsAs());
    EXPECT_TRUE(QFile::exists(prog + "district"));
    EXPECT_EQ(window.windowTitle(), "[" + prog + "district]     Q.O.R. Data Converter");

    // A file of the wrong content must be refused without touching the window's state, so the
    // current settings file is still the one saved before.
    write(prog + "foreign.con", QByteArray(844, 'z'));
    files.answer(prog + "foreign.con");
    window.openSettings();
    EXPECT_TRUE(messages.sawText("Unrecognized File Format"));
    EXPECT_EQ(window.currentSettingsFile(), prog + "district");

    // A second window starts with settings of its own, so what it shows after opening can only
    // have come from the saved file.
    ConverterWindow other(ctx);
    files.answer(prog + "district");
    other.openSettings();
    EXPECT_TRUE(test::ticked(&other, "optDelim"));
    // The text is trimmed because only the path itself matters here, not any blanks around it.
    EXPECT_EQ(other.findChild<QLineEdit*>("txtSourceFile")->text().trimmed(), prog + "export.csv");
    EXPECT_EQ(other.settings(), window.settings());
}

TEST_F(ConverterWindowTest, SpinnersOpenWhereTheModeAllowsWithinTheirRanges) {
    // The grids must be on screen, since the helper below recognizes an open spinner by its being
    // visible.
    window.show();
    auto* dest = window.findChild<QTableView*>("fgDest");
    auto* src = window.findChild<QTableView*>("fgSrc");
    // Opens the editor of one cell and returns its scroll bar, or null when the cell gives none.
    // Take the pointer anew after each opening, because the bar of an earlier cell may have been
    // deleted.
    auto spinner = [&](QTableView* view, int row, int column, const char* name) -> QScrollBar* {
        view->setCurrentIndex(view->model()->index(row, column));
        view->edit(view->model()->index(row, column));
        for (QScrollBar* open : window.findChildren<QScrollBar*>(name)) {
            if (open->isVisible()) {
                return open;  // a closed spinner waits hidden for its deletion
            }
        }
        return nullptr;
    };
    // Presses one arrow of the spinner as a person would.
    auto press = [](QScrollBar* bar, QStyle::SubControl arrow) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        // Asks the style where the arrow is drawn, so the click lands on it whatever the style.
        // The option must carry the bar's current range and value for that.
        const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
    };
    auto cellText = [](QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    };

    QScrollBar* position = spinner(dest, 0, 1, "scrEntry");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->maximum(), 50);
    const QRect cell = dest->visualRect(dest->model()->index(0, 1));
    EXPECT_EQ(position->geometry().right(), cell.right());  // at the cell's right edge
    press(position, QStyle::SC_ScrollBarAddLine);           // the lower arrow raises
    press(position, QStyle::SC_ScrollBarAddLine);
    press(position, QStyle::SC_ScrollBarSubLine);  // the upper one lowers
    // Two steps up and one down from 0 leave 1. The grid shows it while the spinner is still open,
    // so each step reaches the cell at once.
    EXPECT_EQ(cellText(dest, 0, 1), "1");
    QTest::keyClicks(position, "7");  // no typing
    EXPECT_EQ(cellText(dest, 0, 1), "1");
    dest->verticalScrollBar()->setValue(dest->verticalScrollBar()->value() + 3);
    EXPECT_FALSE(position->isVisible());  // scrolling the grid hides its spinner

    QScrollBar* stop = spinner(dest, 33, 3, "scrEntry");  // FILL, whose STOP is 0
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->maximum(), 255);
    press(stop, QStyle::SC_ScrollBarAddLine);
    EXPECT_GE(cellText(dest, 33, 3).toInt(), 1);
    QScrollBar* size = spinner(src, 0, 1, "scrEntry2");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->maximum(), 256);
    // Delimited mode keeps the position column editable with the same range, but locks column 2 of
    // the destination grid and the whole source grid.
    test::click(&window, "optDelim");
    position = spinner(dest, 1, 1, "scrEntry");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->maximum(), 50);
    // Leaves the current cell first, so no spinner is open while the flags of the delimited mode
    // are checked.
    dest->setCurrentIndex({});
    EXPECT_FALSE(dest->model()->flags(dest->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(src->isEnabled());
}

TEST_F(ConverterWindowTest, BrowseCancelledLeavesTheBox) {
    auto* box = window.findChild<QLineEdit*>("txtDestFile");
    box->setText("kept.txt");
    // An empty name stands for a file dialog that was cancelled; it must not be copied into the
    // box.
    files.answer(QString());
    test::click(&window, "Command1");
    EXPECT_EQ(box->text(), "kept.txt");
}

TEST_F(ConverterWindowTest, ClosingWithAFailedSaveKeepsTheWindow) {
    window.show();
    test::click(&window, "optDelim");  // a change, so that closing asks
    messages.answer(sys::Answer::Yes);
    // The folder does not exist, so the save chosen with Yes fails. Closing then would lose the
    // settings, so the window has to stay until the user answers No.
    files.answer(prog + "no-such-folder/x.con");
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    messages.answer(sys::Answer::No);
    EXPECT_TRUE(window.close());
}

TEST_F(ConverterWindowTest, ConfigureAndImportImportsTheFileItWroteOnlyWhenComplete) {
    write(prog + "export.csv", "S1,Ames,Al,031598\r\nS2,Bo,Bea,\r\n");
    // The settings file names standard.txt as its destination, which lets the test tell the
    // destination of the settings from the one typed into the box.
    write(prog + "mapped.con", settingsFileBytes(delimited(prog + "export.csv", prog + "standard.txt")));
    files.answer(prog + "mapped.con");
    window.openSettings();
    // The box names another file: the conversion writes and imports the destination of the settings.
    window.findChild<QLineEdit*>("txtDestFile")->setText(prog + "other.txt");
    window.configureAndImport();
    ASSERT_TRUE(ended(window));
    EXPECT_TRUE(messages.sawText("You are now ready to run the student update utility."));
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(QFile::exists(prog + "other.txt"));

    // A conversion that fails imports nothing.
    messages.clear();
    // Its destination, standard.txt, still holds the two students of the first run, so importing
    // it by mistake would also give 2 rows. The missing "You are now ready" is what shows that no
    // import ran.
    write(prog + "broken.con", settingsFileBytes(delimited(prog + "gone.csv", prog + "standard.txt")));
    files.answer(prog + "broken.con");
    window.openSettings();
    window.configureAndImport();
    ASSERT_TRUE(ended(window));
    EXPECT_TRUE(messages.sawText("The source file " + prog + "gone.csv does not exist."));
    EXPECT_FALSE(messages.sawText("You are now ready"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(ConverterWindowTest, StartsWithoutSettingsAndReadsThemOnlyToImport) {
    const QTemporaryDir nowhere;
    // Points the configuration at an empty folder after the fixture had selected its installation,
    // so route.ini cannot be found.
    qputenv("ZIVAVID_CONFIG_DIR", QFile::encodeName(nowhere.path()));
    AppContext started;
    // Replaces the ending of the process, so a start that gives up would fail the check below
    // instead of ending the test program.
    started.endProcess = [](int) {};
    EXPECT_EQ(prepareProgram(started, feedmorphStartOptions(), {}), StartResult::Ready);
    EXPECT_TRUE(messages.shown().empty());

    ConverterWindow converter(started);
    write(prog + "standard.txt", standardLine("S1", "Ames") + "\r\n");
    converter.findChild<QLineEdit*>("txtDestFile")->setText(prog + "standard.txt");
    // No wait follows, because the import is refused before any background work begins and its
    // message is already there.
    converter.importOnly();
    EXPECT_TRUE(messages.sawText("route.ini"));
    EXPECT_FALSE(messages.sawText("You are now ready"));
    EXPECT_EQ(rows(), 0);

    // The same window then imports without being reopened, so the missing settings of the first
    // attempt were not remembered.
    inst.select();
    messages.clear();
    converter.importOnly();
    ASSERT_TRUE(ended(converter));
    EXPECT_TRUE(messages.sawText("You are now ready to run the student update utility."));
    EXPECT_EQ(rows(), 1);
}

// Cancel, or closing the window, while the import waits for the update database (another program
// holds it) ends the import with PUPILSYNC as it was; the wait is seen through the progress row.
TEST_F(ConverterWindowTest, CancelOrClosingDuringTheImportLeavesPupilsyncAsItWas) {
    const QString standard = prog + "standard.txt";
    write(standard, standardLine("S1", "Ames") + "\r\n" + standardLine("S2", "Bo") + "\r\n");
    importStandardFile(standard, database);
    write(standard, standardLine("S9", "Dee") + "\r\n");
    window.findChild<QLineEdit*>("txtDestFile")->setText(standard);
    window.show();
    // Cancel comes first because the second pass closes the window, and each pass needs it open at
    // the start.
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closing" : "Cancel");
        messages.clear();
        {
            auto other = db::Connection::open(database);
            // Holds the database so that the import started next has to wait, which leaves time to
            // check the window and to cancel. The transaction ends with this block, before its
            // connection does.
            db::Transaction holding(*other);
            window.importOnly();
            ASSERT_TRUE(window.working());
            EXPECT_TRUE(window.findChild<QWidget*>("prgWork")->isVisible());
            EXPECT_FALSE(test::enabled(&window, "cmdConvert"));
            if (byClosing) {
                messages.answer(sys::Answer::No);  // the destination box was changed: not saved
                EXPECT_FALSE(window.close());      // closes once the import has ended
            } else {
                test::click(&window, "cmdCancel");
            }
        }
        ASSERT_TRUE(ended(window));
        auto db = db::Connection::open(database);
        // S9 is in the file but may not appear, and both earlier students must remain, so a delete
        // without its inserts would be noticed as well.
        EXPECT_EQ(test::rowTexts(*db, "SELECT STUID FROM PUPILSYNC ORDER BY STUID"),
                  (QStringList{"S1", "S2"}));
        // Only the Cancel button is answered with this message; a user who closes the window gets
        // none.
        EXPECT_EQ(messages.sawText("The import was cancelled: PUPILSYNC.mdb keeps the students of the last "
                                   "import."),
                  !byClosing);
        EXPECT_EQ(window.isVisible(), !byClosing);
        EXPECT_FALSE(window.findChild<QWidget*>("prgWork")->isVisible());
    }
}

// File Open starts in the installation, before route.ini was read too; Exit asks to save only when
// the settings shown differ from those last opened or saved.
TEST_F(ConverterWindowTest, OpenStartsInTheInstallationAndExitAsksOnlyAfterAChange) {
    AppContext started;
    ConverterWindow converter(started);
    // Cancels the dialog it opens, so only the folder it was offered is recorded and the settings
    // stay as they are.
    const auto startsIn = [&] {
        files.answer(QString());
        converter.openSettings();
        return QDir(files.asked.back().initialDir).absolutePath();
    };
    EXPECT_EQ(startsIn(), QDir(prog).absolutePath());
    // Once this folder exists in the configuration directory it takes precedence over the program
    // folder as the starting place.
    ASSERT_TRUE(QDir().mkpath(inst.configDir() + "/district-export"));
    EXPECT_EQ(startsIn(), QDir(inst.configDir() + "/district-export").absolutePath());

    write(prog + "standard.txt", standardLine("S1", "Ames") + "\r\n");
    write(prog + "mapped.con", settingsFileBytes(delimited(prog + "export.csv", prog + "standard.txt")));
    converter.show();
    files.answer(prog + "mapped.con");
    converter.openSettings();
    // An import alone does not count as a change of the settings, so closing afterwards must not
    // ask.
    converter.importOnly();
    ASSERT_TRUE(ended(converter));
    messages.clear();
    EXPECT_TRUE(converter.close());
    EXPECT_FALSE(messages.sawText("Do you want to save the configuration file?"));

    converter.show();
    // The opened settings were delimited, so choosing fixed width makes them differ. Answering
    // Cancel then keeps the window open.
    test::click(&converter, "optFixed");
    messages.answer(sys::Answer::Cancel);
    EXPECT_FALSE(converter.close());
    EXPECT_TRUE(messages.sawText("Do you want to save the configuration file?"));
}

TEST_F(ConverterWindowTest, ImportOnlyNamesAMissingFile) {
    // The blank after the name is deliberate: the missing file must still be reported by its name.
    window.findChild<QLineEdit*>("txtDestFile")->setText(prog + "none.txt ");
    window.importOnly();
    // Stops the test when nothing was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().title, "File Not Found");
    EXPECT_TRUE(messages.shown().back().text.contains("none.txt"));
}

}  // namespace
}  // namespace zv::studentimport
