/*
 * Lists the reports of the catalogue and turns one entry into finished pages. Running a report
 * goes in a fixed order: the layout names are checked, the data is prepared and yields the query,
 * cache memory is released, a handler is filled with the query, the layout is loaded through that
 * handler, and the report is run under the limits of the installation. The preparation is a
 * callback, so another program's processor can take the place of the run report processor.
 */
#include "reports/processor/custom_report.h"

#include "foundation/connections.h"
#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"

namespace zv::reports {

// A profile appears only if it is enrolled for the group and product, and once for each matching
// enrolment. Null columns pass through NoNullString, so an absent layout or alias is one blank,
// not an empty text; test such fields after trimming.
std::vector<CatalogueEntry> catalogueEntries(AppContext& ctx, const QString& group, const QString& product) {
    std::vector<CatalogueEntry> entries;
    ctx.connection(Database::Report)
        .forEach(
            db::Sql("SELECT RptProfile.RptName, RptProfile.RptDesc, RptProfile.RptFormat, RptProfile.RptSub, "
                    "RptProfile.RptSubSub, RptProfile.RptSubSub2, RptProfile.RptAlias FROM RptProfile "
                    "INNER JOIN RptEnroll ON RptEnroll.ID = RptProfile.ID "
                    "WHERE RptEnroll.\"Group\" = ? AND RptEnroll.Product = ? ORDER BY RptProfile.RptName",
                    {group, product}),
            [&](const db::Row& row) {
                // The fields are filled by position and must stay in the order in which
                // CatalogueEntry declares them.
                entries.push_back({NoNullString(row.value("RptName")), NoNullString(row.value("RptDesc")),
                                   NoNullString(row.value("RptFormat")), NoNullString(row.value("RptSub")),
                                   NoNullString(row.value("RptSubSub")),
                                   NoNullString(row.value("RptSubSub2")),
                                   NoNullString(row.value("RptAlias"))});
            });
    return entries;
}

std::shared_ptr<report::SqliteDataSource> reportDataSource(const AppContext& ctx) {
    auto source = std::make_shared<report::SqliteDataSource>();
    const QString routing = databaseFile(ctx.paths, Database::Zivavid);
    const QString work = databaseFile(ctx.paths, Database::Work);
    source->add(QStringLiteral("MS ACCESS ZIVAVID"), routing);  // the default
    source->add(QStringLiteral("MS Access Zivavid - Working"), work);
    source->add(QStringLiteral("Routing"), routing);
    source->add(QStringLiteral("Working"), work);
    return source;
}

void useInstallation(const AppContext& ctx, report::Report& report) {
    report.setDataSource(reportDataSource(ctx));
    // The setting is in seconds and the report expects milliseconds: 30 becomes 30000.
    report.setQueryTimeLimitMs(ctx.reportQuerySeconds * 1000);
    report.setPageLimit(ctx.reportPageLimit);
}

std::shared_ptr<report::RptHandler> reportHandler(AppContext& ctx, const CatalogueEntry& entry,
                                                  const QString& sql, const QString& comment) {
    auto handler = std::make_shared<report::RptHandler>();
    handler->MySQL = sql;
    handler->MyComment = comment;
    handler->MyDate = sys::now();
    handler->MyDistrict = lookups::GetDistrictName(ctx);
    // The folder gets a closing slash only if it lacks one, so "rpt" and "rpt/" both give "rpt/".
    QString folder = ctx.paths.reportPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    handler->MyPath = folder;
    handler->MyReport = entry.format;
    handler->MySubReport = entry.sub;
    handler->MySubSubReport1 = entry.subSub;
    handler->MySubSubReport2 = entry.subSub2;
    return handler;
}

CustomReport runCustomReport(AppContext& ctx, const CatalogueEntry& entry, RunReportProcessor& processor,
                             const QString& title, StatusWindow* status) {
    // The lambda holds the processor by reference, which is enough because the other overload
    // calls it before it returns. The alias stays set in the processor afterwards.
    return runCustomReport(
        ctx, entry,
        [&processor](const QString& alias, StatusWindow* window) {
            processor.RptAlias = alias;
            return processor.Process_Reports(window);
        },
        title, status);
}

CustomReport runCustomReport(AppContext& ctx, const CatalogueEntry& entry, const PrepareReport& prepare,
                             const QString& title, StatusWindow* status) {
    // All four names are checked before anything is prepared, so an entry with a bad name fails
    // before the preparation has touched the work tables or taken any time.
    for (const QString& file : {entry.format, entry.sub, entry.subSub, entry.subSub2}) {
        // No layout is no path; asking for it fails on its own.
        if (!file.trimmed().isEmpty() && !report::isPlainLayoutName(file))
            throw Error(ErrBadFileName,
                        QStringLiteral("The report \"%1\" names the layout \"%2\", which is not a file "
                                       "of the report folder. Ask your administrator to correct it.")
                            .arg(entry.name.trimmed(), file.trimmed()));
    }
    // Only the text of the query comes back here; the rows are read later, when the report runs.
    // The work tables it names must therefore stay as they are until then.
    const QString sql = prepare(entry.alias, status);
    // The pages of a long report need the memory that preparing its work tables filled with pages of
    // the two files.
    for (const auto* connection : {&ctx.zivavid, &ctx.work})
        if (*connection)
            (*connection)->releaseCacheMemory();

    CustomReport result;
    // The result shares ownership of the handler, so it outlives the report object, which is
    // destroyed at the end of this function.
    result.handler = reportHandler(ctx, entry, sql, title);
    std::unique_ptr<report::Report> report = result.handler->loadReport();
    useInstallation(ctx, *report);
    if (status) {
        // Laying out a large report takes a while too: the step bar follows its rows.
        report->setProgress([status](const report::Progress& progress) {
            // A total of zero would divide by zero, so the bar is left alone until the number of
            // rows is known. With 50 of 200 rows done it shows 25.
            if (progress.rowsTotal > 0)
                status->setStepProgress(100.0 * progress.rowsDone / progress.rowsTotal);
            return true;
        });
    }
    result.pages = report->run();
    result.pages.title = entry.name.trimmed();
    return result;
}

}  // namespace zv::reports
