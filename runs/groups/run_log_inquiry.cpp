/*
 * Builds one SELECT over RUNLOG from whichever criteria are set and turns its rows into display
 * text; a second query lists the activity codes. Text typed for a code goes through
 * readActivityCode first, so findRunLog receives a number or no code.
 */
#include "runs/groups/run_log_inquiry.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"

namespace zv::runs {

namespace {

// The backslash is doubled first; done last, it would also double the ones put before % and _.
// "A_1" becomes "A\_1%", where the final % is the only wildcard.
QString likePrefix(const QString& prefix) {
    QString escaped = prefix;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

// A date without a readable time is shown at midnight; text that is no date is shown as stored.
QString shownLogDate(const db::Row& row) {
    const QString stored = row.text(QStringLiteral("LOGDATE"));
    const auto date = text::parseDate(stored);
    const auto time = text::parseTime(stored);
    if (date) {
        return text::dateTimeText(QDateTime(*date, time.value_or(QTime(0, 0))));
    }
    return NoNullString(row.value(QStringLiteral("LOGDATE")));
}

}  // namespace

std::vector<RunLogLine> findRunLog(db::Connection& zivavid, const RunLogCriteria& c) {
    // The always true condition lets each criterion add itself with AND, whichever comes first.
    db::Sql sql("SELECT * FROM RUNLOG WHERE 1 = 1");
    if (!c.runIdPrefix.trimmed().isEmpty()) {
        sql.append(QStringLiteral(" AND RUNID LIKE ? ESCAPE '\\'"), {likePrefix(c.runIdPrefix.trimmed())});
    }
    if (c.activityCode) {
        sql.append(QStringLiteral(" AND ACTIVITYCODE = ?"), {*c.activityCode});
    }
    if (c.from) {
        sql.append(QStringLiteral(" AND date(LOGDATE) >= ?"), {text::isoDate(*c.from)});
    }
    // date() drops the time of day, so an entry of 15:30 on the last day is still found.
    if (c.to) {
        sql.append(QStringLiteral(" AND date(LOGDATE) <= ?"), {text::isoDate(*c.to)});
    }
    // ID settles the order of rows with the same LOGDATE.
    sql.text += QStringLiteral(" ORDER BY LOGDATE DESC, ID DESC");
    std::vector<RunLogLine> lines;
    zivavid.forEach(sql, [&](const db::Row& row) {
        lines.push_back({row.text(QStringLiteral("RUNID")), NoNullString(row.value(QStringLiteral("STOPID"))),
                         shownLogDate(row), NoNullString(row.value(QStringLiteral("DESCRIPTION"))),
                         NoNullString(row.value(QStringLiteral("RIDEKIND"))),
                         NoNullString(row.value(QStringLiteral("ID")))});
    });
    return lines;
}

std::vector<std::pair<QString, QString>> readActivityCodes(db::Connection& work) {
    std::vector<std::pair<QString, QString>> codes;
    work.forEach("SELECT ACTIVITYCODE, ACTIVITYDESC FROM RUNLOG_ACTIVITY_CODES ORDER BY ACTIVITYCODE",
                 [&](const db::Row& row) {
                     codes.emplace_back(row.text(QStringLiteral("ACTIVITYCODE")),
                                        NoNullString(row.value(QStringLiteral("ACTIVITYDESC"))));
                 });
    return codes;
}

// No value has two meanings, so the caller must test `ok`: "" gives none with `ok` true, "12a"
// gives none with `ok` false.
std::optional<int> readActivityCode(const QString& text, bool* ok) {
    *ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const int code = t.toInt(ok);
    return *ok ? std::optional<int>(code) : std::nullopt;
}

QString activityCodeRefusedText(const QString& text) {
    return QStringLiteral(
               "Oops, the activity type \"%1\" is not an activity code.  Please pick one from the list or "
               "type "
               "its number.")
        .arg(text.trimmed());
}

}  // namespace zv::runs
