#include "studentimport/converter/pupilsync_import.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "platform/system/windows_1252.h"
#include "studentimport/converter/standard_layout.h"
#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {

namespace {

QByteArrayView sliceBytes(QByteArrayView line, int row) {
    const LayoutRow& r = standardLayout()[row - 1];
    const qsizetype from = r.start - 1;
    if (from >= line.size()) {
        return {};
    }
    return line.sliced(from, std::min<qsizetype>(r.size, line.size() - from));
}

// A byte that stands for no letter in the Windows code page: the controls, DEL and the five codes
// the code page leaves undefined. A field holding one is no text a student's record can hold.
bool isControlByte(unsigned char b) {
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

QString slice(QByteArrayView line, int row, qint64 lineNumber) {
    const QByteArrayView bytes = sliceBytes(line, row);
    // The blanks around a value are cut before it is looked at (a line holds hundreds of them):
    // a control character, being no blank, stays inside what is left.
    // Most of a line is blanks: they are passed eight at a time.
    constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
    const auto eightBlanks = [&](qsizetype at) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return word == Blanks;
    };
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (to - from >= 8 && eightBlanks(to - 8)) {
        to -= 8;
    }
    while (to > from && bytes[to - 1] == ' ') {
        --to;
    }
    while (to - from >= 8 && eightBlanks(from)) {
        from += 8;
    }
    while (from < to && bytes[from] == ' ') {
        ++from;
    }
    for (qsizetype i = from; i < to; ++i) {
        if (const auto b = static_cast<unsigned char>(bytes[i]); isControlByte(b)) {
            throw Error(ErrTypeMismatch,
                        QStringLiteral("Line %1 is not a line of the standard layout: its %2 holds the "
                                       "control character 0x%3, which no text holds.")
                            .arg(lineNumber)
                            .arg(QString::fromLatin1(standardLayout()[row - 1].column),
                                 QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
        }
    }
    QString value = sys::fromWindows1252(bytes.data() + from, to - from);
    // A letter the code page makes a space of (a no-break space) goes too.
    if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())) {
        value = value.trimmed();
    }
    return value;
}

// "1998-03-15": written digit by digit, as the import writes one or three a line.
QString isoDateOf(const QDate& date) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(text, n);
}

