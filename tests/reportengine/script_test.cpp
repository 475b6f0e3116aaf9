/*
 * Loads one small layout with scripts supplied by the tests and checks what their event functions
 * change in the printed texts, or which Error a bad script raises. The fixture writes the database
 * and the student layout for each test; report() then writes and loads the scripted layout and
 * attaches the data, the MyClass object and a time limit, leaving the run to the caller. Handler
 * has Q_OBJECT in a source file, so script_test.moc must be included at the end.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// What a program hands a layout's script: its query, its texts and its embedded layouts.
class Handler final : public QObject {
    Q_OBJECT
public:
    // Has to be set before a script calls GetSubreport(), which builds the path of students.rpx
    // from it.
    QString folder;
    Q_INVOKABLE QString GetSQL() const { return QStringLiteral("SELECT * FROM STOPS ORDER BY RUN, RUNSEQ"); }
    Q_INVOKABLE QString GetDistrict() const { return QStringLiteral("Maple <District>"); }
    // Loads a new report on each call and gives up ownership through release(), so this object
    // keeps nothing to delete.
    Q_INVOKABLE QObject* GetSubreport() const { return Report::load(folder + "/students.rpx").release(); }
};

// The texts in the layout are plain starting values: txtSchool prints the word SCHOOL as it
// stands, and txtDate would print "Now()" if no script replaced it.
QString scriptedLayout(const QString& script) {
    return QStringLiteral(R"xml(<report name="Scripted">
  <sql>SELECT * FROM STOPS ORDER BY RUN, RUNSEQ</sql>
  <section kind="pageHeader" height="260">
    <field name="DistName" left="0" width="3000" height="260" text="District Name"/>
  </section>
  <group field="RUN">
    <section kind="groupHeader" height="260">
      <field name="RptHeader1" left="0" width="6000" height="260"/>
    </section>
    <section kind="groupFooter" height="0"/>
  </group>
  <section kind="detail" height="520">
    <field name="txtAddr" left="0" width="3000" height="260" field="ADDR1"/>
    <field name="txtSchool" left="3000" width="2000" height="260" text="SCHOOL"/>
    <subreport name="SubStudents" left="500" top="260" width="5000" height="260"/>
  </section>
  <section kind="pageFooter" height="260">
    <field name="txtDate" left="0" width="3000" height="260" text="Now()"/>
  </section>
  <script><![CDATA[%1]]></script>
</report>)xml")
        .arg(script);
}

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        // Two runs of two stops with one student at each stop; the expected texts of the events
        // test count on these numbers.
        makeRunDatabase(m_dir.filePath("work.db"), 2, 2, 1);
        writeText(m_dir.filePath("students.rpx"), studentLayoutXml());
        m_source = std::make_shared<SqliteDataSource>();
        m_source->add(QString(), m_dir.filePath("work.db"));
        m_handler.folder = m_dir.path();
    }
    // The handler is passed by address, so a report must be gone before the fixture is; the tests
    // keep theirs in local variables. The limit of 300 ms makes the endless loops end quickly.
    std::unique_ptr<Report> report(const QString& script) {
        writeText(m_dir.filePath("Scripted.rpx"), scriptedLayout(script));
        auto r = Report::load(m_dir.filePath("Scripted.rpx"));
        r->setDataSource(m_source);
        r->addScriptObject(QStringLiteral("MyClass"), &m_handler);
        r->setScriptTimeLimitMs(300);
        return r;
    }
    // Loading happens inside the try too, so an Error counts whether it comes from reading the
    // layout or from running it. Its description must hold the given part and the quoted name of
    // the layout.
    void expectFailure(const QString& script, int number, const QString& part) {
        try {
            report(script)->run();
            ADD_FAILURE() << "ran: " << script.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), number) << e.what();
            EXPECT_TRUE(e.description().contains(part)) << e.what();
            EXPECT_TRUE(e.description().contains("\"Scripted\"")) << e.what();
        }
    }

    QTemporaryDir m_dir;
    std::shared_ptr<SqliteDataSource> m_source;
    Handler m_handler;
    // The events test expects Now() to print 9/2/2025 7:05:00 AM, which needs a clock that does
    // not follow real time.
    zv::test::FakeClock m_clock;
};

}  // namespace

TEST_F(Scripts, EventsSetTextsQueriesVisibilityAndSubreports) {
    // FetchData stores the run before the group header prints it. Detail_Format then sets up the
    // row: at RUNSEQ 1 the address is bold and SCHOOL is hidden, at RUNSEQ 2 the reverse, so
    // SCHOOL follows "20 Main St" but not "10 Main St". SetSQL binds the current stop to the
    // question mark, which puts one student under each stop.
    auto r = report(R"(
var runId = "", events = [];
function ReportStart() {
    rpt.Source = MyClass.GetSQL();
    DistName.Text = MyClass.GetDistrict();
    SubStudents.Report = MyClass.GetSubreport();
    events.push("start");
}
function FetchData(eof) {
    if (!eof) runId = Fields("RUN");
}
function GroupHeader1_Format() {
    RptHeader1.Text = "Driver Instructions for Run: " + runId.trim() + " - " + DataControl1.Fields("ADDR1");
}
function Detail_Format() {
    txtSchool.Visible = Fields("RUNSEQ") == 2;
    txtAddr.FontBold = Fields("RUNSEQ") == 1;
    SubStudents.Report.SetSQL("SELECT * FROM STUDENTS WHERE INT_STOPID = ?", [Fields("INT_STOPID")]);
}
function PageFooter_Format() { txtDate.Text = Now(); }
function ReportEnd() { SubStudents.Report = null; }
)");
    const Document document = r->run();
    const QStringList texts = allTexts(document);
    EXPECT_EQ(texts, (QStringList{"Maple <District>",
                                  "Driver Instructions for Run: R0001 - 10 Main St",
                                  "10 Main St",
                                  "Student 1-1-1",
                                  "Grade:",
                                  "01",
                                  "20 Main St",
                                  "SCHOOL",
                                  "Student 1-2-1",
                                  "Grade:",
                                  "01",
                                  "Driver Instructions for Run: R0002 - 10 Main St",
                                  "10 Main St",
                                  "Student 2-1-1",
                                  "Grade:",
                                  "01",
                                  "20 Main St",
                                  "SCHOOL",
                                  "Student 2-2-1",
                                  "Grade:",
                                  "01",
                                  "9/2/2025 7:05:00 AM"}));
    bool boldFirstStop = false;
    // Whole texts are compared, so the group header, which also ends in "10 Main St", does not
    // match. Where several items match, the last one decides.
    for (const Item& item : document.pages[0].items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == "10 Main St")
            boldFirstStop = t->font().bold;
    EXPECT_TRUE(boldFirstStop);
    EXPECT_EQ(r->control("SubStudents")->subreport(), nullptr);  // released in ReportEnd
}

TEST_F(Scripts, FailingAndEndlessScriptsBecomeErrorsThatNameTheEvent) {
    expectFailure("function Detail_Format() { undefinedThing.Text = 1; }", ErrScriptFailed, "Detail_Format");
    expectFailure("function ReportStart() { throw new Error('no run'); }", ErrScriptFailed, "no run");
    expectFailure("this is not javascript", ErrScriptFailed, "main part");
    expectFailure("function GroupHeader1_Format() { while (true) {} }", ErrScriptTimeLimit,
                  "GroupHeader1_Format");
    expectFailure("while (true) {}", ErrScriptTimeLimit, "main part");
    // After an interrupted call the same report runs again.
    auto r = report("var n = 0; function Detail_Format() { if (++n == 1) while (true) {} }");
    EXPECT_THROW(r->run(), Error);
    EXPECT_NO_THROW(r->run());
}

TEST_F(Scripts, ScriptsReachOnlyTheReportObjects) {
    // No module loader, no network, no file access and no Qt helpers in a layout's engine.
    auto r = report(R"(
function ReportStart() {
    DistName.Text = [typeof require, typeof XMLHttpRequest, typeof Qt, typeof print, typeof importScripts].join(",");
}
)");
    // typeof on an undeclared name gives "undefined" instead of raising an error, so one joined
    // text can report on five names. DistName stands in the page header and is therefore the first
    // text.
    EXPECT_EQ(allTexts(r->run()).front(), "undefined,undefined,undefined,undefined,undefined");
}

TEST_F(Scripts, AScriptAssignedSubreportThatIsItsHostIsRefused) {
    // Here rpt is the report that holds SubStudents, so embedding it would nest without end. The
    // error keeps its own number on the way out and does not turn into ErrScriptFailed, although a
    // script caused it.
    auto r = report("function ReportStart() { SubStudents.Report = rpt; }");
    try {
        r->run();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSubreportLoop);
    }
}

#include "script_test.moc"
