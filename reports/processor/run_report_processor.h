#pragma once
// The report processor of the run program: turns a customised report's alias into the data its
// layout reads. It fills the work tables when the alias asks for stops and students, and returns the
// query text that the layout runs itself, with every value written into the text as a literal.
//
//     RunReportProcessor prep(ctx);
//     prep.RptAlias = "RunStopStudent";
//     prep.NeedLoop = true;                      // the run selection; false: the open run
//     prep.selection = [&] { return RunSelection{runSql, runSchoolSql}; };
//     QString sql = prep.Process_Reports(status); // throws zv::Error with a text to show

#include <QString>
#include <functional>
#include <optional>

#include "foundation/context.h"
#include "reports/preparation/status_window.h"

namespace zv::reports {

// The run search's selection: the selected runs (RUN.* among the columns, no ORDER BY) and the same
// runs joined with their schools and routes.
struct RunSelection {
    db::Sql runs;
    db::Sql runsWithSchool;
};

// The run open in the run editor, as its fields stand when Print is pressed.
struct OpenRun {
    QString runId;
    bool pickup = false;
    qint64 totalStops = 0;
    qint64 totalPassengers = 0;
};

// The error of a report of the open run while no run is open, and its message.
inline constexpr int ErrNoOpenRun = 4101;
// The message when a report of the open run is asked for while no run is open.
inline const char* const NoOpenRunMessage =
    "Open a run in the run editor first: this report is of the open run.";

class RunReportProcessor {
public:
    explicit RunReportProcessor(AppContext& ctx) : m_ctx(ctx) {}

    QString RptAlias;      // compared exactly, case included
    bool NeedLoop = true;  // true: every run of the selection; false: the open run
    QString RptSort1 = QStringLiteral("Run"), RptSort2 = QStringLiteral("RunSeq"),
            RptSort3 = QStringLiteral("RunSeq");
    QString RptSortBy1 = QStringLiteral("ASC"), RptSortBy2 = QStringLiteral("ASC"),
            RptSortBy3 = QStringLiteral("ASC");

    // Read at each call. A missing selection is an empty one; a missing open run refuses the
    // open-run reports with NoOpenRunMessage.
    std::function<RunSelection()> selection;
    std::function<std::optional<OpenRun>()> openRun;

    // Prepares the alias's data and returns its query; an unknown alias gives an empty text.
    // Throws zv::Error.
    QString Process_Reports(StatusWindow* status = nullptr);

    // The ordering clauses of the sort keys, over the routing tables and over TEMP_RUNSTOPS.
    QString GetOrderSQL() const;
    QString GetOrderSQL2() const;

private:
    struct SelectedRun {
        QString run;
        bool pickup = false;
        qint64 totalStudents = 0;
        qint64 totalStops = 0;
    };
    enum class Prepare { Nothing, StopsOnly, Full };

    std::vector<SelectedRun> selectedRuns();
    OpenRun requireOpenRun() const;
    void prepareSelection(Prepare what, const std::vector<SelectedRun>& runs, StatusWindow* status);
    void prepareOpenRun(Prepare what, const OpenRun& run, StatusWindow* status, bool showBars = true);
    QString stopQuery(const std::vector<SelectedRun>* runs, const OpenRun* run) const;
    QString runHeaderQuery(const OpenRun& run) const;
    QString directionQuery(int level, const std::vector<SelectedRun>* runs, const OpenRun* run) const;
    QString orderedSelection(bool withSchool, const QString& order) const;

    QString runStopStudents(Prepare what, StatusWindow* status);

    AppContext& m_ctx;
};

// " IN ('A', 'B')" for the runs, or a condition that holds for none.
QString runListCondition(const QString& column, const QStringList& runs);

}  // namespace zv::reports
