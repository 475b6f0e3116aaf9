#pragma once
// The fixed run reports: the stop, student and driver-instruction reports and the run lists that
// the "Run Reports" and "Run / Stops Reports" windows offer. Each is a row of a table: its name and
// description, the work tables it prepares, its layout (compiled into the program) and the query
// and switches that layout is given. The layouts are data; nothing here knows their controls beyond
// the members every fixed layout has (DistName, UserComment, StudentDetail).

#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "foundation/context.h"
#include "reportengine/document.h"
#include "reports/preparation/status_window.h"
#include "reports/processor/run_report_processor.h"

namespace zv::reports {

enum class FixedPreparation { None, StopsOnly, Full };

enum class FixedSource {
    RunsWithSchool,  // the selection's runs with their schools, as the run search gives them
    StopQuery,       // the runs' regular, school and garage stops, from the routing data
    WorkTables,      // TEMP_RUNSTOPS as prepared
    WorkTablesByTime,
    RunHeader,  // the runs with their route, driver and aide, from the routing data
};

struct FixedReport {
    const char* name;  // as listed; chosen by this text, case included
    const char* description;
    FixedPreparation preparation;
    const char* layout;  // "RunStop_Rpt1.rpx"
    FixedSource source;
    const char* studentDetail = nullptr;  // the text of StudentDetail, or for a check box "0" / "1"
};

// The fourteen reports of a run selection, and the ten of the open run, in list order.
std::span<const FixedReport> runListReports();
std::span<const FixedReport> singleRunReports();
// The row named exactly `name` (trimmed), or nullptr.
const FixedReport* findFixedReport(std::span<const FixedReport> table, const QString& name);

// Where a fixed report reads its runs at Print: the selection, or the run open in the editor.
struct FixedReportScope {
    std::function<RunSelection()> selection;          // the run-list reports
    std::function<std::optional<OpenRun>()> openRun;  // the single-run reports
};

// Prepares the report's work tables, sets its layout's query, district, title and switches and runs
// it into pages. An empty selection empties the work tables and gives the report's headings only;
// no open run refuses with NoOpenRunMessage. Throws zv::Error with a text to show.
report::Document runFixedReport(AppContext& ctx, const FixedReport& report, const FixedReportScope& scope,
                                const QString& title, StatusWindow* status = nullptr);

// The folder the fixed layouts are run from (with the frames they include); made once a program.
QString fixedLayoutFolder();

}  // namespace zv::reports
