#pragma once
// Stop assignment through the map, without a window: the students' and the candidate stops'
// layers, "CloseStreets" when a closed-street file is named, "AssignStop", then AsgnRes.txt read
// whole and written with its counts in one transaction, and the runs whose counts rose checked.
// Each request is a set of steps of a chain, so that the caller waits for nothing:
//
//     AssignRequest request(ctx, {students, stops, trips, 1200, closedFile}, progress);
//     if (const auto early = request.prepare()) ...   // no students or no stops: nothing is sent
//     request.addTo(*chain);                          // the chain's finished() gives the reply
//     const AssignOutcome outcome = request.answer(reply);
//     if (outcome.lastAssignResult()) ...             // every line named a stop
//     for (const auto& m : outcome.runWarnings) sys::showMessage(m.text, m.title, ...);
//
// Several requests may share one chain: each writes its answer as soon as the map has given it, or,
// with writeLater() (the search's batch), keeps it for writeAnswer() in one transaction once the
// chain is done; the first that fails or finds no done flag ends the chain. The measuring request
// (the run suggestion) is the same request; its answer is only read.

#include <memory>

#include "foundation/context.h"
#include "students/map/assign_store.h"
#include "students/map/map_exchange.h"

namespace zv::maplink {
class MapChain;
struct MapReply;
}  // namespace zv::maplink

namespace zv::students {

struct StopAssignment {
    db::Sql students;          // the students layer: INT_STUID, ADDRESSID, XPOS, YPOS at least
    db::Sql stops;             // the candidate stops: INT_STOPID, XPOS, YPOS at least
    db::Sql trips;             // the trips to update: INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID, UPDATE_STOP
    double distanceFeet = 0;   // the search distance
    QString closedStreetFile;  // blank: none
};

enum class AssignStatus {
    Assigned,         // written; every line named a stop
    SomeWithoutStop,  // written; some student had no stop in reach (its updatable trip lost its stop)
    NoStudents,       // the students layer is empty: nothing sent
    NoStops,          // the candidate stops are none: nothing sent
    EmptyAnswer,      // the map wrote no done flag: nothing changed
    Cancelled,        // nothing changed
    Failed,           // the map was not there or refused a step: nothing changed
};

struct AssignOutcome {
    AssignStatus status = AssignStatus::Cancelled;
    int assigned = 0;
    int removed = 0;
    int lines = 0;
    std::vector<RunCheckMessage> runWarnings;
    int errorNumber = 0;  // of Failed: 282 when the map is not running
    QString errorText;

    // LastAssignResult.
    bool lastAssignResult() const { return status == AssignStatus::Assigned; }
    // The map's answer was read (whether or not every line named a stop).
    bool answered() const {
        return status == AssignStatus::Assigned || status == AssignStatus::SomeWithoutStop;
    }
};

// The map's part of a request: the steps of addAssignStopSteps, then the done flag. `answered` runs
// in the step after the map's OK when the done flag holds a line; otherwise the outcome is
// EmptyAnswer and the chain ends there.
class AssignStopSteps {
public:
    AssignStopSteps(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                    QString closedStreetFile, MapProgress progress);
    virtual ~AssignStopSteps();
    AssignStopSteps(const AssignStopSteps&) = delete;
    AssignStopSteps& operator=(const AssignStopSteps&) = delete;

    // Both layers have rows: otherwise the outcome, and nothing is to be sent.
    std::optional<AssignOutcome> prepare();
    void addTo(maplink::MapChain& chain);
    // The candidate stops, as the map reads them.
    const db::Sql& stops() const { return m_call.stops; }
    // In a chain whose request before this one showed the same stops: the map holds that layer
    // still, so it is not read again.
    void reuseStopsLayer() { m_call.reuseStopsLayer = true; }
    // The outcome after the chain's reply: what the last step wrote, or why it never ran.
    AssignOutcome answer(const maplink::MapReply& reply) const;
    const AssignOutcome& outcome() const { return m_outcome; }

protected:
    // Takes the map's answer. May throw zv::Error: the chain fails.
    virtual void answered(AssignFile file) = 0;

    AppContext& m_ctx;
    MapProgress m_progress;
    AssignOutcome m_outcome;

private:
    AssignStopCall m_call;
    bool m_reached = false;  // the last step ran
};

// Stop assignment: the answer is written into the trips.
class AssignRequest final : public AssignStopSteps {
public:
    AssignRequest(AppContext& ctx, StopAssignment request, MapProgress progress = {});

    // For a batch that writes all its answers in one transaction once the map is done: the answer
    // is only kept when the map gives it, and `writeAnswer` writes it later.
    void writeLater() { m_writeLater = true; }
    // Writes a kept answer, with its run checks (`checks`, shared by the answers of the caller's
    // transaction), into that transaction (a failed write is a Failed outcome, its own rows undone),
    // then gives the outcome as `answer` does.
    AssignOutcome writeAnswer(const maplink::MapReply& reply, AssignedRunChecks& checks);

private:
    void answered(AssignFile file) override;
    db::Sql m_trips;
    bool m_writeLater = false;
    std::optional<AssignFile> m_answer;  // kept, not yet written
};

// The measuring request: the layers and "AssignStop" with `distanceFeet`, no closures; the lines of
// the answer are kept, and nothing is written.
class MeasureToStops final : public AssignStopSteps {
public:
    MeasureToStops(AppContext& ctx, db::Sql students, db::Sql stops, double distanceFeet,
                   MapProgress progress = {});
    // The answer's lines: empty unless the answer was read.
    const std::vector<AssignLine>& lines() const { return m_lines; }

private:
    void answered(AssignFile file) override;
    std::vector<AssignLine> m_lines;
};

// Writes the map's answer into the trips, as the request does once the map has given it, and checks
// the runs whose counts rose with `checks`.
AssignOutcome applyAssignFile(AppContext& ctx, const db::Sql& trips, const AssignFile& file,
                              AssignedRunChecks& checks, const MapProgress& progress = {});

}  // namespace zv::students
