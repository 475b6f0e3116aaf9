/*
 * Lays out the rows of the list's query as printable pages and shows them in one reused preview
 * window. tripTypeReport parses the embedded layout, ties it to the database file, puts the list's
 * query in place, fills the texts that come from no column and runs the report. printTripTypes
 * calls it and hands the pages to the viewer. Source, query and texts have to be set before the
 * run, since the pages are made there.
 */
#include "setup/codetables/reports/trip_type_report.h"

#include <QPointer>

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "reportengine/control_object.h"
#include "reportengine/data_source.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/viewer/report_viewer_window.h"

namespace zv::setup {

namespace {

// The program's own layout: the district, the title and the heads between rules, one ruled line a
// trip type, the print date and "Page n of m" at the foot.
const char* const TripTypeLayout = R"(<report version="1" name="ActiveReport1" dataSource="Routing">
  <page paper="letter" orientation="portrait" left="0.5in" right="0.5in" top="0.5in" bottom="0.5in"/>
  <sql>SELECT * FROM RIDEKIND</sql>
  <section kind="pageHeader" name="PageHeader" height="1380">
    <field name="DistName" left="0" top="0" width="10800" height="380" size="14" bold="true" align="center"/>
    <line name="Line1" left="0" top="440" width="10800" height="0"/>
    <label name="lblTitle" left="0" top="500" width="10800" height="340" text="Trip Types" size="12" bold="true" align="center"/>
    <line name="Line2" left="0" top="880" width="10800" height="0"/>
    <label name="lblRidekind" left="0" top="940" width="2000" height="260" text="Trip Type" bold="true"/>
    <label name="lblDescription" left="2100" top="940" width="4500" height="260" text="Description" bold="true"/>
    <label name="lblDefault" left="6700" top="940" width="1200" height="260" text="Default" bold="true" align="center"/>
    <label name="lblSpecial" left="8000" top="940" width="1200" height="260" text="Special" bold="true" align="center"/>
    <label name="lblActive" left="9300" top="940" width="1200" height="260" text="Active" bold="true" align="center"/>
    <line name="Line3" left="0" top="1260" width="10800" height="0"/>
  </section>
  <section kind="detail" name="Detail" height="340">
    <field name="txtRidekind" left="0" top="30" width="2000" height="260" field="RIDEKIND"/>
    <field name="txtDescription" left="2100" top="30" width="4500" height="260" field="DESCRIPTION"/>
    <checkbox name="chkDefault" left="7200" top="30" width="200" height="260" field="DEFAULT"/>
    <checkbox name="chkSpecial" left="8500" top="30" width="200" height="260" field="SPECNEEDS_DEFAULT"/>
    <checkbox name="chkActive" left="9800" top="30" width="200" height="260" field="ACTIVE"/>
    <line name="Line4" left="0" top="320" width="10800" height="0"/>
  </section>
  <section kind="pageFooter" name="PageFooter" height="320">
    <field name="txtDate" left="0" top="40" width="4000" height="260"/>
    <label name="lblPage" left="8400" top="40" width="600" height="260" text="Page" align="right"/>
    <field name="txtPage" left="9060" top="40" width="500" height="260" pageField="pageNumber" align="center"/>
    <label name="lblOf" left="9560" top="40" width="300" height="260" text="of" align="center"/>
    <field name="txtPages" left="9900" top="40" width="500" height="260" pageField="pageCount" align="center"/>
  </section>
</report>
)";

}  // namespace

report::Document tripTypeReport(AppContext& ctx, const db::Sql& listSql) {
    report::Report rpt(report::parseLayout(QByteArray(TripTypeLayout), QStringLiteral("ActiveReport1.rpx")));
    auto source = std::make_shared<report::SqliteDataSource>();
    // The same name as the layout's dataSource attribute; the two have to change together. The
    // source gets the path of the database file, not the open connection.
    source->add(QStringLiteral("Routing"), ctx.connection(Database::Zivavid).path());
    rpt.setDataSource(source);
    // Takes the place of the layout's SELECT * FROM RIDEKIND, so the print follows the list. The
    // query has to return RIDEKIND, DESCRIPTION, DEFAULT, SPECNEEDS_DEFAULT and ACTIVE, the
    // columns the detail controls are bound to.
    rpt.setSql(listSql);
    // DistName and txtDate have neither a field nor a pageField in the layout, so their text is
    // set here, once for the whole run. A control renamed in the layout has to be renamed here
    // too.
    rpt.control(QStringLiteral("DistName"))->setText(lookups::GetDistrictName(ctx));
    // The date and time at which the report was started.
    rpt.control(QStringLiteral("txtDate"))->setText(text::dateTimeText(sys::now()));
    report::Document pages = rpt.run();
    pages.title = QStringLiteral("Trip Types");
    return pages;
}

void printTripTypes(AppContext& ctx, const CodeTable& /*table*/, const db::Sql& listSql, QWidget* parent) {
    // Kept from one call to the next. The QPointer turns null when the window is destroyed, so the
    // next print opens a new one instead of using a dangling pointer.
    static QPointer<report::ReportViewerWindow> preview;
    // Made before the window is touched: when this throws, an open preview keeps its earlier
    // pages.
    report::Document pages = tripTypeReport(ctx, listSql);
    if (!preview) {
        preview = report::ReportViewerWindow::open(std::move(pages), ctx.paths.progPath, parent);
        preview->setObjectName(QStringLiteral("TripTypePreview"));
        return;
    }
    preview->setDocument(std::move(pages));
    // The user may have hidden the window or covered it with another, so it is shown and raised
    // again.
    preview->show();
    preview->raise();
}

}  // namespace zv::setup
