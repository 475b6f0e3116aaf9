/*
 * Checks that both layers have rows, adds the map's steps and a final reading step to the caller's
 * chain, and turns the chain's reply into an outcome. The calls go prepare, addTo, then answer, or
 * writeAnswer for a request that writes later. The two request classes differ in what they do with
 * the map's file: one writes it into the trips, the other keeps its lines. Once the last step has
 * run, its outcome counts and the reply is ignored.
 */
#include "students/map/assign_request.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::students {

namespace {

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);

bool hasRows(db::Connection& routing, const db::Sql& sql) {
    return routing.firstRow(sql).has_value();
}

}  // namespace

AssignStopSteps::AssignStopSteps(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                                 QString closedStreetFile, MapProgress progress)
    : m_ctx(ctx),
      m_progress(std::move(progress)),
      m_call{std::move(students), std::move(stops), distanceFeet, std::move(closedStreetFile)} {}

AssignStopSteps::~AssignStopSteps() = default;

std::optional<AssignOutcome> AssignStopSteps::prepare() {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    try {
        // Students are looked at first, so when both selections are empty the outcome is
        // NoStudents.
        if (!hasRows(routing, m_call.students)) {
            m_outcome.status = AssignStatus::NoStudents;
            return m_outcome;
        }
        if (!hasRows(routing, m_call.stops)) {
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
    addAssignStopSteps(chain, m_ctx.paths, m_call, m_progress);
    // The step refers to this request and to the chain, so the request must stay alive until the
    // chain is done.
    chain.then([this, &chain]() -> std::optional<maplink::MapRequest> {
        std::optional<AssignFile> file = readAssignAnswer(m_ctx.paths.progPath);
        if (!file) {
            m_outcome.status = AssignStatus::EmptyAnswer;
            // An empty answer is final too: without the flag, answer() would replace it with what
            // the reply says.
            m_reached = true;
            chain.stopAfterThisStep();
            return std::nullopt;
        }
        answered(std::move(*file));
        // Set only after answered() returns: if that throws, the flag stays false and answer()
        // takes the number and text from the reply.
        m_reached = true;
        return std::nullopt;
    });
}

AssignOutcome AssignStopSteps::answer(const maplink::MapReply& reply) const {
    AssignOutcome outcome = m_outcome;
    // A later request in the chain may fail or be cancelled after this one wrote; its result still
    // stands. For a request kept by writeLater, m_outcome holds its initial Cancelled until
    // writeAnswer has run.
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

void AssignRequest::answered(AssignFile file) {
    if (m_writeLater) {
        m_answer = std::move(file);  // the next request's answer replaces the file
        return;
    }
    tellProgress(m_progress, QStringLiteral("Updating database..."), Red);
    AssignedRunChecks checks(m_ctx);
    m_outcome = applyAssignFile(m_ctx, m_trips, file, checks, m_progress);
}

AssignOutcome AssignRequest::writeAnswer(const maplink::MapReply& reply, AssignedRunChecks& checks) {
    // Without a kept answer nothing is written, and answer() gives the reason.
    if (m_answer) {
        tellProgress(m_progress, QStringLiteral("Updating database..."), Red);
        try {
            m_outcome = applyAssignFile(m_ctx, m_trips, *m_answer, checks, m_progress);
        } catch (const Error& e) {  // as when the write fails in the chain's own step
            // m_reached is already true here, so answer() returns this Failed outcome whatever the
            // reply says.
            m_outcome = AssignOutcome{};
            m_outcome.status = AssignStatus::Failed;
            m_outcome.errorNumber = e.number();
            m_outcome.errorText = e.description();
        }
        // Dropped so that a second call does not write the same answer again.
        m_answer.reset();
    }
    return answer(reply);
}

MeasureToStops::MeasureToStops(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                               MapProgress progress)
    : AssignStopSteps(ctx, std::move(students), std::move(stops), distanceFeet, QString(),
                      std::move(progress)) {}

void MeasureToStops::answered(AssignFile file) {
    m_outcome.status = AssignStatus::Assigned;
    // Counted before the next line moves the lines away. Assigned here means only that the answer
    // was read, even if some line names no stop.
    m_outcome.lines = static_cast<int>(file.lines.size());
    m_lines = std::move(file.lines);
}

AssignOutcome applyAssignFile(AppContext& ctx, const db::Sql& tripSql, const AssignFile& file,
                              AssignedRunChecks& checks, const MapProgress& progress) {
    AssignOutcome outcome;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    std::vector<AssignTrip> trips = readAssignTrips(routing, tripSql);
    // Having no trips to update counts as success: nothing is written, no run is checked, and the
    // line count stays 0 even if the file has lines.
    if (trips.empty()) {
        outcome.status = AssignStatus::Assigned;
        return outcome;
    }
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
    // One line without a stop is enough for SomeWithoutStop: if 29 of 30 lines found one, the plan
    // is still written but lastAssignResult() is false.
    outcome.status = plan.everyLineFoundAStop ? AssignStatus::Assigned : AssignStatus::SomeWithoutStop;
    tellProgress(progress, QStringLiteral("Assignment complete."), Green);
    outcome.runWarnings = checks.check(plan.runsToCheck);
    tx.commit();
    return outcome;
}

}  // namespace zv::students
