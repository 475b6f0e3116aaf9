/*
 * Rebuilds the end-point marks of all runs inside one transaction. Old marks are cleared, the
 * ordered stop rows are read once into a map of first and last stops, and the runs are then walked
 * in id order to collect their values. Runs and stops are written in batches, and the commit comes
 * last, so an exception on the way keeps none of it. The two text functions only format the
 * counts.
 */
#include "batch/deadhead/run_end_points.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/system/texts.h"

namespace zv::batch {

namespace {

// The zeros are what a run without stop rows stores; `any` tells such a run from one whose first
// stop has been read.
struct Ends {
    qint64 first = 0, last = 0;
    bool any = false;
};

}  // namespace

QString endPointProgressText(qint64 run, qint64 runs) {
    return QStringLiteral("Identifying Run Starting and Ending Stops.  Processing run %1 of %2 runs.")
        .arg(text::numberWithSign(static_cast<double>(run)), text::numberWithSign(static_cast<double>(runs)));
}

QString endPointDoneText(const EndPointResult& result) {
    return QStringLiteral("Run Starting and Ending Stops identified.  Identified %1 for %2 runs.")
        .arg(text::numberWithSign(static_cast<double>(result.marks)),
             text::numberWithSign(static_cast<double>(result.runs)));
}

EndPointResult identifyRunEndPoints(db::Connection& routing,
                                    const std::function<void(qint64 run, qint64 runs)>& progress) {
    EndPointResult result;
    db::Transaction tx(routing);
    // Has to come first: the later update only sets 1, so a stop that no longer ends a run would
    // otherwise keep its mark.
    routing.execute("UPDATE STOP SET RUNENDPOINT = 0 WHERE RUNENDPOINT <> 0");
    routing.execute(
        "UPDATE STOP SET DESTINATION_STOP = 1 WHERE UPPER(TRIM(STOPTYPE)) IN ('GARAGE', 'SCHOOL') AND "
        "DESTINATION_STOP <> 1");

    // Every run's stop rows in order, read once; the runs are then handled in id order.
    std::map<QString, Ends> ends;
    // Holds the ids as the table spells them, because the batch update matches RUN.RUN against
    // these values.
    std::vector<QString> runs;
    routing.forEach("SELECT RUN FROM RUN ORDER BY RUN",
                    [&](const db::Row& row) { runs.push_back(row.text(QStringLiteral("RUN"))); });
    routing.forEach(
        "SELECT SR.RUN AS RUN, SR.INT_STOPID AS STOPID FROM STOP_RIDEKIND AS SR JOIN STOP AS S ON "
        "S.INT_STOPID = SR.INT_STOPID WHERE SR.RUN IN (SELECT RUN FROM RUN) ORDER BY SR.RUN, SR.RUNSEQ, "
        "SR.ID",
        [&](const db::Row& row) {
            // The key is upper-cased here and again at the lookup, so rows under "a12" reach the
            // run "A12".
            Ends& e = ends[row.text(QStringLiteral("RUN")).toUpper()];
            const qint64 stop = row.integer(QStringLiteral("STOPID"));
            if (!e.any) {
                e.first = stop;
                e.any = true;
            }
            // Overwritten by each row, so the highest RUNSEQ wins: stops 5, 9, 7 leave first 5 and
            // last 7.
            e.last = stop;
        });

    result.runs = static_cast<qint64>(runs.size());
    // A stop shared by runs is written once though counted for each: runs 5 to 9 and 9 to 12 give
    // four marks but three stops.
    std::set<qint64> marked;
    // The runs and the stops are written a few hundred at a time rather than one statement each.
    constexpr std::size_t PerStatement = 250;
    const auto placeholders = [](std::size_t count, const QString& one) {
        QStringList all;
        for (std::size_t i = 0; i < count; ++i) {
            all << one;
        }
        return all.join(QStringLiteral(", "));
    };
    // Flat list of three values a run (id, first, last), hence the division by 3 and the flush at
    // 750 values.
    QVariantList runValues;
    const auto writeRuns = [&] {
        const std::size_t count = static_cast<std::size_t>(runValues.size() / 3);
        if (count > 0) {
            // column1 to column3 are the names SQLite gives the columns of a VALUES list.
            routing.execute(
                db::Sql(QStringLiteral("UPDATE RUN SET FirstStop = V.column2, LastStop = V.column3 "
                                       "FROM (VALUES %1) AS V WHERE RUN.RUN = V.column1")
                            .arg(placeholders(count, QStringLiteral("(?, ?, ?)"))),
                        runValues));
        }
        runValues.clear();
    };
    qint64 number = 0;
    for (const QString& run : runs) {
        ++number;
        if (progress) {
            progress(number, result.runs);
        }
        const auto it = ends.find(run.toUpper());
        const Ends e = it == ends.end() ? Ends{} : it->second;
        if (e.any) {
            marked.insert(e.first);
            marked.insert(e.last);
            result.marks += 2;
        }
        runValues << run << e.first << e.last;
        if (static_cast<std::size_t>(runValues.size()) == PerStatement * 3) {
            writeRuns();
        }
    }
    // Writes the remainder: of 620 runs the loop has written 500 and 120 are left. With nothing
    // left, the count test inside skips the statement.
    writeRuns();
    const std::vector<qint64> stops(marked.begin(), marked.end());
    for (std::size_t from = 0; from < stops.size(); from += PerStatement) {
        const std::size_t count = std::min(PerStatement, stops.size() - from);
        QVariantList ids;
        for (std::size_t i = from; i < from + count; ++i) {
            ids << stops[i];
        }
        routing.execute(db::Sql(QStringLiteral("UPDATE STOP SET RUNENDPOINT = 1 WHERE INT_STOPID IN (%1)")
                                    .arg(placeholders(count, QStringLiteral("?"))),
                                ids));
    }
    tx.commit();
    return result;
}

}  // namespace zv::batch
