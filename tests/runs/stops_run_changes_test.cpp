// The RUNSEQ values and log rows of each add, remove and move, worked out from the lists as shown.
#include <gtest/gtest.h>

#include "runs/stops/run_stop_changes.h"

namespace zv::runs {
namespace {

// Row i gets id 100 + i, intStopId 10 + i and stop id "S" + i, so index 2 is row 102 of stop 12.
// The selected list holds indexes, not ids, and the row count follows seqs.
std::vector<ListedRunStop> fourStops(std::vector<int> seqs, std::vector<int> selected) {
    std::vector<ListedRunStop> rows;
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        ListedRunStop r;
        r.id = 100 + static_cast<qint64>(i);
        r.intStopId = 10 + static_cast<qint64>(i);
        r.stopId = QStringLiteral("S%1").arg(i);
        r.ridekind = QStringLiteral("AM");
        r.stopType = QStringLiteral("REGULAR");
        r.seq = seqs[i];
        r.selected = std::find(selected.begin(), selected.end(), static_cast<int>(i)) != selected.end();
        rows.push_back(r);
    }
    return rows;
}

// The final RUNSEQ of each row after the writes, applied in their order.
std::vector<int> after(const std::vector<ListedRunStop>& rows, const RunStopChange& change) {
    std::vector<int> seqs;
    for (const ListedRunStop& r : rows) {
        int s = r.seq;
        // The loop runs on after a match, so when a row is written twice the later value wins.
        for (const SeqWrite& w : change.seqWrites) {
            if (w.id == r.id) {
                s = w.seq;
            }
        }
        seqs.push_back(s);
    }
    return seqs;
}

// The function pointer lets one table drive every operation that takes the rows and the run. The
// expected values stand in the order of the input rows, not in run order.
struct MoveCase {
    const char* name;
    std::vector<int> seqs;
    std::vector<int> selected;
    RunStopChange (*move)(const std::vector<ListedRunStop>&, const QString&);
    std::vector<int> expected;
};

// moveStopsToBottom also wants the number of stops on the run; this wrapper supplies the row
// count, 4 here, and so gives it the signature the tables need.
RunStopChange toBottom(const std::vector<ListedRunStop>& rows, const QString& run) {
    return moveStopsToBottom(rows, static_cast<int>(rows.size()), run);
}

TEST(StopsRunChanges, MovesWriteTheExactSequences) {
    // Read each result by row. For the third to the top, {2, 3, 1, 5} puts S2 first with 1, then
    // S0, S1 and S3; gaps are accepted, as the order is what counts. In the equal-value case S2
    // drops to 1 while S1 keeps its 2. In the removal, S1 still shows 1 because a removal is
    // reported in takeOffRows, which after() does not read, while S2 and S3 close up to 1 and 2.
    const MoveCase cases[] = {
        {"third to the top", {0, 1, 2, 3}, {2}, moveStopsToTop, {2, 3, 1, 5}},
        {"second to the bottom", {0, 1, 2, 3}, {1}, toBottom, {0, 5, 1, 2}},
        {"up onto an equal value", {0, 2, 2, 3}, {2}, moveStopsUp, {0, 2, 1, 3}},
        {"two adjacent down", {0, 1, 2, 3}, {1, 2}, moveStopsDown, {0, 2, 3, 2}},
        {"first up stays", {0, 1, 2, 3}, {0}, moveStopsUp, {0, 1, 2, 3}},
        {"last down stays", {0, 1, 2, 3}, {3}, moveStopsDown, {0, 1, 2, 3}},
        {"remove the second", {0, 1, 2, 3}, {1}, removeStops, {0, 1, 1, 2}},
    };
    for (const MoveCase& c : cases) {
        const auto rows = fourStops(c.seqs, c.selected);
        const RunStopChange change = c.move(rows, QStringLiteral("R9"));
        EXPECT_EQ(after(rows, change), c.expected) << c.name;
        // This holds even for the two "stays" cases: a selected stop that cannot move further
        // still counts as a change, unlike an empty selection.
        EXPECT_TRUE(change.stopsChanged) << c.name;
    }
}

TEST(StopsRunChanges, LogRowsNameOldAndNewSequence) {
    const auto rows = fourStops({0, 1, 2, 3}, {2});
    // The run is passed with spaces around it, and the text below expects it trimmed.
    const RunStopChange up = moveStopsUp(rows, QStringLiteral(" R9 "));
    ASSERT_EQ(up.log.size(), 1u);
    EXPECT_EQ(up.log[0].activityCode, 2);
    EXPECT_EQ(up.log[0].intStopId, 12);
    EXPECT_EQ(up.log[0].description,
              "Stop's sequence in the run: R9 was changed - moved up one.  The old sequence was: 2.  The new "
              "sequence is: 1.");
    // The same row goes from 2 to 1 here as well, so the wording and the stop id are what tell the
    // two log rows apart.
    const RunStopChange top = moveStopsToTop(rows, QStringLiteral("R9"));
    EXPECT_EQ(top.log[0].intStopId, 0) << "the moves to an end log 0";
    EXPECT_EQ(
        top.log[0].description,
        "Stop's sequence in the run: R9 was changed - moved up to top.  The old sequence was: 2.  The new "
        "sequence is: 1.");
    const RunStopChange removed = removeStops(rows, QStringLiteral("R9"));
    EXPECT_EQ(removed.takeOffRows, std::vector<qint64>{102});
    EXPECT_EQ(removed.log[0].description,
              "Stop removed from run: R9 the sequence was: 2.  Stop removed in Stop Add/Remove Screen.");
}

TEST(StopsRunChanges, NothingSelectedChangesNothing) {
    const auto rows = fourStops({0, 1, 2, 3}, {});
    // removeStops and the moves share one signature, so a plain array of pointers can hold them;
    // toBottom stands in for the one that takes an extra count.
    for (auto* op : {removeStops, moveStopsUp, moveStopsDown, moveStopsToTop, toBottom}) {
        const RunStopChange change = op(rows, QStringLiteral("R9"));
        EXPECT_TRUE(change.empty());
        EXPECT_FALSE(change.stopsChanged);
    }
}

TEST(StopsRunChanges, AddGivesEveryPickedStopTheCountAndRefusesOnesWithoutTripType) {
    // The first number is the trip type row, 0 when there is none, and the second is the stop. B's
    // type differs in case and has a trailing space, yet it must count as a regular stop.
    const std::vector<FoundStopRow> picked = {
        {7, 70, "A", "AM", "REGULAR", 5, 5},
        {8, 80, "B", "AM", "Regular ", 0, 0},  // no map position
        {0, 90, "C", " ", "REGULAR", 5, 5},    // no trip type row
        {0, 95, "SCH", " ", "SCHOOL", 5, 5},   // a school stop gets a row of its own
    };
    const RunStopChange change = addStops(picked, 3, QStringLiteral("R9"));
    ASSERT_EQ(change.putOnRun.size(), 2u);
    // Both stops get the count passed in, 3, and not 3 and 4.
    EXPECT_EQ(change.putOnRun[0].seq, 3);
    EXPECT_EQ(change.putOnRun[1].seq, 3);
    ASSERT_EQ(change.newRows.size(), 1u);
    EXPECT_EQ(change.newRows[0].intStopId, 95);
    EXPECT_EQ(change.refusedWithoutTripType, 1);
    EXPECT_TRUE(change.disableSolveRun);
    // A, B and the school stop are logged; the refused C leaves no log row and shows up only in
    // refusedWithoutTripType.
    ASSERT_EQ(change.log.size(), 3u);
    EXPECT_EQ(change.log[0].description,
              "Stop added to run: R9 with the sequence of: 3.  Stop Added in Add/Remove Stops Screen.");
    EXPECT_EQ(change.log[1].intStopId, 80) << "a regular stop is logged with its id";
    EXPECT_FALSE(change.log[2].intStopId.has_value()) << "a school stop is not";

    // With nothing but a refused stop picked, the run must not be marked as changed.
    const RunStopChange refusedOnly = addStops({picked[2]}, 3, QStringLiteral("R9"));
    EXPECT_FALSE(refusedOnly.stopsChanged);
}

}  // namespace
}  // namespace zv::runs
