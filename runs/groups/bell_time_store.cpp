/*
 * Reads the selected runs from RUN and writes their new bell times back. changeBellTimes walks the
 * plan and calls changeRunBell for each run, which reads the row afresh, so the anchor comes from
 * the stored times and not from the grid. Both open a transaction and commit it as their last step
 * before reporting success.
 */
#include "runs/groups/bell_time_store.h"

#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"
#include "runs/store/run_stops_store.h"

namespace zv::runs {

namespace {

// NULL and text that does not read as a time both give none, so the rules treat them alike.
std::optional<int> storedTime(const db::Row& row, const QString& column) {
    if (row.isNull(column)) {
        return std::nullopt;
    }
    const auto t = text::timeFromIso(row.text(column));
    return t ? std::optional<int>(secondsOfDay(*t)) : std::nullopt;
}

// A missing time is passed as an empty QVariant, not as 00:00.
QVariant timeValue(const std::optional<int>& seconds) {
    return seconds ? QVariant(text::isoTime(timeOfDay(*seconds))) : QVariant();
}

}  // namespace

std::vector<BellSelectionRun> readBellSelection(db::Connection& zivavid, const db::Sql& schoolSelection) {
    std::vector<BellSelectionRun> runs;
    // Without this return, the statement would consist of the ORDER BY alone.
    if (schoolSelection.text.trimmed().isEmpty()) {
        return runs;
    }
    db::Sql sql = schoolSelection;
    // buildBellGroups depends on this order. The selection must not bring an ORDER BY of its own,
    // since this one is appended to its text.
    sql.text += QStringLiteral(" ORDER BY RUN.SCHOOL, RUN.BELLTIME");
    zivavid.forEach(sql, [&](const db::Row& row) {
        runs.push_back({row.text(QStringLiteral("RUN")), row.text(QStringLiteral("SCHOOL")),
                        storedTime(row, QStringLiteral("BELLTIME"))});
    });
    return runs;
}

bool changeRunBell(db::Connection& zivavid, const QString& runId, int newBell,
                   const BellChangeChoices& choices, const QDateTime& now) {
    db::Transaction tx(zivavid);
    const auto row = zivavid.firstRow(db::Sql(
        "SELECT RUN, BELLTIME, STARTTIME, ENDTIME, PICKUP FROM RUN WHERE RUN = ?", {runId.trimmed()}));
    if (!row) {
        return false;
    }
    const QString run = row->text(QStringLiteral("RUN"));
    const QString stamp = text::isoStamp(now);
    // Only the bell and the audit columns change here; calcRunTimes is not called.
    if (!choices.changeRunTimes) {
        zivavid.execute(db::Sql("UPDATE RUN SET BELLTIME = ?, CHANGEDDT = ?, CHANGEDBY = ? WHERE RUN = ?",
                                {timeValue(newBell), stamp, BellChangeUser, run}));
        tx.commit();
        return true;
    }
    BellRunTimes times;
    times.pickup = row->flag(QStringLiteral("PICKUP"));
    times.bellTime = storedTime(*row, QStringLiteral("BELLTIME"));
    times.startTime = storedTime(*row, QStringLiteral("STARTTIME"));
    times.endTime = storedTime(*row, QStringLiteral("ENDTIME"));
    const BellAnchor anchor = bellAnchor(times, newBell, choices);
    // This must come before the UPDATE, which stores the end calculated here.
    const auto calculated = calcRunTimes(zivavid, run, anchor.mode, anchor.time);
    const BellRunResult result = bellRunResult(times, anchor, calculated);
    zivavid.execute(db::Sql(
        "UPDATE RUN SET BELLTIME = ?, STARTTIME = ?, ENDTIME = ?, CHANGEDDT = ?, CHANGEDBY = ? WHERE RUN = ?",
        {timeValue(newBell), timeValue(result.startTime), timeValue(result.endTime), stamp, BellChangeUser,
         run}));
    tx.commit();
    return true;
}

int changeBellTimes(db::Connection& zivavid, const BellChangePlan& plan, const std::vector<BellGroup>& groups,
                    const QDateTime& now) {
    db::Transaction tx(zivavid);
    int changed = 0;
    for (const BellChangePlan::Group& g : plan.groups) {
        // The row indexes groups, so the caller must pass the same list, in the same order, that
        // the entries were made from. An index out of range makes at() throw before the commit.
        for (const QString& run : groups.at(static_cast<std::size_t>(g.row)).runs) {
            changed += changeRunBell(zivavid, run, g.newBell, plan.choices, now) ? 1 : 0;
        }
    }
    tx.commit();
    return changed;
}

}  // namespace zv::runs
