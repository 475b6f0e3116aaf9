/*
 * Reads a run from Runs.txt, selects its stops, traces them over the streets and hands the
 * resulting files to Legmill. The outcome travels in an OpenRun: `files` is set when the run can
 * be saved, and `problem` says why when it cannot. answerSolveRun traces, saves and then shows the
 * run in one go, while answerStartRun replies first and shows a run still to be saved or
 * cancelled. saveTracedRun and cancelTracedRun both set `finished`, which keeps a later cancel
 * from writing a second outcome.
 */
#include "mapdesk/requests/run_trace_request.h"

#include "mapdesk/requests/data_source.h"
#include "mapdesk/requests/exchange_files.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/handed_lock.h"
#include "platform/system/seams.h"

#include <QTimer>

#include <unistd.h>

namespace zv::mapdesk {

namespace {

const QString NotSaved = QStringLiteral("Run Not Saved.");

// A column the selection lacks becomes an empty text or an invalid value instead of an error; the
// stop list later writes such a number as "0".
RunStop runStopOfRow(const db::Row& row) {
    RunStop stop;
    auto text = [&](const char* column) {
        return row.has(QString::fromLatin1(column)) ? row.text(QString::fromLatin1(column)) : QString();
    };
    auto value = [&](const char* column) {
        return row.has(QString::fromLatin1(column)) ? row.value(QString::fromLatin1(column)) : QVariant();
    };
    stop.stopId = text("STOPID");
    stop.stopType = text("STOPTYPE");
    stop.address = text("ADDR1");
    stop.rideKind = text("RIDEKIND");
    stop.place = rowPlace(row);
    stop.numStudents = value("NUM_STUDENTS");
    stop.loadTime = value("LOAD_TIME");
    stop.intStopId = value("INT_STOPID");
    return stop;
}

void writeNotSaved(const QString& folder) {
    writeExchangeLines(exchangeFile(folder, QStringLiteral("RunDone.txt")), {NotSaved});
}

}  // namespace

RunRecord readRunRecord(const QString& folder) {
    const QString path = exchangeFile(folder, QStringLiteral("Runs.txt"));
    const std::optional<QByteArray> content = sys::readFile(path);
    if (!content) {
        throw Error(ErrFileNotFound, QStringLiteral("File not found: %1").arg(path));
    }
    // Trimming also drops the carriage return of a Windows line end. With no line worth keeping,
    // `last` stays empty, splits into one empty field and fails the size test below.
    QString last;
    for (const QString& line : QString::fromUtf8(*content).split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            last = line.trimmed();
        }
    }
    QStringList fields = last.split(u'|');
    if (fields.size() < 8) {
        throw Error(ErrBadFileName, QStringLiteral("Runs.txt holds no run record"));
    }
    // A "|" inside the SQL would split it: the SQL is everything between the first field and the last six.
    RunRecord record;
    // The SQL has no fixed width, so the other fields are counted from the ends. In
    // "R1|a|b|P|x|y|C|S|D" there are nine fields: D is the database, S the data source, C the
    // capacity and P the program folder, x and y are passed over, and mid(1, 2) rejoins the SQL as
    // "a|b".
    record.runId = fields.front().trimmed();
    record.database = fields.back().trimmed();
    record.dataSource = fields[fields.size() - 2].trimmed();
    record.capacity = fields[fields.size() - 3].trimmed();
    record.programFolder = fields[fields.size() - 6].trimmed();
    record.sql = fields.mid(1, fields.size() - 7).join(u'|');
    return record;
}

