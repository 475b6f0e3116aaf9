/*
 * Fills TEMP_RUNSTOPS with the stop visits of one run and logs what was written. PrepStops reads
 * the run's entries once into memory, planStopRows decides which become rows and which merge or
 * drop out, and the result goes as a JSON plan into one INSERT that copies the remaining columns
 * from the routing tables. stopAction and mergedAction supply the action texts of the plan. The
 * trace is built from the same entries in memory and appended after the rows are committed.
 */
#include <QHash>
#include <QStringList>
#include <optional>

#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"
#include "reports/preparation/run_preparation.h"
#include "reports/preparation/work_sql.h"

namespace zv::reports {

namespace {

// The run's stop entries in run order, with what the rows and their trace are made of.
const char* const StopQuery =
    R"(SELECT STOP_RIDEKIND.ID AS ENTRY, STOP_RIDEKIND.INT_STOPID, STOP.STOPID, STOP_RIDEKIND.RIDEKIND,
       STOP.ADDR1, STOP.CITY, STOP.STATE, STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.TIME_AT_STOP,
       STOP.STOPTYPE, STOP.SCHOOL, SCHOOL.SCHOOLNAME, STOP.DESCRIPTION, ROUTE.INT_ROUTEID, ROUTE.EMPNUM,
       ROUTE.AID_EMPNUM, STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.LOAD_TIME, RIDEKIND.CATEGORY
FROM STOP_RIDEKIND
     INNER JOIN RUN ON RUN.RUN = STOP_RIDEKIND.RUN
     INNER JOIN STOP ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID
     INNER JOIN RIDEKIND ON RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     LEFT JOIN SCHOOL ON SCHOOL.SCHOOL = STOP.SCHOOL
     LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID
WHERE STOP_RIDEKIND.RUN = ? AND STOP.STOPTYPE IN ('REGULAR', 'SCHOOL', 'GARAGE')
ORDER BY STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID)";

// The rows of the plan (?1, a JSON array of [entry, sequence, action, students, load time]) in its
// order, each with its entry's run, stop, school and route; ?2 and ?3 are the driver's and the aide's
// names. %1 is the schema of the routing file.
QString insertStopsSql(const QString& routing) {
    // Without a route the outer join gives NULLs, so a fixed text stands in. This also blanks the
    // two employee names, which are parameters and not columns of ROUTE.
    auto onRoute = [](const QString& value, const char* otherwise) {
        return QStringLiteral("CASE WHEN ROUTE.INT_ROUTEID IS NULL THEN '%1' ELSE %2 END")
            .arg(QLatin1String(otherwise), value);
    };
    // The order is that of the INSERT's column list below, 35 on each side. A column added to one
    // must be added at the same place in the other, or the values after it shift into wrong
    // columns. The three zeros are the starting values of Pickup, Unload and TransferOn.
    const QStringList values{QStringLiteral("STOP_RIDEKIND.INT_STOPID"),
                             QStringLiteral("STOP.STOPID"),
                             QStringLiteral("STOP_RIDEKIND.RIDEKIND"),
                             QStringLiteral("STOP.ADDR1"),
                             sqlNoNullString("STOP.CITY"),
                             sqlNoNullString("STOP.STATE"),
                             sqlTrimmed("STOP_RIDEKIND.RUN"),
                             QStringLiteral("json_extract(PLAN.value, '$[1]')"),
                             sqlTrimmed("RUN.DESCRIPTION"),
                             sqlTrimmed("RUN.STARTTIME"),
                             QStringLiteral("STOP_RIDEKIND.TIME_AT_STOP"),
                             QStringLiteral("STOP.STOPTYPE"),
                             sqlTrimmed("STOP.SCHOOL"),
                             sqlNoNullString("SCHOOL.SCHOOLNAME"),
                             sqlNoNullString("STOP.DESCRIPTION"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             onRoute(sqlNoNullString("ROUTE.ROUTEID"), " "),
                             onRoute(sqlNoNullString("ROUTE.VEHICLE"), " "),
                             onRoute(sqlNoNullString("ROUTE.EMPNUM"), " "),
                             onRoute(sqlNoNullString("ROUTE.AID_EMPNUM"), " "),
                             onRoute(QStringLiteral("?2"), " "),
                             onRoute(QStringLiteral("?3"), " "),
                             QStringLiteral("json_extract(PLAN.value, '$[2]')"),
                             sqlTrimmed("RUN.LEGCLAN"),
                             sqlTrimmed("RUN.AREAMARK"),
                             sqlTrimmed("RUN.COMMENT"),
                             sqlTrimmed("STOP.COMMENT"),
                             sqlTrimmed("STOP.AREAMARK"),
                             onRoute(sqlTrimmed("ROUTE.AREAMARK"), ""),
                             onRoute(sqlTrimmed("ROUTE.COMMENT"), ""),
                             onRoute(sqlTrimmed("ROUTE.PATHCLAN"), ""),
                             QStringLiteral("json_extract(PLAN.value, '$[3]')"),
                             QStringLiteral("json_extract(PLAN.value, '$[4]')")};
    // The plan drives the statement: each array element finds its entry by ID, and PLAN.key, the
    // element's index, keeps the plan's order. Both placeholders are filled by one arg() call, so
    // text put in for %1 is not searched for %2.
    return QStringLiteral(
               R"(INSERT INTO TEMP_RUNSTOPS (Int_STOPID, StopID, Ridekind, Addr1, City, state, Run,
       RunSeq, RunDesc, StartTime, Time_At_Stop, Stoptype, School, SchoolName, Description, Pickup, Unload,
       TransferOn, RouteID, Vehicle, EmpNum, Aid_EmpNum, EmpName, Aid_EmpName, Action, Legclan, RUNAREAMARK,
       RUNCOMMENT, STOPCOMMENT, STOPAREAMARK, ROUTEAREAMARK, ROUTECOMMENT, Pathclan, NUM_STUDENTS, Load_Time)
SELECT %1
FROM json_each(?1) AS PLAN
     INNER JOIN %2.STOP_RIDEKIND ON STOP_RIDEKIND.ID = json_extract(PLAN.value, '$[0]')
     INNER JOIN %2.RUN ON RUN.RUN = STOP_RIDEKIND.RUN
     INNER JOIN %2.STOP ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID
     LEFT JOIN %2.SCHOOL ON SCHOOL.SCHOOL = STOP.SCHOOL
     LEFT JOIN %2.ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID
ORDER BY PLAN.key)")
        .arg(values.join(QStringLiteral(", ")), routing);
}

// 17 significant digits bring a double back unchanged, and QString::number writes a decimal point
// whatever the locale, as JSON requires.
QString jsonNumber(double value) {
    return QString::number(value, 'g', 17);
}

// An employee's "last, first", or one space when the route names none or nobody is found.
QString employeeName(AppContext& ctx, const QString& empNum) {
    if (empNum.trimmed().isEmpty())
        return QStringLiteral(" ");
    const QString name = lookups::GetEmployee(ctx, empNum.trimmed());
    // The lookup reports a missing employee by the text NotFound. Trimming is for the comparison
    // only; a name that was found goes back as it came.
    return name.trimmed() == lookups::NotFound ? QStringLiteral(" ") : name;
}

// A stop entry as the rows' plan needs it.
struct StopEntry {
    // STOP_RIDEKIND.ID, which leads back to the entry from a planned row.
    qint64 entry = 0;
    // INT_STOPID, the stop's internal number, not the STOPID shown to users.
    qint64 stop = 0;
    qint64 seq = 0;
    // The category of the entry's ride kind; stopAction and mergedAction read 0 and 2 as pick-up,
    // 1 and 3 as unload.
    qint64 category = 0;
    QString stopType;
};

// A row to write: the entry it is made from and its action after the entries merged into it.
struct PlannedStop {
    // Filled by position, like StopEntry. The first three fields share a type, so a changed order
    // would still compile and mix up the numbers.
    qint64 entry = 0;
    qint64 stop = 0;
    qint64 seq = 0;
    QString action;
};

// The rows of one run's entries, in run order. An entry of the stop that a row already has at the
// sequence before merges into that row (the first such row); an entry of the stop that the entry
// before it named, not merged, is dropped; any other entry makes a row.
std::vector<PlannedStop> planStopRows(const std::vector<StopEntry>& entries, bool pickupRun) {
    std::vector<PlannedStop> rows;
    QHash<std::pair<qint64, qint64>, size_t> firstRow;  // (stop, sequence) -> row
    qint64 previousStop = 0;
    for (const StopEntry& e : entries) {
        // With entries of stop 5 at sequences 1, 2 and 3, the first makes a row under (5, 1) and
        // the second finds that key and merges. The third looks for (5, 2), which a merge does not
        // add, and is dropped because the entry before it was also stop 5.
        const auto before = firstRow.constFind({e.stop, e.seq - 1});
        if (before != firstRow.cend()) {
            PlannedStop& row = rows[*before];
            // Only the action changes. The row keeps the entry, sequence, student count and load
            // time of the entry that made it.
            row.action = mergedAction(row.action, e.category);
        } else if (e.stop != previousStop) {
            firstRow.insert({e.stop, e.seq}, rows.size());
            rows.push_back({e.entry, e.stop, e.seq, stopAction(e.stopType, pickupRun, e.category)});
        }
        // Set for merged and dropped entries too. Stop 5 at sequence 1, stop 6 at 2 and stop 5 at
        // 3 give three rows, since the last entry follows a different stop.
        previousStop = e.stop;
    }
    return rows;
}

QString traceFile(const AppContext& ctx) {
    // No separator is added, so progPath has to end with one for the file to land in that folder.
    return ctx.paths.progPath.trimmed() + QStringLiteral("log.txt");
}

}  // namespace

