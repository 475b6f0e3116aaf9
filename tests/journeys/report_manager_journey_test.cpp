// The office keeps its own version of a standard run report. The report manager starts as a process
// on the demo district; in a process of their own its windows copy "Run / Stop Short List Report"
// under a new name, the designer moves a field and renames a label and saves, and exports its
// preview as HTML pages with a style sheet and as Unicode text, both carrying the district's name;
// the report manager and the run program start again as processes on the changed files, and in another
// process the run program's report chooser prints the copy: its PDF carries the new label, and the field
// stands where the designer put it. The windows are driven by processes of this test program, as the
// programs' main() opens them, since neither program prints a chosen report without a person at the screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/rights.h"
#include "installation/layout.h"
#include "installation/users.h"
#include "platform/system/files.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/property_grid.h"
#include "reportengine/export.h"
#include "reportengine/viewer/export_window.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reportmanager/catalogue/catalogue_window.h"
#include "reportmanager/designer/designer_window.h"
#include "reportmanager/report_manager_program.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/choosers/run_reports.h"
#include "tests/journeys/in_process_program.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv {
namespace {

// Where the text of a page first stands: its left edge in twips, or -1.
double leftOf(const report::Document& document, const QString& text) {
    for (const report::Page& page : document.pages)
        for (const report::Item& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item); t && t->text == text)
                return t->rect.left();
    return -1;
}

report::Document printFromChooser(AppContext& ctx, const QString& reportName, const QString& run) {
    const reports::RunSelection selection{db::Sql("SELECT RUN.* FROM RUN WHERE RUN.RUN = ?", {run}), {}};
    reports::CustomReportChooser* chooser =
        reports::showRunSearchReports(ctx, nullptr, [=] { return selection; });
    int row = -1;
    for (size_t i = 0; i < chooser->entries().size(); ++i)
        if (chooser->entries()[i].name == reportName)
            row = int(i);
    EXPECT_GE(row, 0) << reportName.toStdString();
    chooser->reportList()->setCurrentIndex(row);
    EXPECT_TRUE(chooser->print());
    report::Document pages = reports::CustomReportChooser::viewer()->viewer()->document();
    chooser->close();
    return pages;
}

// Which step of the journey a process of this test program runs: each is a test only in the process
// started for it, so an ordinary run neither lists nor skips it.
constexpr const char* StepVariable = "ZIVAVID_REPORT_JOURNEY_STEP";
constexpr const char* PdfVariable = "ZIVAVID_REPORT_JOURNEY_PDF";

// The report manager's windows, as its main() opens them: the copy, the designer's changes, the save.
void redesignInReportManager() {
    test::ScriptedMessages messages;
    StartOptions options = reportmanager::printcraftStartOptions();
    options.takesUserId = false;  // the process above checked the sign-on
    test::InProcessProgram manager(options);
    ASSERT_TRUE(manager.ready);

    // Copy the standard report under a new name; its properties window opens on the copy.
    reportmanager::CatalogueWindow catalogue(manager.ctx);
    std::unique_ptr<reportmanager::DesignerWindow> designerWindow;
    catalogue.setDesignerOpener([&](const QString& path, bool standard) {
        designerWindow = std::make_unique<reportmanager::DesignerWindow>(manager.ctx);
        designerWindow->setSaveAllowed(!standard);
        ASSERT_TRUE(designerWindow->LoadReport(path));
        designerWindow->show();
    });
    catalogue.show();
    catalogue.selectRow(catalogue.list()->findRow("RunStopList_Short1", 0));
    catalogue.Add_Click();
    ASSERT_NE(catalogue.copyWindow(), nullptr);
    catalogue.copyWindow()->newName()->setText("Office Run List");
    catalogue.copyWindow()->newShort()->setText("OfficeRuns");
    catalogue.copyWindow()->Create_Click();
    ASSERT_NE(catalogue.propertiesWindow(), nullptr);
    catalogue.propertiesWindow()->workWithLayout(reportmanager::LayoutRole::Main);
    ASSERT_TRUE(designerWindow);
    EXPECT_EQ(designerWindow->designer()->path(),
              sys::joinPath(manager.ctx.paths.reportPath, "OfficeRuns.rpx"));

    // Move the run field right by half an inch and rename its label, through the canvas and the grid.
    report::LayoutDesigner* designer = designerWindow->designer();
    const auto sections = designer->currentLayout().sections();
    report::ControlRef field, label;
    for (int s = 0; s < int(sections.size()); ++s)
        for (int i = 0; i < int(sections[s]->controls.size()); ++i) {
            if (sections[s]->controls[i].name == "txtRunHead")
                field = {s, i};
            if (sections[s]->controls[i].name == "lblRunHead")
                label = {s, i};
        }
    ASSERT_GE(field.section, 0);
    ASSERT_GE(label.section, 0);
    designer->canvas()->setSelection({field});
    designer->canvas()->moveSelection(720, 0);
    designer->canvas()->setSelection({label});
    report::PropertyModel* grid = designer->properties()->propertyModel();
    grid->setData(grid->index(grid->rowOf("Text"), 1), "Bus:", Qt::EditRole);
    ASSERT_TRUE(designerWindow->SaveRpt_Click());

    // Its preview exported with options chosen: HTML pages with their style sheet in the program
    // folder (no folder given), and the text in Unicode.
    designerWindow->selectTab(1);
    ASSERT_TRUE(test::eventually([&] { return !designerWindow->isPreviewing(); }, 60000));
    ASSERT_GT(designerWindow->viewer()->document().pageCount(), 0);
    const std::unique_ptr<report::ExportWindow> exporter = designerWindow->newExportWindow();
    exporter->chooseFormat(report::ExportFormat::Html);
    exporter->fileBox(report::ExportFormat::Html)->setText("office");
    exporter->findChild<QCheckBox*>("CreateCSS")->setChecked(true);
    ASSERT_TRUE(exporter->btnOK_Click());
    exporter->chooseFormat(report::ExportFormat::Text);
    exporter->fileBox(report::ExportFormat::Text)
        ->setText(sys::joinPath(manager.ctx.paths.progPath, "office.txt"));
    exporter->findChild<QCheckBox*>("Unicode")->setChecked(true);
    ASSERT_TRUE(exporter->btnOK_Click());
    designerWindow->close();
}

