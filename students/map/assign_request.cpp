#include "students/map/assign_request.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/maplink/map_request.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::students {

namespace {

const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QString DoneFlag = QStringLiteral("AsgnDone.txt");
const QString ResultFile = QStringLiteral("AsgnRes.txt");

bool hasRows(db::Connection& routing, const db::Sql& sql) {
    return routing.firstRow(sql).has_value();
}

maplink::MapRequest closeStreetsRequest(const QString& file) {
    return maplink::MapRequest{QStringLiteral("CloseStreets"),
                               {maplink::MapArgument::ofFlag(true), maplink::MapArgument::ofText(file),
                                maplink::MapArgument::ofText(QString())},
                               false};
}

std::vector<QString> assignStopArguments(double distanceFeet, const QString& progPath) {
    return {QStringLiteral("Int_STUID"), QStringLiteral("Int_STOPID"), maplink::mapNumberText(distanceFeet),
            progPath};
}

QByteArray resultFile(const QString& progPath) {
    return sys::readFile(exchangeFile(progPath, ResultFile)).value_or(QByteArray());
}

}  // namespace

AssignStopSteps::AssignStopSteps(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                                 QString closedStreetFile, MapProgress progress)
    : m_ctx(ctx),
      m_progress(std::move(progress)),
      m_students(std::move(students)),
      m_stops(std::move(stops)),
      m_distanceFeet(distanceFeet),
      m_closedStreetFile(std::move(closedStreetFile)) {}

AssignStopSteps::~AssignStopSteps() = default;

std::optional<AssignOutcome> AssignStopSteps::prepare() {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    try {
        if (!hasRows(routing, m_students)) {
            m_outcome.status = AssignStatus::NoStudents;
            return m_outcome;
        }
        if (!hasRows(routing, m_stops)) {
            m_outcome.status = AssignStatus::NoStops;
            return m_outcome;
        }
    } catch (const Error& e) {  // a selection that cannot run: the map could not run it either
        m_outcome.status = AssignStatus::Failed;
        m_outcome.errorNumber = e.number();
        m_outcome.errorText = e.description();
        return m_outcome;
    }
    return std::nullopt;
}

