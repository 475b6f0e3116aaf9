// The validation stage (Legaudit): traced stops, their times, the district's checks and their displays.
#include "foundation/context.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "runs/rules/stop_times.h"
#include "runs/rules/work_files.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/map_requests.h"
#include "runwork/pipeline/stages.h"
#include "runwork/pipeline/work_tables.h"

namespace zv::runwork {

namespace {

using runs::RunCheck;

// The district's side of the checks: which are switched on, and the ride time limit that goes both
// into the facts of the checks and, as text, to the map script. Filled once per stage run by
// readDistrict.
struct District {
    runs::CheckSwitches switches;
    double maxRideTime = 0.0;
};

// DISTRICT's switches; an empty value, or no row at all, reads as 0 or False.
District readDistrict(db::Connection& routing) {
    District d;
    // Without a row the defaults stay: maxRideTime remains 0.0 and the stage goes on, so a missing
    // district is not an error here.
    if (const std::optional<db::Row> row = routing.firstRow("SELECT * FROM DISTRICT LIMIT 1")) {
        d.switches.passengers = row->flag(QStringLiteral("CHECKRUNNUMPASS"));
        d.switches.rideTime = row->flag(QStringLiteral("CHECKRUNRIDETIME"));
        d.switches.lateBell = row->flag(QStringLiteral("CHECKRUNLATEBELL"));
        d.switches.earlyBell = row->flag(QStringLiteral("CHECKRUNEARLYBELL"));
        d.switches.specialNeeds = row->flag(QStringLiteral("CHECKRUNSPECIAL"));
        d.switches.rightSide = row->flag(QStringLiteral("CHECKRUNRIGHT"));
        d.maxRideTime = row->real(QStringLiteral("MAXRIDETIME"));
    }
    return d;
}

// What one check needs for its log lines and its map display. The members point at string
// literals, which live as long as the program, so the struct can be copied and returned freely.
struct CheckDisplay {
    const char* procedure;
    const char* section;  // the CheckTimes_Click line before the check
    const char* script;
    const char* layer;
    const char* legend;
};

// Maps a check to its fixed texts. The switch has no default, so a compiler that warns on
// unhandled enum values points here when a RunCheck is added. Without a case of its own, a new
// check would get the right-side texts at the end.
CheckDisplay displayOf(RunCheck check) {
    switch (check) {
        case RunCheck::Passengers:
            return {"Check_NumPassengers",
                    "the Check Passengers flag was true so about to start section to check # of passengers",
                    "Error_NumPassengers", "Stops - Too Many Passengers", "manyerr.avl"};
        case RunCheck::RideTime:
            return {"Check_Run_RideTime",
                    "the Check Ride Time flag was true so about to start section to check # of Ride Time",
                    "Error_RunTooLong", "Stops - Too Long Ride Time", "longerr.avl"};
        case RunCheck::LateBell:
            return {
                "Check_Run_LateBellTime",
                "the Check Late for Bell Time flag was true so about to start section to check Late for Bell "
                "Time",
                "Error_RunLateBellTime", "Stops - Too Late for Bell Time", "bellerror.avl"};
        case RunCheck::EarlyBell:
            return {"Check_Run_EarlyBellTime",
                    "the Check Leaving School Early flag was true so about to start section to check Leaving "
                    "School Early",
                    "Error_RunEarlyBellTime", "Stops - Too Early for Bell Time", "bellerror.avl"};
        case RunCheck::SpecialNeeds:
            return {"Check_Careflag",
                    "the Check Special Needs flag was true so about to start section to check Special Needs",
                    "Error_Careflag", "Stops - Special Needs Error", "handierr.avl"};
        // Both cases leave the switch for the return at the end, so ConflictingTime would share
        // the right-side texts. The stage's loop never asks for it.
        case RunCheck::RightSide:
        case RunCheck::ConflictingTime:
            break;
    }
    return {"Check_RightSide",
            "the Check Right Side flag was true so about to start section to check Right Side",
            "Error_RightSide", "Stops - Right Side Error", "righterr.avl"};
}

// The district's switch by itself, without regard to the kind of run. pipelineSelection also takes
// the pickup flag, so a check can be switched on here and still not be selected. ConflictingTime
// has no switch and gives false.
bool switchedOn(RunCheck check, const runs::CheckSwitches& s) {
    switch (check) {
        case RunCheck::Passengers:
            return s.passengers;
        case RunCheck::RideTime:
            return s.rideTime;
        case RunCheck::LateBell:
            return s.lateBell;
        case RunCheck::EarlyBell:
            return s.earlyBell;
        case RunCheck::SpecialNeeds:
            return s.specialNeeds;
        case RunCheck::RightSide:
            return s.rightSide;
        case RunCheck::ConflictingTime:
            break;
    }
    return false;
}

// Whether a stop row takes part in a check, for its per-stop log line.
bool consideredBy(RunCheck check, const runs::CheckStop& stop) {
    // Trimmed and upper-cased, so " Regular" and "REGULAR" count as the same type. The bell checks
    // take every type but DIRECTIONAL, the others REGULAR alone: a stop of some third type gets a
    // log line for the bell checks and none for the passenger check. The result does not filter
    // what runCheck sees, but it does decide whether the stage sets pipelineRunId from the row.
    const QString type = stop.stopType.trimmed().toUpper();
    if (check == RunCheck::LateBell || check == RunCheck::EarlyBell) {
        return type != QStringLiteral("DIRECTIONAL");
    }
    if (check == RunCheck::RightSide) {
        return type == QStringLiteral("REGULAR") &&
               stop.pickupSide.trimmed().compare(QStringLiteral("left"), Qt::CaseInsensitive) == 0;
    }
    return type == QStringLiteral("REGULAR");
}

// Builds the input of the checks, one CheckStop per traced row and in the same order. That match
// is a rule: a check report names stops by index, and storeCheck uses the index on the rows and
// their rowids. Leaving out or sorting a row here would put warnings and error marks on the wrong
// stops.
std::vector<runs::CheckStop> checkStops(db::Connection& routing, const std::vector<TracedStop>& rows) {
    std::vector<runs::CheckStop> stops;
    stops.reserve(rows.size());
    for (const TracedStop& row : rows) {
        runs::CheckStop stop;
        stop.stopId = row.stopId;
        stop.intStopId = row.intStopId;
        stop.stopType = row.stopType;
        stop.numStudents = row.numStudents;
        stop.loadMinutes = row.loadTime;
        // A row without a cumulative time enters the checks as 0.0, while a missing arrival time
        // stays missing.
        stop.cumTime = row.cumTime.value_or(0.0);
        stop.arrival = row.timeAtStop;
        stop.pickupSide = row.pickupSide.value_or(QString());
        // Directional rows get no database lookups, so they keep an empty list of needs and the
        // default of rightSideOnly.
        if (!row.directional) {
            const QVariant right =
                routing.scalar({"SELECT RIGHTSIDE FROM STOP WHERE INT_STOPID = ?", {row.intStopId}});
            // No STOP row and a null RIGHTSIDE are treated alike: the default of rightSideOnly
            // stays.
            if (right.isValid() && !right.isNull()) {
                stop.rightSideOnly = right.toInt() != 0;
            }
            // Gives one entry per special-needs code with the number of joined rows behind it. A
            // student with two codes counts under both: two students with code A, one of whom also
            // has B, give A = 2 and B = 1. The ride kind is trimmed on both sides, since SQL trims
            // just the column and a padded parameter would match nothing.
            routing.forEach({"SELECT c.CAREFLAG_CODE AS CODE, COUNT(*) AS N FROM STU_ADDR_RIDEKIND t "
                             "JOIN STUDENT s ON s.INT_STUID = t.INT_STUID "
                             "JOIN STU_CAREFLAG c ON c.INT_STUID = t.INT_STUID "
                             "WHERE t.INT_STOPID = ? AND TRIM(t.RIDEKIND) = ? COLLATE NOCASE "
                             "GROUP BY c.CAREFLAG_CODE ORDER BY c.CAREFLAG_CODE",
                             {row.intStopId, row.rideKind.trimmed()}},
                            [&](const db::Row& r) {
                                stop.needs.push_back({r.text(QStringLiteral("CODE")),
                                                      static_cast<int>(r.integer(QStringLiteral("N")))});
                            });
        }
        stops.push_back(std::move(stop));
    }
    return stops;
}

// The special-needs codes listed for a vehicle type, in the order they were stored. A type without
// rows gives an empty list.
std::vector<runs::VehicleNeed> vehicleNeeds(db::Connection& routing, const QString& fleetKind) {
    std::vector<runs::VehicleNeed> needs;
    routing.forEach({"SELECT CAREFLAG_CODE, CAPACITY FROM FLEETKIND_CAREFLAG WHERE TRIM(FLEETKIND) = ? "
                     "COLLATE NOCASE ORDER BY rowid",
                     {fleetKind.trimmed()}},
                    [&](const db::Row& r) {
                        // A null CAPACITY stays nullopt, so the checks can tell "no figure given"
                        // from a capacity of 0.
                        runs::VehicleNeed need{r.text(QStringLiteral("CAREFLAG_CODE")), std::nullopt};
                        if (!r.isNull(QStringLiteral("CAPACITY"))) {
                            need.capacity = r.real(QStringLiteral("CAPACITY"));
                        }
                        needs.push_back(need);
                    });
    return needs;
}

// The saved rows of the run, whose locked times the trace keeps.
std::vector<SavedStopTime> savedStopTimes(db::Connection& routing, const QString& runId) {
    std::vector<SavedStopTime> saved;
    routing.forEach({"SELECT INT_STOPID, RIDEKIND, UPDATE_TIME, TIME_AT_STOP FROM STOP_RIDEKIND "
                     "WHERE TRIM(RUN) = ? COLLATE NOCASE ORDER BY RUNSEQ, ID",
                     {runId.trimmed()}},
                    [&](const db::Row& r) {
                        SavedStopTime s;
                        s.intStopId = static_cast<int>(r.integer(QStringLiteral("INT_STOPID")));
                        s.rideKind = r.text(QStringLiteral("RIDEKIND"));
                        s.updateTime = r.flag(QStringLiteral("UPDATE_TIME"));
                        // The time is kept when the text parses and the value is not one
                        // db::isNone counts as absent. Otherwise timeAtStop stays unset, while the
                        // row and its updateTime flag are still passed on. A stored 07:30:00
                        // becomes 27000 seconds.
                        if (const auto t = text::parseTime(r.text(QStringLiteral("TIME_AT_STOP")));
                            t && !db::isNone(r.value(QStringLiteral("TIME_AT_STOP")))) {
                            s.timeAtStop = runs::secondsOfDay(*t);
                        }
                        saved.push_back(s);
                    });
    return saved;
}

// Finds the run to validate. In one program it is the run the parse stage left in the state. In
// the stand-alone program it comes from the first line of Validate.txt, and validateFlag is set on
// the way, so this must run before the stage reads that flag.
QString runIdOfStage(AppContext& ctx, PipelineState& state) {
    if (state.mode == RunMode::Together) {
        return state.tracedRunId;
    }
    const std::optional<QStringList> lines =
        readProgramFile(ctx.paths.progPath, QStringLiteral("Validate.txt"));
    // A missing or empty file gives an empty line, which has no comma and so ends in the same
    // error as a garbled one.
    const QString line = lines ? lines->value(0) : QString();
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    // The first comma splits the line: "12A,YES" gives run "12A" and flag "YES". Without a comma,
    // left(-1) returns the whole line, so the comma is tested along with the run ID. The ID
    // becomes part of a file name in readStops, hence the isSafeWorkFileRunId check before it is
    // returned.
    const QString runId = line.left(comma);
    if (comma < 0 || !runs::isSafeWorkFileRunId(runId)) {
        throw Error(ErrGarbledWorkFile, QStringLiteral("Validate.txt does not name a run: \"%1\"").arg(line));
    }
    state.validateFlag = line.mid(comma + 1);
    return runId;
}

// The hand-off row may still be on its way: at most ten more looks, 1 second apart.
HandOff waitForHandOff(db::Connection& work, const QString& runId, const PipelineLog& log) {
    // The loop has no end condition of its own: it leaves by the return or by the throw. The limit
    // is tested after a failed look and before the sleep, so there are MaxLooks + 1 looks with
    // MaxLooks pauses between them, and no pause after the last look.
    for (int looks = 0;; ++looks) {
        log.write(QStringLiteral("About to read StartEnd."));
        if (std::optional<HandOff> handOff = readHandOff(work, runId)) {
            return *handOff;
        }
        if (looks == MaxLooks) {
            throw RunNotSaved(
                {QStringLiteral("Sorry,  there seems to be a problem finding information needed for the "
                                "Validate Run portion of this process.  Specifically, the hand-off "
                                "row of run %1 could not be found.  Please contact Halvex Quenlid, Inc.")
                     .arg(runId.trimmed()),
                 QStringLiteral("Validate Run - Can't Find Info"), sys::Buttons::Ok, sys::Icon::Information});
        }
        sys::clock().sleepMs(1000);
    }
}

// Reads and parses the stop list of the run, for example "12Astops.txt" for run "12A ". A missing
// file throws at once; the stage waits for a list that is too short, not for one that is absent.
std::vector<StopListEntry> readStops(const QString& progPath, const QString& runId, const PipelineLog& log) {
    log.write(QStringLiteral("In Getstops About to read stopstxt."));
    const QString name = runId.trimmed() + QStringLiteral("stops.txt");
    const std::optional<QStringList> lines = readProgramFile(progPath, name);
    if (!lines) {
        throw Error(ErrFileNotFound, QStringLiteral("File not found: %1").arg(name));
    }
    std::vector<StopListEntry> stops = parseStopList(*lines);
    log.write(QStringLiteral("GetStops done and here is the value: %1").arg(stops.size()));
    return stops;
}

// Shows one check's stops on the map: opens the map, runs the check's script, adds the layer and
// moves it in the table of contents. The layer's query selects rows by HasError, so this must be
// called after storeCheck has marked the stops of this check and before the next check marks its
// own.
void display(const AppContext& ctx, RunCheck check, const QList<QString>& scriptArgs, const PipelineLog& log,
             MapRequests& map) {
    const CheckDisplay d = displayOf(check);
    using maplink::MapArgument;
    const QString prog = ctx.paths.progPath.trimmed();
    std::vector<MapArgument> args;
    for (const QString& a : scriptArgs) {
        args.push_back(MapArgument::ofText(a));
    }
    const std::vector<maplink::MapRequest> requests = {
        {QStringLiteral("ShowMap"), {MapArgument::ofText(QString())}, false},
        {QString::fromLatin1(d.script), args, false},
        {QStringLiteral("Show.ShowPoints"),
         {MapArgument::ofText(QString::fromLatin1(d.layer)), MapArgument::ofFlag(true),
          MapArgument::ofText(prog + QLatin1Char('\\') + QString::fromLatin1(d.legend)),
          MapArgument::ofText(QStringLiteral(
              "Select TEMP_STOP_RIDEKIND.* from TEMP_STOP_RIDEKIND where TEMP_STOP_RIDEKIND.HasError=True")),
          MapArgument::ofText(QStringLiteral("MS Access Zivavid - Working")),
          MapArgument::ofText(QStringLiteral("DATABASE='") + prog + QStringLiteral("RouteWrk.mdb'")),
          MapArgument::ofFlag(false)},
         false},
        {QStringLiteral("ShuffleTOC"), {MapArgument::ofText(QString::fromLatin1(d.layer))}, false},
    };
    // The requests go out in order and the first failure drops the rest, since the later ones
    // build on the layer. Only zv::Error is caught, so an exception of another type would still
    // end the stage.
    try {
        for (const maplink::MapRequest& request : requests) {
            map.send(request, -1);
        }
    } catch (const Error& e) {
        // The warnings are stored all the same; only their display is lost.
        log.write(QStringLiteral("In Validate Run - CheckTimes_Click the map did not show %1: %2  %3")
                      .arg(QString::fromLatin1(d.layer))
                      .arg(e.number())
                      .arg(e.description()));
    }
}

}  // namespace

// Runs in a fixed order: find the run, wait for its hand-off row, stop list and directions, store
// the traced stops, calculate times, then check. From the store onwards `rows`, `rowIds` and later
// `checked` run in parallel, index by index, so none of them may be sorted, filtered or extended
// on its own.
void validationStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, MapRequests& map) {
    // The caller must have set both connections. This stage reads from the routing database and
    // writes its results to the work database.
    db::Connection& work = *ctx.work;
    db::Connection& routing = *ctx.zivavid;
    const QString& prog = ctx.paths.progPath;

    // BuildTable_Click and ApplyArcRun: the traced stops.
    log.write(QStringLiteral(
        "In Validate Run - BuildTable about to read warnings settings in Zivavid Options Table"));
    log.write(QStringLiteral("In Validate Run - ApplyArcRun about to start function"));
    const QString runId = runIdOfStage(ctx, state);
    // Set before the first wait, so the state already names the run if a later step throws.
    state.workFileRunId = runId;
    const HandOff handOff = waitForHandOff(work, runId, log);

    log.write(QStringLiteral("About to GetStops."));
    std::vector<StopListEntry> stops = readStops(prog, runId, log);
    // The stand-alone program has no count from a parse stage. With 0 the loop below never waits,
    // because a count of stops cannot be less than 0.
    if (state.mode == RunMode::Seperate) {
        state.theStopCount = 0;
    }
    // In one program the parse stage has counted the stops, and the file may still be shorter.
    // With 14 counted and 13 in the list, the list is read again after each second until it has
    // 14, or until MaxLooks repeats have failed. A longer list passes.
    for (int looks = 0; regularStopCount(stops) < state.theStopCount; ++looks) {
        if (looks == MaxLooks) {
            throw Error(ErrGarbledWorkFile,
                        QStringLiteral("The stop list of run %1 holds %2 stops; the directions name %3.")
                            .arg(runId.trimmed())
                            .arg(regularStopCount(stops))
                            .arg(state.theStopCount));
        }
        sys::clock().sleepMs(1000);
        stops = readStops(prog, runId, log);
    }

    // Each call reads TempRunDir anew but uses the stop list already in memory, so repeating it
    // picks up directions that arrived late and not changes to the stop file. Its log lines are
    // written again on each attempt.
    auto trace = [&] {
        TracedStops built = buildTracedStops(runId, stops, readDirectionLines(work));
        for (const QString& line : built.log) {
            log.write(line);
        }
        return built;
    };
    TracedStops traced = trace();
    for (int looks = 0; traced.missingDirections; ++looks) {
        if (looks == MaxLooks) {
            throw RunNotSaved({missingDirectionsMessage(*traced.missingDirections),
                               QStringLiteral("Validate Run - Can't Find Info"), sys::Buttons::Ok,
                               sys::Icon::Information});
        }
        sys::clock().sleepMs(1000);
        traced = trace();
    }
    // In one program the parse stage has seen the directional stops too, which the work table merges away.
    if (state.reportStops) {
        requireStopsOfReport(stops, *state.reportStops);
    }
    // A reference into `traced`, taken after the last retrace, since assigning a new result to
    // `traced` would replace the rows.
    std::vector<TracedStop>& rows = traced.rows;
    // Must come before the rows are written and the times calculated, so that both steps start
    // from the saved times.
    keepSavedStopTimes(rows, savedStopTimes(routing, runId));
    const std::vector<qint64> rowIds = writeTracedStops(work, rows, log);

    // CheckTimes_Click: times, then the checks the district has switched on.
    const District district = readDistrict(routing);
    log.write(QStringLiteral(
        "In Validate Run - CheckTimes_Click about to read warnings settings in Zivavid Options Table"));
    log.write(QStringLiteral("In Validate Run - CheckTimes_Click about to call Clear_Warnings SubZivavid"));
    log.write(QStringLiteral("In Validate Run - Clear_Warnings about to start function"));
    // storeCheck only adds warnings, so the table is emptied once here, before the first check.
    // Emptying it inside the loop would lose the warnings of the earlier checks.
    clearWarnings(work);
    log.write(
        QStringLiteral("In Validate Run - CheckTimes_Click about to run the function Calc_Times to "
                       "recalulate the stop times."));
    // Without a calculation time, or when calcTimes gives no result, the rows keep the times they
    // had after the trace, and the checks still run. New times go to the rows in memory and to the
    // table, because the checks read the former and the map the latter.
    if (handOff.calcTime) {
        if (const std::optional<runs::StopTimes> times = runs::calcTimes(
                timedStops(rows), runs::timeModeFromText(handOff.startOrEnd), *handOff.calcTime)) {
            applyStopTimes(rows, *times);
            writeStopTimes(work, rowIds, rows);
        }
    }

    runs::RunFacts facts;
    facts.vehicleType = handOff.fleetKind;
    facts.capacity = handOff.vehCapacity;
    facts.vehicleNeeds = vehicleNeeds(routing, handOff.fleetKind);
    facts.pickup = handOff.pickup;
    facts.bellTime = handOff.bellTime;
    facts.maxRideTime = district.maxRideTime;
    facts.sideRule = runs::SideRule::ServedFromLeft;
    // Copied from the rows after the times were applied. Built earlier, the arrival times would be
    // the old ones and the bell checks would judge those.
    const std::vector<runs::CheckStop> checked = checkStops(routing, rows);
    const std::vector<RunCheck> selected = runs::pipelineSelection(district.switches, handOff.pickup);
    // Takes the stand-alone mode and the exact word, after trimming: "12A, YES" in Validate.txt
    // shows the stops, "12A,yes" does not. When false, the checks and their stored warnings are
    // the same.
    const bool showOnMap =
        state.mode == RunMode::Seperate && state.validateFlag.trimmed() == QStringLiteral("YES");

    double rideTimeResult = 0.0;
    // This list sets the order of the checks; `selected` is searched for membership alone, so its
    // own order has no effect.
    for (RunCheck check : {RunCheck::Passengers, RunCheck::RideTime, RunCheck::LateBell, RunCheck::EarlyBell,
                           RunCheck::SpecialNeeds, RunCheck::RightSide}) {
        const CheckDisplay d = displayOf(check);
        const bool runs = std::find(selected.begin(), selected.end(), check) != selected.end();
        // The late-bell line is written whenever its switch is on, whatever the run's kind.
        if (runs || (check == RunCheck::LateBell && switchedOn(check, district.switches))) {
            log.write(QStringLiteral("In Validate Run - CheckTimes_Click ") + QString::fromLatin1(d.section));
        }
        if (!runs) {
            continue;
        }
        const QString name = QString::fromLatin1(d.procedure);
        log.write(QStringLiteral("In Validate Run - %1 about to start function").arg(name));
        if (check == RunCheck::SpecialNeeds) {
            log.write(QStringLiteral(
                          "In Validate Run - Check_Careflag Building Special Needs Table for Vehicle Type:") +
                      handOff.fleetKind);
        }
        // Writes log lines and sets pipelineRunId; the check itself gets the full list below.
        for (std::size_t i = 0; i < checked.size(); ++i) {
            if (consideredBy(check, checked[i])) {
                state.pipelineRunId = rows[i].run;
                log.write(QStringLiteral("In Validate Run - %1 processing stop:%2  run: %3")
                              .arg(name, rows[i].stopId, rows[i].run));
            }
        }
        const runs::CheckReport report = runs::runCheck(check, checked, facts);
        // Stored whether or not anything was found, because storing also clears the HASERROR marks
        // of the check before.
        storeCheck(work, rowIds, rows, report, sys::now());

        QStringList args;
        bool shown = report.found();
        if (check == RunCheck::RideTime) {
            rideTimeResult = runs::firstWarnedRideTime(report, checked);
            // The ride time script takes a time, so this display depends on a positive first
            // warned ride time and not on found().
            shown = rideTimeResult > 0;
            args = {text::singleText(rideTimeResult).trimmed(),
                    text::singleText(district.maxRideTime).trimmed()};
        } else if (check == RunCheck::RightSide) {
            args = {text::singleText(rideTimeResult).trimmed(),
                    text::singleText(district.maxRideTime).trimmed()};
        } else {
            args = {report.joined().trimmed()};
        }
        if (shown && showOnMap) {
            display(ctx, check, args, log, map);
        }
    }

    // Last on purpose: if any step above throws, this call does not write valdone.txt.
    writeValDone(prog);
}

}  // namespace zv::runwork
