#include <QStringList>

#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"
#include "reports/preparation/run_preparation.h"

namespace zv::reports {

namespace {

const char* const StopQuery =
    R"(SELECT STOP_RIDEKIND.INT_STOPID, STOP.STOPID, STOP_RIDEKIND.RIDEKIND, STOP.ADDR1,
       STOP.CITY, STOP.STATE, STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, RUN.DESCRIPTION AS RUNDESC,
       RUN.STARTTIME, STOP_RIDEKIND.TIME_AT_STOP, STOP.STOPTYPE, STOP.SCHOOL, SCHOOL.SCHOOLNAME,
       STOP.DESCRIPTION, ROUTE.INT_ROUTEID, ROUTE.ROUTEID, ROUTE.VEHICLE, ROUTE.EMPNUM, ROUTE.AID_EMPNUM,
       RUN.LEGCLAN, RUN.AREAMARK AS RUNAREAMARK, RUN.COMMENT AS RUNCOMMENT, STOP.COMMENT AS STOPCOMMENT,
       STOP.AREAMARK AS STOPAREAMARK, ROUTE.AREAMARK AS ROUTEAREAMARK, ROUTE.COMMENT AS ROUTECOMMENT,
       ROUTE.PATHCLAN, STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.LOAD_TIME, RIDEKIND.CATEGORY
FROM STOP_RIDEKIND
     INNER JOIN RUN ON RUN.RUN = STOP_RIDEKIND.RUN
     INNER JOIN STOP ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID
     INNER JOIN RIDEKIND ON RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     LEFT JOIN SCHOOL ON SCHOOL.SCHOOL = STOP.SCHOOL
     LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID
WHERE STOP_RIDEKIND.RUN = ? AND STOP.STOPTYPE IN ('REGULAR', 'SCHOOL', 'GARAGE')
ORDER BY STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID)";

const char* const InsertStop =
    R"(INSERT INTO TEMP_RUNSTOPS (Int_STOPID, StopID, Ridekind, Addr1, City, state, Run,
       RunSeq, RunDesc, StartTime, Time_At_Stop, Stoptype, School, SchoolName, Description, Pickup, Unload,
       TransferOn, RouteID, Vehicle, EmpNum, Aid_EmpNum, EmpName, Aid_EmpName, Action, Legclan, RUNAREAMARK,
       RUNCOMMENT, STOPCOMMENT, STOPAREAMARK, ROUTEAREAMARK, ROUTECOMMENT, Pathclan, NUM_STUDENTS, Load_Time)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

QString trimmed(const QVariant& value) {
    return NoNullString(value).trimmed();
}

QVariant actionValue(const QString& action) {
    return action.isEmpty() ? QVariant() : QVariant(action);
}

// An employee's "last, first", or one space when the route names none or nobody is found.
QString employeeName(AppContext& ctx, const QString& empNum) {
    if (empNum.trimmed().isEmpty())
        return QStringLiteral(" ");
    const QString name = lookups::GetEmployee(ctx, empNum.trimmed());
    return name.trimmed() == lookups::NotFound ? QStringLiteral(" ") : name;
}

QString traceFile(const AppContext& ctx) {
    return ctx.paths.progPath.trimmed() + QStringLiteral("log.txt");
}

}  // namespace

QString stopAction(const QString& stopType, bool pickupRun, qint64 category) {
    if (stopType == QLatin1String("SCHOOL"))
        return pickupRun ? QStringLiteral("UnLoad") : QStringLiteral("Pickup");
    switch (category) {
        case 0:
        case 2:
            return QStringLiteral("Pickup");
        case 1:
        case 3:
            return QStringLiteral("UnLoad");
        default:
            return {};
    }
}

QString mergedAction(const QString& existing, qint64 laterCategory) {
    if ((laterCategory == 1 || laterCategory == 3) && existing == QLatin1String("Pickup"))
        return QStringLiteral("Pickup and UnLoad");
    if ((laterCategory == 0 || laterCategory == 2) && existing == QLatin1String("UnLoad"))
        return QStringLiteral("Pickup and Unload");
    return existing;
}