// At a school the run's direction alone decides: a pick-up run unloads there, the other direction
// picks up. At regular and garage stops only the category counts, so category 1 gives "UnLoad" on
// a pick-up run as well.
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
        // An unknown category gives an empty action, which PrepStops writes as NULL.
        default:
            return {};
    }
}

// Only an opposite pair combines: "Pickup" with a later category 3 becomes "Pickup and UnLoad". A
// text that is already combined, or empty, matches neither test and stays. The comparison is
// case-sensitive, so the texts must be spelled as stopAction spells them.
QString mergedAction(const QString& existing, qint64 laterCategory) {
    if ((laterCategory == 1 || laterCategory == 3) && existing == QLatin1String("Pickup"))
        return QStringLiteral("Pickup and UnLoad");
    if ((laterCategory == 0 || laterCategory == 2) && existing == QLatin1String("UnLoad"))
        return QStringLiteral("Pickup and Unload");
    return existing;
}

// Works in the order clear, read, plan, insert, trace. An error from the reading or the insert
// goes to the caller, and the log then holds only the opening line for this run.
void PrepStops(AppContext& ctx, const PrepStopsArgs& args, StatusWindow* status) {
    const QString log = traceFile(ctx);
    AppendToTextFile(log, QStringLiteral("In Prepstops - about to start "));
    if (status && args.mode != StatusMode::None) {
        status->setStatusText(QStringLiteral("Selecting Stops Assigned to Run..."), SelectingColour);
        // Inside a loop over runs the bars are not reset here, as the caller drives the overall
        // one.
        if (args.mode == StatusMode::SingleRun) {
            status->setOverallProgress(0);
            status->setStepProgress(0);
        }
    }
    const QString routing = routingSchema(ctx);
    db::Connection& work = ctx.connection(Database::Work);
    // Clearing comes before the run is read, so a run without stops still leaves the table empty.
    // Without clearFirst the rows are added to those of earlier runs.
    if (args.clearFirst)
        work.execute("DELETE FROM TEMP_RUNSTOPS");

    const QString runCode = args.runCode.trimmed();
    // The entries are read once: their stops and sequences decide the rows, and the rows' trace is
    // written from them; the rows themselves are copied by one statement.
    struct Traced {
        // Filled by position below; a new field needs its value at the same place in that list.
        QString stopId, rideKind, addr1, city, state, run, time, stopType, school, schoolName, description;
        double loadTime = 0;
        qint64 students = 0;
    };
    std::vector<StopEntry> entries;
    std::vector<Traced> traced;
    QString empNum, aidEmpNum;
    struct Columns {
        int entry, stop, stopId, rideKind, addr1, city, state, run, seq, time, stopType, school, schoolName,
            description, empNum, aidEmpNum, students, loadTime, category;
    };
    std::optional<Columns> at;
    qint64 count = 0;
    ctx.connection(Database::Zivavid).forEach(db::Sql(StopQuery, {runCode}), [&](const db::Row& row) {
        // Column positions are looked up by name at the first row and reused for the others, which
        // spares 19 lookups a row. An empty result never gets here.
        if (!at)
            at = Columns{row.requireIndex("ENTRY"),        row.requireIndex("INT_STOPID"),
                         row.requireIndex("STOPID"),       row.requireIndex("RIDEKIND"),
                         row.requireIndex("ADDR1"),        row.requireIndex("CITY"),
                         row.requireIndex("STATE"),        row.requireIndex("RUN"),
                         row.requireIndex("RUNSEQ"),       row.requireIndex("TIME_AT_STOP"),
                         row.requireIndex("STOPTYPE"),     row.requireIndex("SCHOOL"),
                         row.requireIndex("SCHOOLNAME"),   row.requireIndex("DESCRIPTION"),
                         row.requireIndex("EMPNUM"),       row.requireIndex("AID_EMPNUM"),
                         row.requireIndex("NUM_STUDENTS"), row.requireIndex("LOAD_TIME"),
                         row.requireIndex("CATEGORY")};
        ++count;
        // `stopCount` is an estimate from the caller. With 8 expected, the second entry sets 25
        // percent and the eighth 100; a ninth leaves the bar alone, so it does not pass 100. Zero
        // turns the step bar off and avoids a division by zero.
        if (status && args.mode != StatusMode::None && args.stopCount > 0 && args.stopCount >= count)
            status->setStepProgress(static_cast<double>(count) / static_cast<double>(args.stopCount) * 100.0);
        // `entries` and `traced` grow together, so one index serves both.
        entries.push_back({row.integerAt(at->entry), row.integerAt(at->stop), row.integerAt(at->seq),
                           row.integerAt(at->category), row.textAt(at->stopType)});
        traced.push_back({row.textAt(at->stopId), row.textAt(at->rideKind), row.textAt(at->addr1),
                          NoNullString(row.at(at->city)), NoNullString(row.at(at->state)),
                          NoNullString(row.at(at->run)), NoNullTime(row.at(at->time)),
                          row.textAt(at->stopType), NoNullString(row.at(at->school)),
                          NoNullString(row.at(at->schoolName)), NoNullString(row.at(at->description)),
                          NoNullNumber(row.at(at->loadTime)), NoNullInteger(row.at(at->students))});
        // The employee numbers belong to the run's route and not to the stop, so the first entry
        // speaks for all.
        if (entries.size() == 1) {
            empNum = NoNullString(row.at(at->empNum));
            aidEmpNum = NoNullString(row.at(at->aidEmpNum));
        }
    });

    const std::vector<PlannedStop> rows = planStopRows(entries, args.pickupRun);
    if (rows.empty()) {
        // The half-way mark is set even when there is nothing to write, because the student step
        // that follows starts from it.
        if (status && args.mode == StatusMode::SingleRun && !args.stopsOnly)
            status->setOverallProgress(50);
        return;
    }
    // A planned row knows its entry's ID, while `traced` is reached by position; this index leads
    // from one to the other without a search per row.
    QHash<qint64, size_t> entryIndex;
    entryIndex.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        entryIndex.insert(entries[i].entry, i);

    // The description under the run's label, as the trace has always read.
    const QString runDescription = lookups::GetRun(ctx, runCode);
    const QString driver = employeeName(ctx, empNum);
    const QString aide = employeeName(ctx, aidEmpNum);
    // One element is, for example, [41,3,"Pickup",2,0.5]: entry 41 at sequence 3 with 2 students
    // and a load time of 0.5. insertStopsSql picks the parts out by these positions.
    QString plan = QStringLiteral("[");
    QString trace;  // written once, after the rows, so that a long run does not reopen the file per line
    auto line = [&trace](QLatin1StringView label, const QString& value) {
        if (!trace.isEmpty())
            trace += QLatin1Char('\n');
        trace += QLatin1String("In Prepstops - writing rsStops!");
        trace += label;
        trace += value;
    };
    // The trace follows the planned rows, so entries that were merged or dropped have no lines of
    // their own.
    for (const PlannedStop& row : rows) {
        const Traced& t = traced[entryIndex.value(row.entry)];
        if (plan.size() > 1)
            plan += QLatin1Char(',');
        // The action goes between quotes without escaping, which holds as long as stopAction and
        // mergedAction return plain literals. An empty action becomes JSON null, which
        // json_extract turns into SQL NULL.
        plan += QStringLiteral("[%1,%2,%3,%4,%5]")
                    .arg(row.entry)
                    .arg(row.seq)
                    .arg(row.action.isEmpty() ? QStringLiteral("null") : u'"' + row.action + u'"')
                    .arg(t.students)
                    .arg(jsonNumber(t.loadTime));
        line(QLatin1String("Int_STOPID: "), QString::number(row.stop));
        line(QLatin1String("StopID: "), t.stopId);
        line(QLatin1String("Ridekind: "), t.rideKind);
        if (!trace.isEmpty())
            trace += QLatin1Char('\n');
        trace += QStringLiteral("In Prepstops - Length of rsStops!Ridekind: %1").arg(t.rideKind.size());
        trace += QLatin1String("\nIn Prepstops - Finished writing rsStops!Ridekind: ") + t.rideKind;
        line(QLatin1String("StopAdd: "), t.addr1);
        line(QLatin1String("city: "), t.city);
        line(QLatin1String("state: "), t.state);
        line(QLatin1String("Run: "), t.run);
        line(QLatin1String("RunSeq: "), QString::number(row.seq));
        line(QLatin1String("Run: "), runDescription);
        line(QLatin1String("Time_At_Stop: "), t.time);
        line(QLatin1String("Stoptype: "), t.stopType);
        line(QLatin1String("School: "), t.school);
        line(QLatin1String("SchoolName: "), t.schoolName);
        line(QLatin1String("Description: "), t.description);
        line(QLatin1String("Pickup: "), QString());
        line(QLatin1String("Unload: "), QString());
        line(QLatin1String("TransferOn: "), QString());
        line(QLatin1String("Action: "), QString());
    }
    plan += QLatin1Char(']');

    db::Transaction transaction(work);
    // The values bind in the order of ?1, ?2 and ?3: the plan, the driver, the aide.
    work.execute(db::Sql(insertStopsSql(routing), {plan, driver, aide}));
    transaction.commit();
    // Written after the commit, so the trace tells only of rows that are in the table.
    AppendToTextFile(log, trace);
    // Stops are the first half of a single run's job and students the second. With stopsOnly, or
    // inside a loop, the overall bar is left to the caller.
    if (status && args.mode == StatusMode::SingleRun && !args.stopsOnly)
        status->setOverallProgress(50);
}

}  // namespace zv::reports