void AssignStopSteps::addTo(maplink::MapChain& chain) {
    // The layers go first, so a map that is not there (282) fails before anything is cleared.
    chain.then([this]() -> std::optional<maplink::MapRequest> {
        tellProgress(m_progress, QStringLiteral("Sending students to the map..."), Green);
        return showLayerRequest(m_ctx.paths, m_students, QStringLiteral("Students"));
    });
    chain.then([this]() -> std::optional<maplink::MapRequest> {
        if (!m_sendStops) {
            return std::nullopt;
        }
        tellProgress(m_progress, QStringLiteral("Sending stops to the map..."), Yellow);
        return showLayerRequest(m_ctx.paths, m_stops, QStringLiteral("Stops"));
    });
    chain.then([this]() -> std::optional<maplink::MapRequest> {
        tellProgress(m_progress, QStringLiteral("Matching students with stops..."), Red);
        removeExchangeFiles(m_ctx.paths.progPath, {DoneFlag, ResultFile});
        if (m_closedStreetFile.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return closeStreetsRequest(m_closedStreetFile);
    });
    chain.then([this]() -> std::optional<maplink::MapRequest> {
        tellProgress(m_progress,
                     QStringLiteral("Waiting for ArcView to finish matching students with stops..."), Red);
        return mapScriptRequest(QStringLiteral("AssignStop"),
                                assignStopArguments(m_distanceFeet, m_ctx.paths.progPath));
    });
    chain.then([this, &chain]() -> std::optional<maplink::MapRequest> {
        tellProgress(m_progress, QStringLiteral("Verifying ArcView is finished..."), Red);
        if (!doneFlagWritten(m_ctx.paths.progPath, DoneFlag)) {
            m_outcome.status = AssignStatus::EmptyAnswer;
            m_reached = true;
            chain.stopAfterThisStep();
            return std::nullopt;
        }
        answered();
        m_reached = true;
        return std::nullopt;
    });
}

AssignOutcome AssignStopSteps::answer(const maplink::MapReply& reply) const {
    AssignOutcome outcome = m_outcome;
    if (m_reached) {
        return outcome;
    }
    if (reply.isCancelled()) {
        outcome.status = AssignStatus::Cancelled;
        tellProgress(m_progress, QStringLiteral("User cancelled process..."), Red);
    } else {
        // The map failed, or an earlier request of the chain ended it.
        outcome.status = AssignStatus::Failed;
        outcome.errorNumber = reply.number;
        outcome.errorText = reply.text;
    }
    return outcome;
}

AssignRequest::AssignRequest(AppContext& ctx, StopAssignment request, MapProgress progress)
    : AssignStopSteps(ctx, std::move(request.students), std::move(request.stops), request.distanceFeet,
                      std::move(request.closedStreetFile), std::move(progress)),
      m_trips(std::move(request.trips)) {}

void AssignRequest::answered() {
    if (m_writeLater) {
        m_answer = resultFile(m_ctx.paths.progPath);  // the next request's answer replaces the file
        return;
    }
    tellProgress(m_progress, QStringLiteral("Updating database..."), Red);
    m_outcome = applyAssignFile(m_ctx, m_trips, m_progress);
}

AssignOutcome AssignRequest::writeAnswer(const maplink::MapReply& reply) {
    if (m_answer) {
        tellProgress(m_progress, QStringLiteral("Updating database..."), Red);
        try {
            m_outcome = applyAssignAnswer(m_ctx, m_trips, *m_answer, m_progress);
        } catch (const Error& e) {  // as when the write fails in the chain's own step
            m_outcome = AssignOutcome{};
            m_outcome.status = AssignStatus::Failed;
            m_outcome.errorNumber = e.number();
            m_outcome.errorText = e.description();
        }
        m_answer.reset();
    }
    return answer(reply);
}

MeasureToStops::MeasureToStops(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                               MapProgress progress)
    : AssignStopSteps(ctx, std::move(students), std::move(stops), distanceFeet, QString(),
                      std::move(progress)) {}

void MeasureToStops::answered() {
    AssignFile file = parseAssignFile(resultFile(m_ctx.paths.progPath));
    m_outcome.status = AssignStatus::Assigned;
    m_outcome.lines = static_cast<int>(file.lines.size());
    m_lines = std::move(file.lines);
}

AssignOutcome applyAssignFile(AppContext& ctx, const db::Sql& tripSql, const MapProgress& progress) {
    return applyAssignAnswer(ctx, tripSql, resultFile(ctx.paths.progPath), progress);
}

AssignOutcome applyAssignAnswer(AppContext& ctx, const db::Sql& tripSql, const QByteArray& answer,
                                const MapProgress& progress) {
    AssignOutcome outcome;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    std::vector<AssignTrip> trips = readAssignTrips(routing, tripSql);
    if (trips.empty()) {
        outcome.status = AssignStatus::Assigned;
        return outcome;
    }
    const AssignFile file = parseAssignFile(answer);
    outcome.lines = static_cast<int>(file.lines.size());
    tellProgress(progress,
                 QStringLiteral("Updating database, processing %1 of %2 rows.")
                     .arg(file.lines.size())
                     .arg(trips.size()),
                 Red);
    StopRows rows = readStopRows(routing, stopsInPlay(trips, file.lines));
    const AssignPlan plan = planAssignment(trips, file.lines, rows);
    // The trips, their counts and the warnings of the runs they reach are one unit of work: one
    // commit instead of two, and a check that fails leaves no count unchecked.
    db::Transaction tx(routing);
    applyAssignPlan(routing, trips, plan, rows, text::isoStamp(sys::now()));
    outcome.assigned = plan.assigned;
    outcome.removed = plan.removed;
    outcome.status = plan.everyLineFoundAStop ? AssignStatus::Assigned : AssignStatus::SomeWithoutStop;
    tellProgress(progress, QStringLiteral("Assignment complete."), Green);
    outcome.runWarnings = checkAssignedRuns(ctx, plan.runsToCheck);
    tx.commit();
    return outcome;
}

std::optional<std::vector<AssignLine>> measureToStops(AppContext& ctx, maplink::MapLink& link,
                                                      const db::Sql& students, const db::Sql& stops,
                                                      double distanceFeet, AssignOutcome* status,
                                                      const MapProgress& progress) {
    AssignOutcome local;
    AssignOutcome& outcome = status ? *status : local;
    try {
        link.open();  // 282 before anything is cleared or sent
        outcome.status = AssignStatus::Cancelled;
        tellProgress(progress, QStringLiteral("Sending students to the map..."), Green);
        if (showLayer(link, ctx.paths, students, QStringLiteral("Students"))) {
            tellProgress(progress, QStringLiteral("Sending stops to the map..."), Yellow);
            if (showLayer(link, ctx.paths, stops, QStringLiteral("Stops"))) {
                tellProgress(progress, QStringLiteral("Matching students with stops..."), Red);
                removeExchangeFiles(ctx.paths.progPath, {DoneFlag, ResultFile});
                tellProgress(progress,
                             QStringLiteral("Waiting for ArcView to finish matching students with stops..."),
                             Red);
                if (sendMapScript(link, QStringLiteral("AssignStop"),
                                  assignStopArguments(distanceFeet, ctx.paths.progPath))) {
                    tellProgress(progress, QStringLiteral("Verifying ArcView is finished..."), Red);
                    outcome.status = doneFlagWritten(ctx.paths.progPath, DoneFlag)
                                         ? AssignStatus::Assigned
                                         : AssignStatus::EmptyAnswer;
                }
            }
        }
    } catch (const Error& e) {
        outcome.status = AssignStatus::Failed;
        outcome.errorNumber = e.number();
        outcome.errorText = e.description();
    }
    if (outcome.status != AssignStatus::Assigned) {
        return std::nullopt;
    }
    AssignFile file = parseAssignFile(resultFile(ctx.paths.progPath));
    outcome.lines = static_cast<int>(file.lines.size());
    return std::move(file.lines);
}

}  // namespace zv::students
