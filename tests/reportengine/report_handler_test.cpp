/*
 * Prints a report of three nested layouts whose scripts take their queries, texts and embedded
 * layouts from one RptHandler, and compares the texts. The database and layouts are written to a
 * temporary folder, the handler's public fields are filled, and loadReport() builds the report
 * from them; the data source has to be set before run(). The same handler is loaded once more at
 * the end with a blank sub-report name.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"
#include "reportengine/report_handler.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// The script goes in as CDATA, so its quotes need no escaping, but it must not contain the closing
// mark ]]>. One arg() call with three values fills the markers in a single pass, so a %1 inside a
// script would stay as text.
QString layout(const QString& name, const QString& script, const QString& sub = {}) {
    return QStringLiteral(R"xml(<report name="%1">
  <sql>SELECT INT_STOPID, ADDR1 FROM STOPS ORDER BY INT_STOPID</sql>
  <section kind="detail" height="520">
    <field name="txtLine" left="0" width="6000" height="260"/>
    <subreport name="Sub" left="500" top="260" width="5000" height="260"%3/>
  </section>
  <script><![CDATA[%2]]></script>
</report>)xml")
        .arg(name, script, sub);
}

}  // namespace

TEST(RptHandler, GivesLayoutsTheirQueriesTextsAndEmbeddedLayouts) {
    QTemporaryDir dir;
    makeRunDatabase(dir.filePath("work.db"), 1, 2, 0);
    writeText(dir.filePath("Main.rpx"), layout("Main", R"(
function ReportStart() {
    rpt.Source = MyClass.GetSQL();
    Sub.Report = MyClass.GetSubreport();
}
function Detail_Format() {
    txtLine.Text = MyClass.GetDistrict() + " / " + MyClass.GetComment() + " / " + MyClass.GetDate();
    Sub.Report.SetSQL(MyClass.GetSubSQL(), [Fields("INT_STOPID")]);
}
)"));
    writeText(dir.filePath("Sub.rpx"), layout("Sub", R"(
function ReportStart() { Sub.Report = MyClass.GetSubSubreport1(); }
function Detail_Format() { txtLine.Text = "stop " + Fields("ADDR1"); Sub.Report.SetSQL(MyClass.GetSubSubSQL2(), [Fields("INT_STOPID")]); }
)"));
    writeText(dir.filePath("SubSub.rpx"), layout("SubSub", R"(
function Detail_Format() { txtLine.Text = "inner " + Fields("INT_STOPID") + " " + typeof MyClass; }
)"));

    RptHandler handler;
    handler.MyPath = dir.path() + "\\";
    // Differs in case from the Main.rpx written above, so the lookup has to ignore case.
    handler.MyReport = "main.RPX";
    handler.MySubReport = "Sub.rpx";
    handler.MySubSubReport1 = "SubSub.rpx";
    handler.MySubSubReport2 = " ";
    // Narrows the two stops to stop 2, where the layout's own SQL would print both. The innermost
    // text ends in "undefined" because MyClass does not reach that script.
    handler.MySQL = "SELECT * FROM STOPS WHERE INT_STOPID = 2";
    handler.MySubSQL = "SELECT * FROM STOPS WHERE INT_STOPID = ?";
    handler.MySubSubSQL = "SELECT * FROM STOPS WHERE INT_STOPID = ?";
    handler.MyDistrict = "Maple District";
    handler.MyComment = "Fall routes";
    handler.MyDate = QDateTime(QDate(2025, 9, 2), QTime(7, 5));
    EXPECT_EQ(handler.GetSubSubSQL2(), handler.GetSubSubSQL());

    auto report = handler.loadReport();
    auto source = std::make_shared<SqliteDataSource>();
    source->add(QString(), dir.filePath("work.db"));
    report->setDataSource(source);
    EXPECT_EQ(allTexts(report->run()), (QStringList{"Maple District / Fall routes / 9/2/2025 7:05:00 AM",
                                                    "stop 20 Main St", "inner 2 undefined"}));

    // A missing embedded layout fails the script that asked for it, with the file's name.
    handler.MySubReport = " ";
    try {
        auto failing = handler.loadReport();
        failing->setDataSource(source);
        failing->run();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrScriptFailed);
        EXPECT_TRUE(e.description().contains("cannot be opened")) << e.what();
    }
}
