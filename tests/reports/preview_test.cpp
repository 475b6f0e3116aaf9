// The preview of the customised reports and its export of the shown pages.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "reportengine/viewer/report_viewer.h"
#include "reports/choosers/export_panel.h"
#include "reports/choosers/report_preview.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

using report::ExportFormat;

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

TEST(ReportPreview, ExportsTheShownPagesOnlyToABrowsedName) {
    ScriptedMessages messages;
    ChosenFiles files;
    QTemporaryDir dir;
    reports::ReportPreview preview(dir.path() + "/");
    preview.setDocument(onePage());
    reports::ExportPanel& panel = *preview.exportPanel();
    EXPECT_FALSE(preview.exportButton()->isEnabled());
    panel.exportBox()->click();
    EXPECT_TRUE(preview.exportButton()->isEnabled());
    EXPECT_FALSE(panel.format().has_value());  // no type and no name proposed
    EXPECT_TRUE(panel.fileName().isEmpty());

    // A name but no type: a message, nothing written.
    files.answer(dir.filePath("notype.txt"));
    panel.browse();
    EXPECT_FALSE(preview.exportPages());
    EXPECT_FALSE(QFile::exists(dir.filePath("notype.txt")));
    EXPECT_TRUE(messages.sawText("Export File Type"));

    panel.option(ExportFormat::Pdf)->click();
    files.answer(dir.filePath("runs.pdf"));
    panel.browse();
    panel.option(ExportFormat::Text)->click();  // a new type clears the browsed name
    EXPECT_EQ(panel.fileName(), " ");
    EXPECT_FALSE(preview.exportPages());
    EXPECT_TRUE(messages.sawText("You did not enter an Export File Name"));

    files.answer(dir.filePath("runs.txt"));
    panel.browse();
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

TEST(ReportPreview, NoPagesOrAFailedWriteIsNotReportedAsExported) {
    ScriptedMessages messages;
    ChosenFiles files;
    QTemporaryDir dir;
    reports::ReportPreview preview(dir.path() + "/");
    reports::ExportPanel& panel = *preview.exportPanel();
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
    EXPECT_TRUE(preview.exportStatus()->isHidden());
}

}  // namespace
}  // namespace zv::test
