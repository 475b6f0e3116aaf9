#include "studentimport/update/update_input.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "studentimport/converter/standard_layout.h"

namespace zv::studentimport {

namespace {

const QString InputSchema = QStringLiteral("pupilsync_input");

// The download columns that fill Conv_UpdStus.
const QStringList DownloadColumns = {
    "SCHOOL",  "LASTNAME",     "FIRSTNAME",  "MIDDLENAME", "GRADE", "ADDR1",     "ADDR2", "CITY",  "STATE",
    "ZIP",     "PHONE",        "PARENT",     "USER1",      "USER2", "USER3",     "USER4", "USER5", "USERDT1",
    "USERDT2", "EMERGCONTACT", "EMERGPHONE", "BIRTHDATE",  "EMAIL", "ETHNICITY", "GENDER"};

// The width the standard file gives a column (its layout row's size).
int widthOf(const QString& column) {
    for (const LayoutRow& row : standardLayout()) {
        if (row.column != nullptr && column.compare(QLatin1String(row.column), Qt::CaseInsensitive) == 0) {
            return row.size;
        }
    }
    return 0;
}

bool isDateColumn(const QString& column) {
    return column == QLatin1String("BIRTHDATE") || column == QLatin1String("USERDT1") ||
           column == QLatin1String("USERDT2");
}

// A character that no text of a student holds: the controls (a zero byte, a tab, an escape), DEL
// and the controls above it.
bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// What the standard file cannot hold in a text field of `width`: empty when the value fits.
QString problemOf(const QVariant& value, const QString& column, int width) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.typeId() != QMetaType::QString) {
        return QStringLiteral("its %1 is not a text (it is a number or binary data)").arg(column);
    }
    const QString text = value.toString();
    if (std::any_of(text.begin(), text.end(), isControl)) {
        return QStringLiteral("its %1 holds a control character, which no text holds").arg(column);
    }
    if (text.size() > width && text.trimmed().size() > width) {
        return QStringLiteral("its %1 is %2 characters long, and the field holds at most %3")
            .arg(column)
            .arg(text.trimmed().size())
            .arg(width);
    }
    return {};
}

// A download that another program wrote, or one written by hand, may hold what the standard file
// cannot: a name of a megabyte, a zero byte, a number or binary data for a text. Its first such
// row is named and the merge refused before anything changes. Read once, row by row: a test in
// SQL of every column takes several times as long.
void requireStandardFields(db::Connection& routing) {
    QStringList texts = {QStringLiteral("STUID")};
    for (const QString& column : DownloadColumns) {
        if (!isDateColumn(column)) {
            texts << column;
        }
    }
    std::vector<int> widths;
    for (const QString& column : texts) {
        widths.push_back(widthOf(column));
    }
    std::optional<QString> refusal;
    routing.forEach(db::Sql(QStringLiteral("SELECT rowid, %1 FROM %2.PUPILSYNC")
                                .arg(texts.join(QStringLiteral(", ")), InputSchema)),
                    [&](const db::Row& row) {
                        if (refusal) {
                            return;
                        }
                        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
                            const QString what = problemOf(row.at(i + 1), texts[i], widths[i]);
                            if (what.isEmpty()) {
                                continue;
                            }
                            const QVariant stuid = row.at(1);
                            const QString shown = stuid.typeId() == QMetaType::QString &&
                                                          problemOf(stuid, texts[0], widths[0]).isEmpty()
                                                      ? stuid.toString().trimmed()
                                                      : QString();
                            refusal =
                                QStringLiteral(
                                    "The student download PUPILSYNC cannot be merged: its row %1 (student "
                                    "\"%2\") is no line of the standard file: %3.  Nothing was changed.  "
                                    "Convert and import the district's file again.")
                                    .arg(row.integerAt(0))
                                    .arg(shown, what);
                            return;
                        }
                    });
    if (refusal) {
        throw Error(ErrTypeMismatch, *refusal);
    }
}

}  // namespace

std::optional<QString> findUpdateDatabase(const QString& progPath) {
    const QString path = sys::resolveCaseBlind(sys::joinPath(progPath, QStringLiteral("Pupilsync.mdb")));
    if (!sys::fileExists(path)) {
        return std::nullopt;
    }
    return path;
}

AttachedUpdateInput::AttachedUpdateInput(db::Connection& routing, const QString& pupilsyncDb,
                                         const StatusSink& status)
    : m_db(routing) {
    const auto say = [&](const QString& text) {
        if (status) {
            status(text);
        }
    };
    say(OpeningRoutingText);
    say(LinkingUpdateFileText);
    // A locked, damaged or foreign file: the message names it rather than the routing database.
    auto named = [&](const Error& e) {
        return e.description().contains(pupilsyncDb)
                   ? e
                   : Error(e.number(), QStringLiteral("The Student Update Database %1 cannot be read: %2")
                                           .arg(pupilsyncDb, e.description()));
    };
    try {
        // Read as the converter last left it whole, also after a kill in mid-import.
        m_db.attachForReading(InputSchema, pupilsyncDb);
    } catch (const Error& e) {
        throw named(e);
    }
    try {
        auto has = [&](const char* table) {
            return !m_db.scalar(db::Sql(QStringLiteral(
                                            "SELECT 1 FROM %1.sqlite_master WHERE type IN ('table','view') "
                                            "AND name = ? COLLATE NOCASE")
                                            .arg(InputSchema),
                                        {QString::fromLatin1(table)}))
                        .isNull();
        };
        if (!has("PUPILSYNC")) {
            throw Error(
                ErrDatabase,
                QStringLiteral("The Student Update Database %1 has no table PUPILSYNC.").arg(pupilsyncDb));
        }
        // A download without students would make every student missing.
        if (m_db.scalar(db::Sql(QStringLiteral("SELECT 1 FROM %1.PUPILSYNC LIMIT 1").arg(InputSchema)))
                .isNull()) {
            throw Error(ErrDatabase,
                        QStringLiteral("The Student Update Database %1 holds no students: convert and "
                                       "import the district's file first.")
                            .arg(pupilsyncDb));
        }
        m_db.execute(db::Sql(QStringLiteral("CREATE TEMP VIEW LinkedPUPILSYNC AS SELECT * FROM %1.PUPILSYNC")
                                 .arg(InputSchema)));
        say(LinkingSchoolXrefText);
        m_hasXref = has("XREF_SCHOOL");
        if (m_hasXref) {
            m_db.execute(
                db::Sql(QStringLiteral("CREATE TEMP VIEW LinkedXREF_SCHOOL AS SELECT * FROM %1.XREF_SCHOOL")
                            .arg(InputSchema)));
        }
    } catch (const Error& e) {
        m_db.execute(db::Sql(QStringLiteral("DROP VIEW IF EXISTS temp.LinkedPUPILSYNC")));
        m_db.execute(db::Sql(QStringLiteral("DETACH DATABASE %1").arg(InputSchema)));
        throw named(e);
    }
}

