#include "studentimport/converter/pupilsync_import.h"

#include <QFile>
#include <QStringList>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "platform/system/windows_1252.h"
#include "studentimport/converter/standard_layout.h"
#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {

namespace {

QString slice(QByteArrayView line, int row) {
    const LayoutRow& r = standardLayout()[row - 1];
    const qsizetype from = r.start - 1;
    if (from >= line.size()) {
        return {};
    }
    const QByteArrayView bytes = line.sliced(from, std::min<qsizetype>(r.size, line.size() - from));
    return sys::fromWindows1252(bytes.data(), bytes.size()).trimmed();
}

QVariant birthdate(const QString& b) {
    if (const auto date = text::parseDate(b)) {
        return text::isoDate(*date);
    }
    // Year, month and day run together: "19980315".
    const QString ymd =
        b.mid(4, 2).trimmed() + QLatin1Char('/') + b.right(2) + QLatin1Char('/') + b.left(4).trimmed();
    if (const auto date = text::parseDate(ymd); date && b.size() >= 6) {
        return text::isoDate(*date);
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
        const QString v = slice(line, r);
        if (r == BirthdateRow) {
            values[r - 1] = birthdate(v);
        } else if (r == UserDate1Row || r == UserDate2Row) {
            if (v.isEmpty()) {
                values[r - 1] = QVariant(QMetaType::fromType<QString>());
            } else if (const auto date = text::parseDate(v)) {
                values[r - 1] = text::isoDate(*date);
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

QString pupilsyncDatabase(const QString& progPath) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, QStringLiteral("Pupilsync.mdb")));
}

qint64 importStandardFile(const QString& standardFile, const QString& pupilsyncDb) {
    QFile file(sys::resolveCaseBlind(standardFile));
    if (!sys::fileExists(standardFile)) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("The file %1 cannot be opened: it is not a file.").arg(standardFile));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("The file %1 cannot be opened: %2").arg(standardFile, file.errorString()));
    }
    auto db = db::Connection::open(pupilsyncDb);
    if (!db->hasTable(QStringLiteral("PUPILSYNC"))) {
        throw Error(ErrDatabase, QStringLiteral("The database %1 has no table PUPILSYNC.").arg(pupilsyncDb));
    }
    db::Transaction transaction(*db);
    db->execute(db::Sql(QStringLiteral("DELETE FROM PUPILSYNC")));
    const QString insert = insertStatement();
    qint64 rows = 0;
    db::Sql statement(insert);
    // Read line by line, not mapped: a mapped file cut short under the reader by another program
    // ends this one.
    forEachTextLineOf(file, [&](QByteArrayView line, qint64 number) {
        const auto values = standardLineValues(line, number);
        statement.params = QVariantList(values.begin(), values.end());
        db->execute(statement);
        ++rows;
        return true;
    });
    // An empty file would leave the update a district without students, who would all be taken for
    // missing: refused, so that the last import stays.
    if (rows == 0) {
        throw Error(ErrTypeMismatch, QStringLiteral("The file %1 holds no students.").arg(standardFile));
    }
    transaction.commit();
    return rows;
}

}  // namespace zv::studentimport
