#include "batch/deadhead/run_end_points.h"

#include <map>

#include "platform/system/texts.h"

namespace zv::batch {

namespace {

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
    routing.execute("UPDATE STOP SET RUNENDPOINT = 0 WHERE RUNENDPOINT <> 0");
    routing.execute(
        "UPDATE STOP SET DESTINATION_STOP = 1 WHERE UPPER(TRIM(STOPTYPE)) IN ('GARAGE', 'SCHOOL') AND "
        "DESTINATION_STOP <> 1");

    // Every run's stop rows in order, read once; the runs are then handled in id order.
    std::map<QString, Ends> ends;
    std::vector<QString> runs;
    routing.forEach("SELECT RUN FROM RUN ORDER BY RUN",
                    [&](const db::Row& row) { runs.push_back(row.text(QStringLiteral("RUN"))); });
    routing.forEach(
        "SELECT SR.RUN AS RUN, SR.INT_STOPID AS STOPID FROM STOP_RIDEKIND AS SR JOIN STOP AS S ON "
        "S.INT_STOPID = SR.INT_STOPID JOIN RUN AS R ON R.RUN = SR.RUN ORDER BY R.RUN, SR.RUNSEQ, SR.ID",
        [&](const db::Row& row) {
            Ends& e = ends[row.text(QStringLiteral("RUN")).toUpper()];
            const qint64 stop = row.integer(QStringLiteral("STOPID"));
            if (!e.any) {
                e.first = stop;
                e.any = true;
            }
            e.last = stop;
        });

    result.runs = static_cast<qint64>(runs.size());
    qint64 number = 0;
    for (const QString& run : runs) {
        ++number;
        if (progress) {
            progress(number, result.runs);
        }
        const auto it = ends.find(run.toUpper());
        const Ends e = it == ends.end() ? Ends{} : it->second;
        if (e.any) {
            routing.execute(
                db::Sql("UPDATE STOP SET RUNENDPOINT = 1 WHERE INT_STOPID IN (?, ?)", {e.first, e.last}));
            result.marks += 2;
        }
        routing.execute(
            db::Sql("UPDATE RUN SET FirstStop = ?, LastStop = ? WHERE RUN = ?", {e.first, e.last, run}));
    }
    tx.commit();
    return result;
}

}  // namespace zv::batch
