// The preview window that every program shows its reports in, and its export of the shown pages;
// the export panel that the report windows share.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "reportengine/viewer/export_panel.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

using report::ExportFormat;

// Builds a minimal document to export: one page with one text item, placed an inch from the left
// and top edges at 1440 units to the inch. The export test looks for its text in the written file.
report::Document onePage() {
    report::Document doc;
    report::Page page;
    report::TextItem text;
    text.rect = QRectF(1440, 1440, 4000, 300);
    text.text = QStringLiteral("Run E001-A01");
    page.items.push_back(text);
    doc.pages.push_back(page);
    return doc;
}

TEST(ReportViewerWindow, ExportsTheShownPagesOnlyToABrowsedName) {
    ScriptedMessages messages;
    ChosenFiles files;
    QTemporaryDir dir;
    report::ReportViewerWindow preview;
    // The trailing slash matters: the file dialog is expected to receive the folder exactly as set
    // here.
    preview.setExportFolder(dir.path() + "/");
    preview.setDocument(onePage());
    report::ExportPanel& panel = *preview.exportPanel();
    // The viewer's Export tool leads to the export of the pages.
    EXPECT_EQ(preview.tabs()->currentWidget(), preview.viewer());
    // The action is found by its object name; if that changes, findChild returns null and this
    // line crashes instead of reporting a failed check.
    preview.viewer()->findChild<QAction*>("Export")->trigger();
    EXPECT_TRUE(preview.tabs()->currentWidget()->isAncestorOf(&panel));
    EXPECT_FALSE(preview.exportButton()->isEnabled());
    panel.exportBox()->click();
    EXPECT_TRUE(preview.exportButton()->isEnabled());
    EXPECT_TRUE(panel.nameBox()->isEnabled());
    EXPECT_FALSE(panel.findChild<QLabel*>("ExportFileName_Label")->isEnabled());  // the preview's stays off
    EXPECT_FALSE(panel.format().has_value());  // no type and no name proposed
    EXPECT_TRUE(panel.fileName().isEmpty());

    // A name but no type: a message, nothing written.
    files.answer(dir.filePath("notype.txt"));
    panel.browse();
    EXPECT_EQ(files.asked.back().initialDir, dir.path() + "/");
    EXPECT_FALSE(preview.exportPages());
    EXPECT_FALSE(QFile::exists(dir.filePath("notype.txt")));
    EXPECT_TRUE(messages.sawText("Export File Type"));

    panel.option(ExportFormat::Pdf)->click();
    files.answer(dir.filePath("runs.pdf"));
    panel.browse();
    panel.option(ExportFormat::Text)->click();  // a new type clears the browsed name
    // A cleared name is a single space, not an empty string, and exportPages must still treat it
    // as no name entered.
    EXPECT_EQ(panel.fileName(), " ");
    EXPECT_FALSE(preview.exportPages());
    EXPECT_TRUE(messages.sawText("You did not enter an Export File Name"));

    files.answer(dir.filePath("runs.txt"));
    panel.browse();
    // ASSERT ends the test on failure, since the checks below read the file that this export
    // writes.
    ASSERT_TRUE(preview.exportPages());
    EXPECT_EQ(preview.exportStatus()->text(), "Report Exported");
    QFile written(dir.filePath("runs.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Run E001-A01"));

    // Unticking disables Export; the type and the name stay.
    panel.exportBox()->click();
    EXPECT_FALSE(preview.exportButton()->isEnabled());
    EXPECT_EQ(panel.fileName(), dir.filePath("runs.txt"));
}

TEST(ReportViewerWindow, NoPagesOrAFailedWriteIsNotReportedAsExported) {
    ScriptedMessages messages;
    ChosenFiles files;
    QTemporaryDir dir;
    report::ReportViewerWindow preview;
    report::ExportPanel& panel = *preview.exportPanel();
    // Export, type and name are all set before the first attempt, so the missing pages are what is
    // left to refuse it.
    panel.setExporting(true);
    panel.chooseFormat(ExportFormat::Html);
    files.answer(dir.filePath("empty.htm"));
    panel.browse();
    EXPECT_FALSE(preview.exportPages());  // nothing shown yet
    EXPECT_TRUE(messages.sawText("no pages"));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.htm")));
    EXPECT_NE(preview.exportStatus()->text(), "Report Exported");

    preview.setDocument(onePage());
    files.answer(dir.filePath("empty.htm/below.htm"));  // below a folder that is not there
    panel.browse();
    EXPECT_FALSE(preview.exportPages());
    EXPECT_TRUE(messages.sawText("could not be written"));
    // The status label is hidden after a failed write, so it cannot show a success text beside the
    // error message.
    EXPECT_TRUE(preview.exportStatus()->isHidden());
}

TEST(ExportPanel, TheNameFollowsTheOptionsBrowseAndClear) {
    ScriptedMessages messages;
    ChosenFiles files;
    // The stored folder ends in a space. The proposed name is built without it, giving
    // /prog/QORReport.RTF, while the dialog's start folder keeps it.
    report::ExportPanel panel("/prog/ ");
    EXPECT_FALSE(panel.nameBox()->isEnabled());
    panel.exportBox()->click();
    EXPECT_TRUE(panel.findChild<QLabel*>("ExportFileName_Label")->isEnabled());
    EXPECT_TRUE(panel.option(ExportFormat::Rtf)->isChecked());
    EXPECT_EQ(panel.fileName(), "/prog/QORReport.RTF");
    // The path has 3 + 150 + 11 = 164 characters, so any shortening would show up in fileName().
    // Its .pdf ending is kept although Rtf is the checked type when browse() is called.
    const QString longPath = "/a/" + QString(150, 'x') + "/report.pdf";
    files.answer(longPath);
    panel.browse();
    EXPECT_EQ(panel.fileName(), longPath);  // whole, however long
    EXPECT_EQ(files.asked.front().title, "Report File Location Selection");
    EXPECT_EQ(files.asked.front().initialDir, "/prog/ ");  // as stored
    EXPECT_TRUE(files.asked.front().filter.startsWith("Rich Text Format files (*.rtf)"));
    // A new type replaces the browsed name with a proposed one here, unlike the preview window's
    // panel, which proposes no name and clears the browsed one.
    panel.option(ExportFormat::Pdf)->click();
    EXPECT_EQ(panel.fileName(), "/prog/QORReport.PDF");
    panel.exportBox()->click();  // off: the name stays
    EXPECT_EQ(panel.fileName(), "/prog/QORReport.PDF");
    EXPECT_TRUE(panel.checkBeforePrint());
    panel.setExporting(true);
    // With export off, checkBeforePrint() has just passed; with export on, a cleared name makes it
    // fail with a message.
    panel.clearName();
    EXPECT_FALSE(panel.checkBeforePrint());
    EXPECT_TRUE(messages.sawText("You did not enter an Export File Name"));
}

}  // namespace
}  // namespace zv::test
