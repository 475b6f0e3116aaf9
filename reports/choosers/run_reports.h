#pragma once
// How the run program's windows open the run reports.
//
//     // Run search, Print: every run of the current selection.
//     reports::showRunSearchReports(ctx, this, [this] { return reports::RunSelection{runSql, runSchoolSql};
//     });
//     // Run editor, the stop list's Print ("RUNS") and the directions' Print ("RUNDIR"): the open run.
//     reports::showOpenRunReports(ctx, this, "RUNS", [this] { return openRunFields(); }, selectionFn);
//
// Each opens a new, modeless "Reports" window listing the catalogue's reports of that group. The
// functions are called at each Print, so they must read the windows' current state; a run editor that
// has closed returns std::nullopt, and the reports of the open run are then refused with a message.

#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/context.h"
#include "reports/processor/run_report_processor.h"

namespace zv::reports {

class CustomReportChooser;
class FixedReportChooser;

CustomReportChooser* showRunSearchReports(AppContext& ctx, QWidget* parent,
                                          std::function<RunSelection()> selection);

// `group` is "RUNS" or "RUNDIR". The run summaries and "RunRpt" of a group still read `selection`.
CustomReportChooser* showOpenRunReports(AppContext& ctx, QWidget* parent, const QString& group,
                                        std::function<std::optional<OpenRun>()> openRun,
                                        std::function<RunSelection()> selection = {});

// "Run Reports": the fourteen fixed reports (run lists, stop lists, student lists, driver
// instructions) for every run of the selection, read at each Print.
FixedReportChooser* showRunListReportChooser(AppContext& ctx, QWidget* parent,
                                             std::function<RunSelection()> selection);

// "Run / Stops Reports": the ten fixed stop, student and driver-instruction reports of the run open
// in the editor, read at each Print; std::nullopt (the editor closed) refuses Print with a message.
FixedReportChooser* showSingleRunReportChooser(AppContext& ctx, QWidget* parent,
                                               std::function<std::optional<OpenRun>()> openRun);

}  // namespace zv::reports
