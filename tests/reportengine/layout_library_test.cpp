/*
 * Runs reports whose scripts create further reports by name through a LayoutLibrary. Both tests
 * fill a run database, write Stops.rpx and Students.rpx into one folder, create Stops from the
 * library, give it a data source and run it. During the run the script attaches Students to the
 * subreport control and sets a query for the current stop, so both files must be in place before
 * then.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/layout_library.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

TEST(LayoutLibrary, ScriptsCreateNamedLayoutsThatShareTheLibrary) {
    QTemporaryDir dir;
    makeRunDatabase(dir.filePath("work.db"), 1, 2, 2);
    // The result depends on event order: FetchData stores the row's INT_STOPID before
    // Detail_Format binds it to the question mark. One Students report, created in ReportStart,
    // serves all rows and gets a new query for each.
    writeText(dir.filePath("Stops.rpx"), R"(<report name="Stops">
  <sql>SELECT * FROM STOPS ORDER BY RUNSEQ</sql>
  <section kind="detail" height="520">
    <field name="txtAddr" left="0" width="3000" height="260" field="ADDR1"/>
    <subreport name="SubStudents" left="500" top="260" width="5000" height="260"/>
  </section>
  <script><![CDATA[
var stop = 0;
function ReportStart() { SubStudents.Report = Layouts.Create("Students"); }
function FetchData(eof) { if (!eof) stop = Fields("INT_STOPID"); }
function Detail_Format() { SubStudents.Report.SetSQL("SELECT * FROM STUDENTS WHERE INT_STOPID = ?", [stop]); }
]]></script>
</report>)");
    writeText(dir.filePath("Students.rpx"), studentLayoutXml());

    LayoutLibrary library(dir.path());
    auto report = library.create("Stops");
    auto source = std::make_shared<SqliteDataSource>();
    source->add(QString(), dir.filePath("work.db"));
    report->setDataSource(source);
    EXPECT_EQ(allTexts(report->run()),
              (QStringList{"10 Main St", "Student 1-1-1", "Grade:", "01", "Student 1-1-2", "Grade:", "02",
                           "20 Main St", "Student 1-2-1", "Grade:", "01", "Student 1-2-2", "Grade:", "02"}));
    EXPECT_THROW(library.create("../Stops"), Error);
    EXPECT_THROW(library.create("Missing"), Error);
}

// A script may give a subreport a new report on every row; the reports it replaces must outlive
// the run without being freed twice.
TEST(LayoutLibrary, ASubreportGivenANewReportOnEveryRowRunsAndEnds) {
    QTemporaryDir dir;
    makeRunDatabase(dir.filePath("work.db"), 1, 400, 2);
    writeText(dir.filePath("Stops.rpx"), R"(<report name="Stops">
  <sql>SELECT * FROM STOPS ORDER BY RUNSEQ</sql>
  <section kind="detail" height="520">
    <field name="txtAddr" left="0" width="3000" height="260" field="ADDR1"/>
    <subreport name="SubStudents" left="500" top="260" width="5000" height="260"/>
  </section>
  <script><![CDATA[
var stop = 0;
function FetchData(eof) { if (!eof) stop = Fields("INT_STOPID"); }
function Detail_Format() {
    SubStudents.Report = Layouts.Create("Students");
    SubStudents.Report.SetSQL("SELECT * FROM STUDENTS WHERE INT_STOPID = ?", [stop]);
}
]]></script>
</report>)");
    // The students' layout has a script of its own, so each created report also has its own engine.
    QString students = studentLayoutXml();
    // The closing tag occurs once in the student layout, so one script is inserted, just before
    // it.
    students.replace("</report>",
                     "<script>function Detail_Format() { txtGrade.Visible = true; }</script></report>");
    writeText(dir.filePath("Students.rpx"), students);

    // The library, report and data source are destroyed at the end of each round, so the second
    // round starts after a full teardown of the first.
    for (int round = 0; round < 2; ++round) {
        LayoutLibrary library(dir.path());
        auto report = library.create("Stops");
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), dir.filePath("work.db"));
        report->setDataSource(source);
        const QStringList texts = allTexts(report->run());
        // One run of 400 stops with 2 students each gives 800 labels. Student 1-400-2 belongs to
        // the last stop, so finding it shows that the run reached the end.
        EXPECT_EQ(texts.count("Grade:"), 800);
        EXPECT_TRUE(texts.contains("Student 1-400-2"));
    }
}