AttachedUpdateInput::~AttachedUpdateInput() {
    try {
        m_db.execute(db::Sql(QStringLiteral("DROP VIEW IF EXISTS temp.LinkedPUPILSYNC")));
        m_db.execute(db::Sql(QStringLiteral("DROP VIEW IF EXISTS temp.LinkedXREF_SCHOOL")));
        m_db.execute(db::Sql(QStringLiteral("DETACH DATABASE %1").arg(InputSchema)));
    } catch (const std::exception&) {
        // A connection that is closing takes the attachment with it.
    }
}

QString studentColumnDefinitions(db::Connection& routing) {
    QStringList columns;
    for (const db::Row& c : routing.rows(db::Sql(QStringLiteral("PRAGMA table_info(STUDENT)")))) {
        const QString type = c.text(QStringLiteral("type")).toUpper();
        QString column = QStringLiteral("\"%1\" %2").arg(c.text(QStringLiteral("name")), type);
        // Text columns compare without regard to case, as STUDENT's do: a join with them must too.
        if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR"))) {
            column += QStringLiteral(" COLLATE NOCASE");
        }
        columns << column;
    }
    return columns.join(QStringLiteral(", "));
}

void fillConversionTable(db::Connection& routing, const StatusSink& status) {
    if (status) {
        status(FillingConversionText);
    }
    requireStandardFields(routing);
    // The converter writes dates as year-month-day: anything else in a date column came from
    // elsewhere and is refused before it reaches a student.
    for (const char* column : {"BIRTHDATE", "USERDT1", "USERDT2"}) {
        const db::Rows bad = routing.rows(db::Sql(
            QStringLiteral("SELECT STUID, %1 AS V FROM LinkedPUPILSYNC WHERE TRIM(COALESCE(%1, '')) <> '' "
                           "AND date(%1) IS NOT %1 LIMIT 1")
                .arg(QString::fromLatin1(column))));
        if (!bad.empty()) {
            throw Error(ErrTypeMismatch,
                        QStringLiteral("The student download PUPILSYNC holds the %1 \"%2\" for the student "
                                       "\"%3\", which is not a date of the form year-month-day.  Convert "
                                       "and import the district's file again.")
                            .arg(QString::fromLatin1(column), bad.front().text(QStringLiteral("V")),
                                 bad.front().text(QStringLiteral("STUID"))));
        }
    }
    routing.execute(db::Sql(QStringLiteral("DROP TABLE IF EXISTS Conv_UpdStus")));
    routing.execute(
        db::Sql(QStringLiteral("CREATE TABLE Conv_UpdStus (%1)").arg(studentColumnDefinitions(routing))));
    routing.execute(db::Sql(QStringLiteral("CREATE INDEX Conv_UpdStus_STUID ON Conv_UpdStus (STUID)")));
    const QString columns = DownloadColumns.join(QStringLiteral(", "));
    // A padded number would make a new student on every run: the number is trimmed here.
    routing.execute(
        db::Sql(QStringLiteral("INSERT INTO Conv_UpdStus (STUID, %1, ACTIVE) "
                               "SELECT TRIM(COALESCE(STUID, '')), %1, 1 FROM LinkedPUPILSYNC ORDER BY rowid")
                    .arg(columns)));
}

void mapSchoolCodes(db::Connection& routing, const AttachedUpdateInput& input) {
    if (!input.hasSchoolXref()) {
        return;
    }
    // One statement reads the cross-reference against the delivered codes only, so A->B, B->C
    // gives B for A, never C.
    routing.execute(db::Sql(
        QStringLiteral("UPDATE Conv_UpdStus SET SCHOOL = (SELECT x.NEWSCHOOL FROM LinkedXREF_SCHOOL x "
                       "WHERE RTRIM(x.OLDSCHOOL) = RTRIM(Conv_UpdStus.SCHOOL) COLLATE NOCASE LIMIT 1) "
                       "WHERE EXISTS (SELECT 1 FROM LinkedXREF_SCHOOL x WHERE RTRIM(x.OLDSCHOOL) = "
                       "RTRIM(Conv_UpdStus.SCHOOL) "
                       "COLLATE NOCASE)")));
}

}  // namespace zv::studentimport

namespace zv::studentimport {

void prepareProposedDownload(db::Connection& routing, const QString& pupilsyncDb, const StatusSink& status) {
    AttachedUpdateInput input(routing, pupilsyncDb, status);
    db::Transaction transaction(routing);
    fillConversionTable(routing, status);
    mapSchoolCodes(routing, input);
    transaction.commit();
}

}  // namespace zv::studentimport