TracedRun traceRunStops(const geo::StreetNetwork& network, const geo::ClosedStreets& closed,
                        const db::Rows& rows, geo::PathCost cost, const QString& runId) {
    // The stops are filled in before any check, so a run that fails still carries them for
    // display.
    TracedRun run;
    for (const db::Row& row : rows) {
        run.stops.push_back(runStopOfRow(row));
    }
    if (run.stops.empty()) {
        run.problem = QStringLiteral("Run %1 has no stops").arg(runId);
        return run;
    }
    // One point per stop, in the same order, so an index into the trace's stops is also an index
    // into run.stops.
    std::vector<geo::Point> points;
    for (const RunStop& stop : run.stops) {
        if (!stop.place) {
            run.problem = QStringLiteral("Stop %1 of run %2 has no position").arg(stop.numberText(), runId);
            return run;
        }
        points.push_back(*stop.place);
    }
    run.trace = geo::traceRoute(network, points, cost, closed, StopSnapLimitFeet);
    if (!run.trace.found) {
        // Looks for the most telling cause first: a stop that found no street, then a leg without
        // a path, then the general message. Leg k joins stops k and k + 1.
        for (std::size_t i = 0; i < run.trace.stops.size(); ++i) {
            if (!run.trace.stops[i]) {
                run.problem =
                    QStringLiteral("Stop %1 is not near an open street").arg(run.stops[i].numberText());
                return run;
            }
        }
        for (std::size_t k = 0; k < run.trace.legs.size(); ++k) {
            if (!run.trace.legs[k].found) {
                run.problem = QStringLiteral("There is no path from stop %1 to stop %2")
                                  .arg(run.stops[k].numberText(), run.stops[k + 1].numberText());
                return run;
            }
        }
        run.problem = QStringLiteral("Run %1 could not be traced").arg(runId);
        return run;
    }
    // This can still refuse the run, for example over a comma in a trip type; `files` then stays
    // empty and `problem` carries the reason.
    RunFilesResult made = makeRunFiles(run.stops, run.trace, network.street_display);
    run.files = std::move(made.files);
    run.problem = made.problem;
    return run;
}

geo::PathCost pathCostOfText(const QString& text) {
    return text.trimmed().compare(u"miles", Qt::CaseInsensitive) == 0 ? geo::PathCost::Feet
                                                                      : geo::PathCost::Seconds;
}

QStringList writeTracedRunFiles(const QString& folder, const QString& runId, const RunFiles& files,
                                int* markerLock) {
    const QStringList written{exchangeFile(folder, runId + QStringLiteral(".dbf")),
                              exchangeFile(folder, runId + QStringLiteral(".txt")),
                              exchangeFile(folder, runId + QStringLiteral("time.txt")),
                              exchangeFile(folder, runId + QStringLiteral("stops.txt")),
                              exchangeFile(folder, QStringLiteral("RUNNAME.TXT"))};
    // The marker is written before the reports, so the run already shows as busy while they are
    // incomplete. It must exist before it can be locked.
    writeExchangeLines(written[0], {QStringLiteral("Busy")});
    if (markerLock != nullptr) {
        *markerLock = sys::lockForHandingOn(written[0]);
    }
    writeExchangeLines(written[1], files.distanceReport);
    writeExchangeLines(written[2], files.timeReport);
    writeExchangeLines(written[3], files.stopList);
    // Names the distance report, and comes last so that the files it leads to are already there.
    writeExchangeLines(written[4], {runId + QStringLiteral(".txt")});
    return written;
}

std::shared_ptr<OpenRun> traceRunOfRecord(MapState& state, const QString& folder, geo::PathCost cost) {
    auto run = std::make_shared<OpenRun>();
    run->folder = folder;
    run->record = readRunRecord(folder);
    // The id becomes part of several file names, so it is tested before any row is read or file
    // written.
    if (run->record.runId.isEmpty() ||
        !sys::fileInFolder(folder, run->record.runId + QStringLiteral(".txt"))) {
        run->problem = QStringLiteral("The run id \"%1\" cannot name a file").arg(run->record.runId);
        return run;
    }
    run->legmillFolder = state.settings.programFolder;
    const db::Rows rows =
        readSelection(state.settings, run->record.dataSource, run->record.database, run->record.sql);
    // Answered here so that a run without rows does not need the streets at all.
    if (rows.empty()) {
        run->problem = QStringLiteral("Run %1 has no stops").arg(run->record.runId);
        return run;
    }
    // Without the closures a trace could lead over a closed street, so none is attempted. The
    // stops are still filled in for display.
    if (state.closed.traceClosuresFailed) {
        // A stop without a position is the first problem to tell, as when the streets are read.
        for (const db::Row& row : rows) {
            run->stops.push_back(runStopOfRow(row));
        }
        for (const RunStop& stop : run->stops) {
            if (!stop.place) {
                run->problem = QStringLiteral("Stop %1 of run %2 has no position")
                                   .arg(stop.numberText(), run->record.runId);
                return run;
            }
        }
        run->problem = QStringLiteral("The closed streets %1 could not be read").arg(state.closed.traceFile);
        return run;
    }
    // The shared pointer keeps this street map alive for the whole trace.
    const std::shared_ptr<const StreetMap> streets = state.streets();
    TracedRun traced = traceRunStops(streets->network, state.closed.forTraces, rows, cost, run->record.runId);
    run->stops = std::move(traced.stops);
    run->trace = std::move(traced.trace);
    run->files = std::move(traced.files);
    run->problem = std::move(traced.problem);
    return run;
}