// "03/15/1998", as the fixed-width conversion writes a date, read without a pattern.
std::optional<QDate> americanDate(const QString& b) {
    const auto digit = [&](int i) { return b.at(i).unicode() >= '0' && b.at(i).unicode() <= '9'; };
    if (b.size() != 10 || b.at(2) != QLatin1Char('/') || b.at(5) != QLatin1Char('/')) {
        return std::nullopt;
    }
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!digit(i)) {
            return std::nullopt;
        }
    }
    const QDate date(b.mid(6, 4).toInt(), b.mid(0, 2).toInt(), b.mid(3, 2).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QVariant birthdate(const QString& b) {
    if (b.isEmpty()) {
        return QVariant(QMetaType::fromType<QString>());
    }
    if (const auto date = americanDate(b)) {
        return isoDateOf(*date);
    }
    if (const auto date = text::parseDate(b)) {
        return isoDateOf(*date);
    }
    // Year, month and day run together: "19980315".
    const QString ymd =
        b.mid(4, 2).trimmed() + QLatin1Char('/') + b.right(2) + QLatin1Char('/') + b.left(4).trimmed();
    if (const auto date = text::parseDate(ymd); date && b.size() >= 6) {
        return isoDateOf(*date);
    }
    return QVariant(QMetaType::fromType<QString>());
}

QString insertStatement() {
    QStringList columns;
    QStringList marks;
    for (int r = 1; r <= LoadedRowCount; ++r) {
        columns << QString::fromLatin1(standardLayout()[r - 1].column);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO PUPILSYNC (%1) VALUES (%2)")
        .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

}  // namespace

std::array<QVariant, LoadedRowCount> standardLineValues(QByteArrayView line, qint64 lineNumber) {
    if (line.contains('\0')) {
        throw Error(ErrTypeMismatch,
                    QStringLiteral("Line %1 is not a line of the standard layout: it holds a zero byte, "
                                   "which no text holds.")
                        .arg(lineNumber));
    }
    if (line.size() > StandardLineLength) {
        throw Error(ErrTypeMismatch,
                    QStringLiteral("Line %1 is not a line of the standard layout: it holds %2 characters, "
                                   "at most %3 are expected.")
                        .arg(lineNumber)
                        .arg(line.size())
                        .arg(StandardLineLength));
    }
    std::array<QVariant, LoadedRowCount> values;
    for (int r = 1; r <= LoadedRowCount; ++r) {
        const QString v = slice(line, r, lineNumber);
        if (r == BirthdateRow) {
            values[r - 1] = birthdate(v);
        } else if (r == UserDate1Row || r == UserDate2Row) {
            if (v.isEmpty()) {
                values[r - 1] = QVariant(QMetaType::fromType<QString>());
            } else if (const auto date = text::parseDate(v)) {
                values[r - 1] = isoDateOf(*date);
            } else {
                throw Error(ErrTypeMismatch,
                            QStringLiteral("Line %1: %2 \"%3\" is not a date.")
                                .arg(lineNumber)
                                .arg(QString::fromLatin1(standardLayout()[r - 1].column), v));
            }
        } else {
            values[r - 1] = v;
        }
    }
    return values;
}

bool hasStudentId(QByteArrayView line) {
    return !sliceBytes(line, 1).trimmed().isEmpty();
}

QString leftOutText(const ImportResult& result) {
    if (result.leftOut == 0) {
        return {};
    }
    QStringList numbers;
    for (const qint64 n : result.firstLeftOut) {
        numbers << QString::number(n);
    }
    const qint64 more = result.leftOut - static_cast<qint64>(result.firstLeftOut.size());
    QString lines;
    if (numbers.size() == 1 && more == 0) {
        lines = QStringLiteral("line ") + numbers.front();
    } else if (more == 0) {
        const QString last = numbers.takeLast();
        lines = QStringLiteral("lines %1 and %2").arg(numbers.join(QStringLiteral(", ")), last);
    } else {
        lines = QStringLiteral("lines %1 and %2 more").arg(numbers.join(QStringLiteral(", "))).arg(more);
    }
    return QStringLiteral("%1 %2 without a student id %3 left out: %4.")
        .arg(result.leftOut)
        .arg(result.leftOut == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
             result.leftOut == 1 ? QStringLiteral("was") : QStringLiteral("were"), lines);
}

QString pupilsyncDatabase(const QString& progPath) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, QStringLiteral("Pupilsync.mdb")));
}

ImportResult importStandardFile(const QString& standardFile, const QString& pupilsyncDb,
                                WorkProgress* progress) {
    QFile file;
    openTextFile(file, standardFile, QStringLiteral("The file"));
    if (progress != nullptr) {
        progress->total.store(file.size());
    }
    auto db = db::Connection::open(pupilsyncDb);
    if (!db->hasTable(QStringLiteral("PUPILSYNC"))) {
        throw Error(ErrDatabase, QStringLiteral("The database %1 has no table PUPILSYNC.").arg(pupilsyncDb));
    }
    db::Transaction transaction(*db);
    reportProgress(progress, file);  // a Cancel pressed while another program held the file
    db->execute(db::Sql(QStringLiteral("DELETE FROM PUPILSYNC")));
    ImportResult result;
    qint64 lines = 0;
    db::Sql statement(insertStatement());
    // Read line by line, not mapped: a mapped file cut short under the reader by another program
    // ends this one.
    forEachTextLineOf(file, [&](QByteArrayView line, qint64 number) {
        lines = number;
        if (number % 1024 == 0) {
            reportProgress(progress, file);
        }
        // A blank line, or one that names nobody, would be a student without a number, whom no
        // update can match and who would be made anew each time.
        if (!hasStudentId(line)) {
            if (++result.leftOut <= LeftOutLinesNamed) {
                result.firstLeftOut.push_back(number);
            }
            return true;
        }
        const auto values = standardLineValues(line, number);
        statement.params = QVariantList(values.begin(), values.end());
        db->execute(statement);
        ++result.rows;
        return true;
    });
    // A file without students would leave the update a district without students, who would all be
    // taken for missing: refused, so that the last import stays.
    if (result.rows == 0) {
        throw Error(ErrTypeMismatch,
                    lines == 0
                        ? QStringLiteral("The file %1 holds no students: it is empty.").arg(standardFile)
                        : QStringLiteral("The file %1 holds no students: none of its %2 lines has a "
                                         "student id.")
                              .arg(standardFile)
                              .arg(lines));
    }
    reportProgress(progress, file);
    transaction.commit();
    return result;
}

}  // namespace zv::studentimport