// The run program's report chooser prints the standard report and the copy; the copy goes to `pdf`.
void printFromRunProgram(const QString& pdf) {
    test::ScriptedMessages messages;
    test::InProcessProgram runs({.programName = "Legdesk",
                                 .title = "Runs",
                                 .startupModule = "RunStartup",
                                 .databases = Databases::all()});
    ASSERT_TRUE(runs.ready);
    const QString run = runs.ctx.zivavid->scalar("SELECT RUN FROM RUN ORDER BY RUN LIMIT 1").toString();
    ASSERT_FALSE(run.isEmpty());
    const report::Document standard = printFromChooser(runs.ctx, "Run / Stop Short List Report", run);
    const report::Document mine = printFromChooser(runs.ctx, "Office Run List", run);
    ASSERT_GE(leftOf(standard, run.trimmed()), 0);
    EXPECT_EQ(leftOf(mine, run.trimmed()), leftOf(standard, run.trimmed()) + 720);
    EXPECT_GE(leftOf(standard, "Run:"), 0);
    EXPECT_EQ(leftOf(mine, "Run:"), -1);
    report::exportDocument(mine, report::ExportFormat::Pdf, pdf);
    if (auto* viewer = reports::CustomReportChooser::viewer())
        viewer->close();
}

class JourneyStep final : public ::testing::Test {
public:
    explicit JourneyStep(QString step) : m_step(std::move(step)) {}
    void TestBody() override {
        if (m_step == "redesign")
            redesignInReportManager();
        else
            printFromRunProgram(qEnvironmentVariable(PdfVariable));
    }

private:
    QString m_step;
};

const bool stepRegistered = [] {
    const QString step = qEnvironmentVariable(StepVariable);
    if (step.isEmpty())
        return false;
    ::testing::RegisterTest("ReportManagerJourneyStep", "RunsWhenAsked", nullptr, nullptr, __FILE__, __LINE__,
                            [step]() -> ::testing::Test* { return new JourneyStep(step); });
    return true;
}();

// One step in a process of its own on the installation; it meets the others only through the files.
void runStep(const QString& configDir, const QString& step, const QStringList& environment = {}) {
    const test::ProgramRun run = test::runProgram(
        QCoreApplication::applicationFilePath(), {"--gtest_filter=ReportManagerJourneyStep.RunsWhenAsked"},
        configDir, QStringList{QStringLiteral("%1=%2").arg(StepVariable, step)} + environment, 120000);
    EXPECT_TRUE(run.finished && run.exitCode == 0 && run.output.contains("[  PASSED  ] 1 test"))
        << step.toStdString() << ": " << run.output.toStdString();
}

TEST(ReportManagerJourney, ACopiedRunReportIsRedesignedAndPrintedByTheRunProgram) {
    auto inst = test::TempInstallation::demo(300);
    auto users = db::Connection::open(inst->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
    const QString proof = signOn(*users, inst->userId(), inst->password()).value();
    const auto startsOnIt = [&](const char* program) {
        const test::ProgramRun started =
            test::runProgram(program, {inst->userId()}, inst->configDir(),
                             {"ZIVAVID_SIGNON=" + proof, "ZIVAVID_REPORT_FIRST_WINDOW=1"});
        EXPECT_TRUE(started.finished && started.exitCode == 0 && started.output.contains("first-window"))
            << program << ": " << started.output.toStdString();
    };
    startsOnIt("Printcraft");
    runStep(inst->configDir(), "redesign");
    ASSERT_FALSE(::testing::Test::HasFailure());

    // The designer's exports lie in the program folder, with the district's name in their header.
    const QString program = inst->folder(install::Folder::Program);
    const QString district =
        db::Connection::open(inst->path(install::DatabaseFile::Routing), db::OpenMode::ReadOnly)
            ->scalar("SELECT DistName FROM DISTRICT")
            .toString()
            .trimmed();
    ASSERT_FALSE(district.isEmpty());
    const QString html = QString::fromUtf8(sys::readFile(program + "/office.htm").value_or(QByteArray()));
    EXPECT_TRUE(html.contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"office.css\">"));
    EXPECT_TRUE(html.contains(district.toHtmlEscaped())) << html.left(600).toStdString();
    EXPECT_TRUE(sys::readFile(program + "/office.css").value_or(QByteArray()).contains(".page div{"));
    const QByteArray unicode = sys::readFile(program + "/office.txt").value_or(QByteArray());
    ASSERT_TRUE(unicode.startsWith("\xFF\xFE"));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(unicode.constData() + 2),
                                   (unicode.size() - 2) / 2)
                    .contains(district));

    // Both programs start again on the changed files, and the run program's chooser prints the copy.
    startsOnIt("Printcraft");
    startsOnIt("Legdesk");
    QTemporaryDir out;
    const QString pdf = out.filePath("office.pdf");
    runStep(inst->configDir(), "print", {QStringLiteral("%1=%2").arg(PdfVariable, pdf)});
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Bus:")) << printed.left(400).toStdString();
}

}  // namespace
}  // namespace zv