void saveTracedRun(OpenRun& run, MapEvents& events) {
    // Set before the first write, so a cancel after this point writes nothing, even if saving
    // throws.
    run.finished = true;
    if (!run.files) {
        writeNotSaved(run.folder);
        events.notice(QStringLiteral("Run Not Saved: %1").arg(run.problem));
        return;
    }
    const QString id = run.record.runId;
    int markerLock = -1;
    const QStringList written = writeTracedRunFiles(run.folder, id, *run.files, &markerLock);
    // The marker's lock goes on to Legmill with its start, so that a hand-off meanwhile finds the run busy.
    const QStringList environment =
        markerLock >= 0 ? QStringList{sys::handedLockEntry(markerLock)} : QStringList{};

    // Legmill comes from the installation's own program folder, never from a folder the request names.
    const QString programFolder = sys::normalizeSeparators(run.legmillFolder.trimmed());
    // A blank folder counts as a failed start and takes the same clean-up path.
    const bool started = !programFolder.isEmpty() &&
                         sys::programs().start({QStringLiteral("Legmill"), {}, programFolder, environment});
    // Closed on success and failure alike, before the throw below; otherwise the descriptor would
    // stay open in this process.
    if (markerLock >= 0) {
        ::close(markerLock);
    }
    if (!started) {
        // Takes back all five files, the busy marker included, so that the run does not look busy
        // with no program working on it.
        for (const QString& path : written) {
            sys::removeFile(path);
        }
        throw Error(ErrFileNotFound,
                    QStringLiteral("Legmill could not be started from %1").arg(programFolder));
    }
    events.notice(QStringLiteral("Run %1 traced: %2 mi, %3 sec")
                      .arg(id, QString::number(run.files->miles, 'f', 2))
                      .arg(run.files->seconds));
}

void cancelTracedRun(OpenRun& run) {
    // A run already saved or cancelled is left alone, so calling this again does no harm to its
    // outcome.
    if (!run.finished) {
        run.finished = true;
        writeNotSaved(run.folder);
    }
}

void answerSolveRun(RequestContext& context) {
    requireArguments(context, 4);
    const QString folder = requestFolder(context.state.settings, context.request.text(0));
    std::shared_ptr<OpenRun> run =
        traceRunOfRecord(context.state, folder, pathCostOfText(context.request.text(3)));
    // The last point at which to stop without a trace on disk: the next call writes files and
    // starts Legmill.
    stopIfCancelled(context);
    saveTracedRun(*run, context.events);
    context.events.showRun(run);
}

void answerStartRun(RequestContext& context) {
    requireArguments(context, 4);
    const QString folder = requestFolder(context.state.settings, context.request.text(0));
    const geo::PathCost cost = pathCostOfText(context.request.text(3));
    // The arguments and the folder are checked before the reply. Later errors are caught below and
    // shown as the run's problem instead.
    context.replyNow();
    std::shared_ptr<OpenRun> run;
    try {
        run = traceRunOfRecord(context.state, folder, cost);
    } catch (const Error& e) {
        // The failed call returned nothing, so a new run is made. It needs the folder because
        // saving or cancelling it writes RunDone.txt there.
        run = std::make_shared<OpenRun>();
        run->folder = folder;
        run->problem = e.description();
    }
    run->interactive = true;
    context.events.showRun(run);
}

void answerUpdateCost(RequestContext& context) {
    requireArguments(context, 2);
    context.events.runTotals(context.request.text(0), context.request.text(1));
}

}  // namespace zv::mapdesk