void PrepStops(AppContext& ctx, const PrepStopsArgs& args, StatusWindow* status) {
    const QString log = traceFile(ctx);
    AppendToTextFile(log, QStringLiteral("In Prepstops - about to start "));
    if (status && args.mode != StatusMode::None) {
        status->setStatusText(QStringLiteral("Selecting Stops Assigned to Run..."), SelectingColour);
        if (args.mode == StatusMode::SingleRun) {
            status->setOverallProgress(0);
            status->setStepProgress(0);
        }
    }
    db::Connection& work = ctx.connection(Database::Work);
    if (args.clearFirst)
        work.execute("DELETE FROM TEMP_RUNSTOPS");

    const QString runCode = args.runCode.trimmed();
    const db::Rows entries = ctx.connection(Database::Zivavid).rows(db::Sql(StopQuery, {runCode}));

    db::Transaction transaction(work);
    QStringList trace;  // written once, after the rows, so that a long run does not reopen the file per line
    qint64 previousStop = 0;
    QString namesRun = QStringLiteral(" ");
    QString driver = QStringLiteral(" "), aide = QStringLiteral(" ");
    std::optional<QString> runDescription;  // of the trace only
    qint64 count = 0;
    for (const db::Row& entry : entries) {
        ++count;
        if (status && args.mode != StatusMode::None && args.stopCount > 0 && args.stopCount >= count)
            status->setStepProgress(static_cast<double>(count) / static_cast<double>(args.stopCount) * 100.0);

        const qint64 stop = entry.integer("INT_STOPID");
        const qint64 seq = entry.integer("RUNSEQ");
        const qint64 category = entry.integer("CATEGORY");
        const std::optional<db::Row> before =
            work.firstRow(db::Sql("SELECT rowid AS ROWNO, Action FROM TEMP_RUNSTOPS WHERE Int_STOPID = ? AND "
                                  "Run = ? AND RunSeq = ? "
                                  "ORDER BY rowid LIMIT 1",
                                  {stop, trimmed(entry.value("RUN")), seq - 1}));
        if (before) {
            const QString action = mergedAction(before->text("Action"), category);
            work.execute(db::Sql("UPDATE TEMP_RUNSTOPS SET Action = ? WHERE rowid = ?",
                                 {actionValue(action), before->value("ROWNO")}));
        } else if (stop != previousStop) {
            const QString run = NoNullString(entry.value("RUN"));
            if (run != namesRun) {
                driver = employeeName(ctx, NoNullString(entry.value("EMPNUM")));
                aide = employeeName(ctx, NoNullString(entry.value("AID_EMPNUM")));
                namesRun = run;
            }
            const bool onRoute = !entry.isNull("INT_ROUTEID");
            auto routeText = [&](const char* column) {
                return onRoute ? NoNullString(entry.value(column)) : QStringLiteral(" ");
            };
            auto routeTrimmed = [&](const char* column) {
                return onRoute ? trimmed(entry.value(column)) : QString();
            };
            const QString action = stopAction(entry.text("STOPTYPE"), args.pickupRun, category);
            const QString rideKind = entry.text("RIDEKIND");
            if (!runDescription)
                runDescription = lookups::GetRun(ctx, runCode);
            trace << QStringLiteral("In Prepstops - writing rsStops!Int_STOPID: %1").arg(stop)
                  << QStringLiteral("In Prepstops - writing rsStops!StopID: ") + entry.text("STOPID")
                  << QStringLiteral("In Prepstops - writing rsStops!Ridekind: ") + rideKind
                  << QStringLiteral("In Prepstops - Length of rsStops!Ridekind: %1").arg(rideKind.size())
                  << QStringLiteral("In Prepstops - Finished writing rsStops!Ridekind: ") + rideKind
                  << QStringLiteral("In Prepstops - writing rsStops!StopAdd: ") + entry.text("ADDR1")
                  << QStringLiteral("In Prepstops - writing rsStops!city: ") +
                         NoNullString(entry.value("CITY"))
                  << QStringLiteral("In Prepstops - writing rsStops!state: ") +
                         NoNullString(entry.value("STATE"))
                  << QStringLiteral("In Prepstops - writing rsStops!Run: ") + run
                  << QStringLiteral("In Prepstops - writing rsStops!RunSeq: %1").arg(seq)
                  // The description under the run's label, as the trace has always read.
                  << QStringLiteral("In Prepstops - writing rsStops!Run: ") + *runDescription
                  << QStringLiteral("In Prepstops - writing rsStops!Time_At_Stop: ") +
                         NoNullTime(entry.value("TIME_AT_STOP"))
                  << QStringLiteral("In Prepstops - writing rsStops!Stoptype: ") + entry.text("STOPTYPE")
                  << QStringLiteral("In Prepstops - writing rsStops!School: ") +
                         NoNullString(entry.value("SCHOOL"))
                  << QStringLiteral("In Prepstops - writing rsStops!SchoolName: ") +
                         NoNullString(entry.value("SCHOOLNAME"))
                  << QStringLiteral("In Prepstops - writing rsStops!Description: ") +
                         NoNullString(entry.value("DESCRIPTION"))
                  << QStringLiteral("In Prepstops - writing rsStops!Pickup: ")
                  << QStringLiteral("In Prepstops - writing rsStops!Unload: ")
                  << QStringLiteral("In Prepstops - writing rsStops!TransferOn: ")
                  << QStringLiteral("In Prepstops - writing rsStops!Action: ");
            work.execute(db::Sql(InsertStop, {stop,
                                              entry.value("STOPID"),
                                              entry.value("RIDEKIND"),
                                              entry.value("ADDR1"),
                                              NoNullString(entry.value("CITY")),
                                              NoNullString(entry.value("STATE")),
                                              trimmed(entry.value("RUN")),
                                              seq,
                                              trimmed(entry.value("RUNDESC")),
                                              trimmed(entry.value("STARTTIME")),
                                              entry.value("TIME_AT_STOP"),
                                              entry.value("STOPTYPE"),
                                              trimmed(entry.value("SCHOOL")),
                                              NoNullString(entry.value("SCHOOLNAME")),
                                              NoNullString(entry.value("DESCRIPTION")),
                                              routeText("ROUTEID"),
                                              routeText("VEHICLE"),
                                              routeText("EMPNUM"),
                                              routeText("AID_EMPNUM"),
                                              onRoute ? driver : QStringLiteral(" "),
                                              onRoute ? aide : QStringLiteral(" "),
                                              actionValue(action),
                                              trimmed(entry.value("LEGCLAN")),
                                              trimmed(entry.value("RUNAREAMARK")),
                                              trimmed(entry.value("RUNCOMMENT")),
                                              trimmed(entry.value("STOPCOMMENT")),
                                              trimmed(entry.value("STOPAREAMARK")),
                                              routeTrimmed("ROUTEAREAMARK"),
                                              routeTrimmed("ROUTECOMMENT"),
                                              routeTrimmed("PATHCLAN"),
                                              NoNullInteger(entry.value("NUM_STUDENTS")),
                                              NoNullNumber(entry.value("LOAD_TIME"))}));
        }
        previousStop = stop;
    }
    transaction.commit();
    if (!trace.isEmpty())
        AppendToTextFile(log, trace.join(QLatin1Char('\n')));
    if (status && args.mode == StatusMode::SingleRun && !args.stopsOnly)
        status->setOverallProgress(50);
}

}  // namespace zv::reports
