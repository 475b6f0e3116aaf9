#pragma once
// Customised reports of the catalogue: the reports enrolled in a group, and one of them prepared by
// the report processor, loaded from RouteRpts with its handler and run into pages.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/context.h"
#include "reportengine/data_source.h"
#include "reportengine/document.h"
#include "reportengine/report_handler.h"
#include "reports/processor/run_report_processor.h"

namespace zv::reports {

struct CatalogueEntry {
    QString name;                          // RptName
    QString description;                   // RptDesc
    QString format, sub, subSub, subSub2;  // layout files; " " when none
    QString alias;
};

// The reports enrolled in `group` for `product`, ordered by name. Throws zv::Error.
std::vector<CatalogueEntry> catalogueEntries(AppContext& ctx, const QString& group,
                                             const QString& product = QStringLiteral("Zivavid"));

// The two data sources of the layouts, under their names and the short names "Routing" and "Working".
std::shared_ptr<report::SqliteDataSource> reportDataSource(const AppContext& ctx);
// A report run on the installation: its data sources, and the query time and page limits of route.ini.
void useInstallation(const AppContext& ctx, report::Report& report);

struct CustomReport {
    std::shared_ptr<report::RptHandler> handler;  // the report's "MyClass", kept as long as its pages' viewer
    report::Document pages;
};

// The handler ("MyClass") a report of the catalogue runs with: the query its preparation gave, the
// comment (the title typed for it), the district's name, the time, and the report's layout files in
// the report folder. The run program's print and the designer's preview both make it here.
std::shared_ptr<report::RptHandler> reportHandler(AppContext& ctx, const CatalogueEntry& entry,
                                                  const QString& sql, const QString& comment);

// Prepares the data of a report alias and returns the query its layout runs (a program's processor).
using PrepareReport = std::function<QString(const QString& alias, StatusWindow* status)>;

// Prepares the entry's data through `prepare`, fills a new handler with the query, the title and the
// district, and runs the main layout. Throws zv::Error with a text to show: a layout name that is not
// plain, a missing or malformed layout, a preparation or script error.
CustomReport runCustomReport(AppContext& ctx, const CatalogueEntry& entry, const PrepareReport& prepare,
                             const QString& title, StatusWindow* status = nullptr);
// The same through the run report processor (its alias is set here).
CustomReport runCustomReport(AppContext& ctx, const CatalogueEntry& entry, RunReportProcessor& processor,
                             const QString& title, StatusWindow* status = nullptr);

}  // namespace zv::reports
