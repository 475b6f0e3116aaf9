// The designer window: its Save for custom layouts only, previews of the current design, the
// viewer's Open, Save and Export tools, and their failures.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "foundation/lookups/getters.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/status_line.h"
#include "reportengine/designer/layout_canvas.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/property_grid.h"
#include "reportengine/document_file.h"
#include "reportengine/layout_file.h"
#include "reportengine/viewer/export_window.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportmanager/catalogue/catalogue_store.h"
#include "reportmanager/designer/designer_window.h"
#include "tests/reportmanager/report_manager_desk.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv::reportmanager::test {
namespace {

QStringList pageTexts(const report::Document& document) {
    QStringList texts;
    for (const report::Page& page : document.pages)
        for (const report::Item& item : page.items)
            if (const auto* text = std::get_if<report::TextItem>(&item))
                texts << text->text;
    return texts;
}

class DesignerWindowTest : public ::testing::Test {
protected:
    ReportDesk desk;
    zv::test::ChosenFiles files;
    DesignerWindow window{desk.ctx};
    report::LayoutDesigner* designer() { return window.designer(); }
    // The Preview tab, once its preparation has ended (shown, failed or cancelled).
    void preview() {
        window.selectTab(1);
        ASSERT_TRUE(zv::test::eventually([&] { return !window.isPreviewing(); }));
    }
    report::Layout withScript(const QString& script) {
        report::Layout layout = designer()->currentLayout();
        layout.script = script;
        return layout;
    }
    report::Layout withQuery(const QString& sql) {
        report::Layout layout = designer()->currentLayout();
        layout.sql = sql;
        return layout;
    }
};

// A query that steps for ever and never yields a row.
const QString kEndlessQuery = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x AS RUN FROM n WHERE x < 0");

TEST_F(DesignerWindowTest, PreviewRunsTheCurrentDesignAndTheToolsComeFirst) {
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    window.show();
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("SaveRpt"))->isVisible());  // standard

    const QList<QAction*> tools = window.viewer()->toolBar()->actions();
    ASSERT_GE(tools.size(), 4);
    EXPECT_EQ(tools[0]->data().toInt(), 5001);
    EXPECT_EQ(tools[1]->data().toInt(), 5002);
    EXPECT_EQ(tools[2]->data().toInt(), 5003);
    EXPECT_TRUE(tools[3]->isSeparator());

    preview();
    EXPECT_EQ(window.tabs()->currentIndex(), 1);
    EXPECT_GT(window.viewer()->document().pageCount(), 0);
    EXPECT_TRUE(pageTexts(window.viewer()->document()).contains(QStringLiteral("Seq")));
    window.selectTab(0);
    EXPECT_TRUE(window.viewer()->document().empty());

    report::Layout changed = designer()->currentLayout();
    changed.findControl(QStringLiteral("lblSeq"))->text = QStringLiteral("Order");
    designer()->change(changed, QStringLiteral("Edit"));
    preview();
    EXPECT_TRUE(pageTexts(window.viewer()->document()).contains(QStringLiteral("Order")));
    EXPECT_FALSE(window.SaveRpt_Click());  // a standard layout is never written
    EXPECT_EQ(report::readLayoutFile(desk.file(QStringLiteral("SimpleRunStop.rpx")))
                  .findControl(QStringLiteral("lblSeq"))
                  ->text,
              QStringLiteral("Seq"));
}

// The preview prints a report of the catalogue with what the run program gives it: the district's name
// and a comment in the page header (the report's name, no title being typed here), and the date.
TEST_F(DesignerWindowTest, ThePreviewCarriesTheDistrictAndCommentOfThePrint) {
    const QString district = lookups::GetDistrictName(desk.ctx);
    ASSERT_FALSE(district.trimmed().isEmpty());
    for (const char* layout : {"SimpleRunStop.rpx", "RunRpt.rpx"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(window.LoadReport(desk.file(QString::fromUtf8(layout))));
        preview();
        const QStringList texts = pageTexts(window.viewer()->document());
        EXPECT_TRUE(texts.contains(district)) << texts.mid(0, 8).join(u'|').toStdString();
        const auto profile =
            reportOfLayout(desk.catalogue(), desk.folder(), desk.file(QString::fromUtf8(layout)));
        ASSERT_TRUE(profile);
        EXPECT_TRUE(texts.contains(profile->name));
    }
    // A layout of no report runs on its own, as before.
    desk.writeFile(QStringLiteral("Loose.rpx"),
                   *sys::readFile(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("Loose.rpx"))));
    preview();
    EXPECT_GT(window.viewer()->document().pageCount(), 0);
    EXPECT_FALSE(pageTexts(window.viewer()->document()).contains(district));
}

// Every layout of every delivered report previews with the handler the run program gives it, the
// sub-layouts alone too.
TEST_F(DesignerWindowTest, EveryDeliveredLayoutPreviewsWithItsHandler) {
    QStringList files;
    desk.catalogue().forEach(
        db::Sql("SELECT RptFormat, RptSub, RptSubSub, RptSubSub2 FROM RptProfile"), [&](const db::Row& row) {
            for (const char* column : {"RptFormat", "RptSub", "RptSubSub", "RptSubSub2"})
                if (const QString file = row.value(QLatin1String(column)).toString().trimmed();
                    !file.isEmpty())
                    files << file;
        });
    ASSERT_GT(files.size(), 20);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(window.LoadReport(desk.file(file)));
        desk.messages.clear();
        preview();
        EXPECT_TRUE(desk.messages.shown().empty()) << desk.messages.shown().front().text.toStdString();
        EXPECT_GT(window.viewer()->document().pageCount(), 0);
    }
}

TEST_F(DesignerWindowTest, FailuresAreShownAndTheWindowStaysAsItWas) {
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    const report::Layout loaded = designer()->currentLayout();
    EXPECT_FALSE(window.LoadReport(desk.file(QStringLiteral("NoSuch.rpx"))));
    EXPECT_TRUE(desk.messages.shown().empty());
    desk.writeFile(QStringLiteral("Broken.rpx"), "<report><section kind=\"detail\">");
    EXPECT_FALSE(window.LoadReport(desk.file(QStringLiteral("Broken.rpx"))));
    EXPECT_TRUE(
        desk.messages.shown().back().title.startsWith(QStringLiteral("Error Loading Report - LoadReport(")));
    EXPECT_EQ(designer()->currentLayout(), loaded);

    // A script that never ends, one that throws, a query that never ends, and a subreport file that
    // is not there.
    desk.ctx.reportQuerySeconds = 1;
    report::Layout missingSub = loaded;
    report::Control sub;
    sub.kind = report::ControlKind::Subreport;
    sub.name = QStringLiteral("SubGone");
    sub.rect = QRectF(0, 0, 1440, 200);
    sub.reportFile = QStringLiteral("Gone.rpx");
    missingSub.detail.controls.push_back(sub);
    const std::pair<report::Layout, QString> faults[] = {
        {withScript(QStringLiteral("function ReportStart() { for (;;) {} }")), QStringLiteral(" 4003 - ")},
        {withScript(QStringLiteral("function ReportStart() { throw new Error('broken on purpose'); }")),
         QStringLiteral(" 4002 - ")},
        {withQuery(kEndlessQuery), QStringLiteral("time limit of 1 seconds")},
        {missingSub, QStringLiteral("Gone.rpx")},
    };
    window.setScriptTimeLimitMs(200);
    for (const auto& [bad, said] : faults) {
        designer()->change(bad, QStringLiteral("Edit"));
        desk.messages.clear();
        preview();
        EXPECT_EQ(window.tabs()->currentIndex(), 0) << said.toStdString();
        ASSERT_FALSE(desk.messages.shown().empty());
        EXPECT_EQ(desk.messages.shown().back().title, QStringLiteral("Error: PreviewReport"));
        EXPECT_TRUE(desk.messages.shown().back().text.contains(said, Qt::CaseInsensitive))
            << desk.messages.shown().back().text.toStdString();
    }
}

TEST_F(DesignerWindowTest, CustomLayoutSavesAndDocumentsOpenAgainOrAreRefused) {
    ASSERT_EQ(copyReport(desk.catalogue(), desk.folder(),
                         {QStringLiteral("SimpleRunStop"), QStringLiteral("Mine"), QStringLiteral("Mine")}),
              CopyOutcome::Created);
    window.setSaveAllowed(true);
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("Mine.rpx"))));
    report::Layout changed = designer()->currentLayout();
    changed.findControl(QStringLiteral("lblSeq"))->rect.moveLeft(90);
    designer()->change(changed, QStringLiteral("Move"));
    ASSERT_TRUE(window.SaveRpt_Click());
    EXPECT_EQ(report::readLayoutFile(desk.file(QStringLiteral("Mine.rpx")))
                  .findControl(QStringLiteral("lblSeq"))
                  ->rect.left(),
              90);

    preview();
    const report::Document shown = window.viewer()->document();
    ASSERT_GT(shown.pageCount(), 0);
    const QString rdf = desk.file(QStringLiteral("Mine.rdf"));
    files.answer(rdf);
    report::saveDocument(shown, rdf);  // what the Save tool's window writes (tested with the engine)
    window.viewer()->clear();
    window.LoadRDF();
    EXPECT_EQ(window.viewer()->document().pageCount(), shown.pageCount());

    // A truncated document: a clear message, and the pages shown stay.
    QFile file(rdf);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    file.close();
    files.answer(rdf);
    window.LoadRDF();
    EXPECT_EQ(desk.messages.shown().back().title, QStringLiteral("Error Loading RDF file"));
    EXPECT_TRUE(desk.messages.shown().back().text.contains(QStringLiteral("damaged")));
    EXPECT_EQ(window.viewer()->document().pageCount(), shown.pageCount());
}

// The export window of the Export tool says what is missing or wrong and what it wrote, and stays
// open with its entries; a name typed for one format goes with the next.
TEST_F(DesignerWindowTest, ExportSaysWhatIsMissingWrongOrWritten) {
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    preview();
    const std::unique_ptr<report::ExportWindow> made = window.newExportWindow();
    report::ExportWindow& exporter = *made;
    const auto refused = [&](const char* saying) {
        desk.messages.clear();
        EXPECT_FALSE(exporter.btnOK_Click());
        EXPECT_TRUE(desk.messages.sawText(QString::fromUtf8(saying))) << saying;
        EXPECT_FALSE(exporter.status()->isShowing());
    };
    refused("Choose the Export Format first.");
    exporter.chooseFormat(report::ExportFormat::Pdf);
    refused("Enter the Filename of the PDF file first.");

    const QString pdf = desk.file(QStringLiteral("runs"));  // used as typed: no extension is added
    exporter.fileBox(report::ExportFormat::Pdf)->setText(pdf);
    desk.messages.clear();
    ASSERT_TRUE(exporter.btnOK_Click());
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_TRUE(sys::readFile(pdf)->startsWith("%PDF-1.4"));
    EXPECT_TRUE(exporter.status()->isShowing());
    EXPECT_TRUE(exporter.status()->text().contains(QStringLiteral("exported to ") + pdf));
    EXPECT_EQ(exporter.fileBox(report::ExportFormat::Pdf)->text(), pdf);

    // The typed name goes with a format change, under the new format's extension where it had the old.
    exporter.fileBox(report::ExportFormat::Pdf)->setText(desk.file(QStringLiteral("runs.pdf")));
    exporter.chooseFormat(report::ExportFormat::Excel);
    EXPECT_EQ(exporter.fileBox(report::ExportFormat::Excel)->text(), desk.file(QStringLiteral("runs.xlsx")));
    EXPECT_FALSE(exporter.status()->isShowing());

    // Bad entries: a message naming the box, no file, and the entries stay.
    for (const char* bad : {"12 twips", "abc", "1e9", "-5"}) {
        exporter.findChild<QLineEdit*>(QStringLiteral("BorderSpace"))->setText(QString::fromUtf8(bad));
        refused("\"Border Space:\" holds");
        EXPECT_FALSE(QFileInfo::exists(desk.file(QStringLiteral("runs.xlsx"))));
        EXPECT_EQ(exporter.findChild<QLineEdit*>(QStringLiteral("BorderSpace"))->text(),
                  QString::fromUtf8(bad));
    }
    exporter.findChild<QLineEdit*>(QStringLiteral("BorderSpace"))->setText(QStringLiteral("59.4"));
    exporter.findChild<QLineEdit*>(QStringLiteral("MinRowHeight"))->setText(QStringLiteral("99999"));
    refused("\"Min. row height:\" holds \"99999\": enter a number of twips from 0 to 8,180");
    exporter.findChild<QLineEdit*>(QStringLiteral("MinRowHeight"))->clear();  // blank is 0
    ASSERT_TRUE(exporter.btnOK_Click());
    EXPECT_TRUE(QFileInfo::exists(desk.file(QStringLiteral("runs.xlsx"))));

    // A folder that does not exist: the failure is shown, and nothing is written.
    exporter.chooseFormat(report::ExportFormat::Text);
    exporter.fileBox(report::ExportFormat::Text)->setText(desk.file(QStringLiteral("nowhere/runs.txt")));
    desk.messages.clear();
    EXPECT_FALSE(exporter.btnOK_Click());
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, QStringLiteral("Error Exporting Document"));
    EXPECT_TRUE(desk.messages.shown()[0].text.contains(QStringLiteral("folder does not exist")));

    // HTML with no folder given goes to the installation's program folder under its prefix, its
    // picture files too; a character set that is not known is refused first.
    exporter.chooseFormat(report::ExportFormat::Html);
    EXPECT_EQ(exporter.fileBox(report::ExportFormat::Html)->text(), QStringLiteral("runs"));
    auto* folder = exporter.findChild<QLineEdit*>(QStringLiteral("HTMLFolder"));
    EXPECT_EQ(folder->text(), desk.file(QStringLiteral("nowhere")));  // the typed name's folder
    folder->clear();
    EXPECT_EQ(exporter.targetPath(), sys::joinPath(desk.ctx.paths.progPath, QStringLiteral("runs.htm")));
    exporter.findChild<QLineEdit*>(QStringLiteral("Charset"))->setText(QStringLiteral("klingon"));
    refused("The character set \"klingon\" is not known.");
    exporter.findChild<QLineEdit*>(QStringLiteral("Charset"))->clear();
    ASSERT_TRUE(exporter.btnOK_Click());
    EXPECT_TRUE(sys::readFile(sys::joinPath(desk.ctx.paths.progPath, QStringLiteral("runs.htm")))
                    ->contains("Simple Run / Stop Report"));
}

// What the PDF writer cannot do is not offered as if it could: the version it writes is named, and
// the fonts it always embeds cannot be ticked.
TEST_F(DesignerWindowTest, ThePdfPanelSaysWhatTheWriterMakes) {
    const std::unique_ptr<report::ExportWindow> exporter = window.newExportWindow();
    EXPECT_TRUE(exporter->findChild<QLabel*>(QStringLiteral("PdfVersionNote"))->text().contains("PDF 1.4"));
    const auto* fonts = exporter->findChild<QWidget*>(QStringLiteral("NoEmbedFonts"));
    EXPECT_FALSE(fonts->isEnabled());
    EXPECT_TRUE(fonts->toolTip().contains(QStringLiteral("cannot leave fonts out")));
}

// Escape closes the designer as its Exit does: a changed layout is offered for saving first, and
// Cancel keeps the window; a selection on the canvas is cleared by an Escape of its own first.
TEST_F(DesignerWindowTest, EscapeClosesAsExitDoesAfterAskingAboutChanges) {
    desk.addCustom(QStringLiteral("Mine"), QStringLiteral("Mine"), {QStringLiteral("Mine.rpx")},
                   {QStringLiteral("RUNS")});
    desk.writeFile(QStringLiteral("Mine.rpx"),
                   *sys::readFile(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    ASSERT_TRUE(window.openLayout(desk.file(QStringLiteral("Mine.rpx")), true));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(zv::test::eventually([&] { return window.isActiveWindow(); }, 5000));
    report::LayoutCanvas* canvas = designer()->canvas();
    canvas->setFocus();
    canvas->setSelection({report::ControlRef{0, 0}});
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_TRUE(canvas->selection().empty());
    EXPECT_TRUE(window.isVisible());

    // An edit in the property grid is cancelled by Escape, and the window stays.
    report::PropertyGrid* grid = designer()->properties();
    canvas->setSelection({report::ControlRef{0, 0}});
    grid->setFocus();
    grid->edit(grid->model()->index(0, 1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(grid->isPersistentEditorOpen(grid->model()->index(0, 1)));
    EXPECT_NE(QApplication::focusWidget(), editor);
    canvas->setSelection({});
    canvas->setFocus();

    // A script being typed is a change too.
    auto* script = designer()->findChild<QPlainTextEdit*>(QStringLiteral("ScriptText"));
    script->setFocus();
    QTest::keyClicks(script, QStringLiteral("// mine"));
    desk.messages.answer(sys::Answer::Cancel);
    QTest::keyClick(script, Qt::Key_Escape);
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("has changed. Do you want to save it?")));
    EXPECT_TRUE(window.isVisible());

    report::Layout changed = designer()->currentLayout();
    changed.findControl(QStringLiteral("lblSeq"))->text = QStringLiteral("Order");
    designer()->change(changed, QStringLiteral("Edit"));
    canvas->setFocus();

    desk.messages.answer(sys::Answer::No);
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(report::readLayoutFile(desk.file(QStringLiteral("Mine.rpx")))
                  .findControl(QStringLiteral("lblSeq"))
                  ->text,
              QStringLiteral("Seq"));
}

TEST_F(DesignerWindowTest, CancelStopsAPreviewAtOnceAndTheWindowGoesOn) {
    ASSERT_TRUE(window.LoadReport(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    window.show();
    window.activateWindow();  // keys reach the active window
    ASSERT_TRUE(zv::test::eventually([&] { return window.isActiveWindow(); }, 5000));
    const report::Layout good = designer()->currentLayout();
    // Far longer limits than the test waits: only the cancel can stop these.
    window.setScriptTimeLimitMs(600000);
    desk.ctx.reportQuerySeconds = 600;
    const report::Layout endless[] = {withScript(QStringLiteral("function ReportStart() { for (;;) {} }")),
                                      withQuery(kEndlessQuery)};
    for (const report::Layout& layout : endless) {
        designer()->change(layout, QStringLiteral("Edit"));
        window.selectTab(1);
        ASSERT_TRUE(window.isPreviewing());
        EXPECT_EQ(window.tabs()->currentIndex(), 1);
        ASSERT_TRUE(window.previewCancelButton()->isVisible());
        if (&layout == &endless[0])
            window.previewCancelButton()->click();
        else
            QTest::keyClick(window.previewCancelButton(), Qt::Key_Escape);
        EXPECT_FALSE(window.isPreviewing());
        EXPECT_EQ(window.tabs()->currentIndex(), 0);
        EXPECT_TRUE(designer()->isVisible());
        EXPECT_TRUE(desk.messages.shown().empty());
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("The preview was cancelled."));
    }

    // Going back to Design cancels too; then the window previews the mended design as before.
    designer()->change(endless[0], QStringLiteral("Edit"));
    window.selectTab(1);
    window.selectTab(0);
    EXPECT_FALSE(window.isPreviewing());
    designer()->change(good, QStringLiteral("Edit"));
    preview();
    EXPECT_EQ(window.tabs()->currentIndex(), 1);
    EXPECT_TRUE(pageTexts(window.viewer()->document()).contains(QStringLiteral("Seq")));
    EXPECT_TRUE(desk.messages.shown().empty());

    // A window closed in mid-preview cancels it and is gone at once.
    auto* other = new DesignerWindow(desk.ctx);
    ASSERT_TRUE(other->LoadReport(desk.file(QStringLiteral("SimpleRunStop.rpx"))));
    other->designer()->change(endless[1], QStringLiteral("Edit"));
    other->selectTab(1);
    ASSERT_TRUE(other->isPreviewing());
    other->close();
    EXPECT_FALSE(other->isPreviewing());
    delete other;
}

// One designer window shows the layouts of custom and standard reports in turn: the layout shown
// keeps its own Save until another has replaced it, so that changes to a custom layout are offered
// for saving and a standard layout is never written.
TEST_F(DesignerWindowTest, OpeningAnotherLayoutSettlesTheShownOneUnderItsOwnSave) {
    ASSERT_EQ(copyReport(desk.catalogue(), desk.folder(),
                         {QStringLiteral("SimpleRunStop"), QStringLiteral("Mine"), QStringLiteral("Mine")}),
              CopyOutcome::Created);
    const QString mine = desk.file(QStringLiteral("Mine.rpx"));
    const QString standard = desk.file(QStringLiteral("SimpleRunStop.rpx"));
    const auto moveSeq = [&](int left) {
        report::Layout changed = designer()->currentLayout();
        changed.findControl(QStringLiteral("lblSeq"))->rect.moveLeft(left);
        designer()->change(changed, QStringLiteral("Move"));
    };
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    ASSERT_TRUE(window.openLayout(mine, true));
    moveSeq(90);
    desk.messages.answer(sys::Answer::Yes);
    ASSERT_TRUE(window.openLayout(standard, false));
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_TRUE(desk.messages.shown().front().text.contains(QStringLiteral("Mine.rpx")));
    EXPECT_EQ(report::readLayoutFile(mine).findControl(QStringLiteral("lblSeq"))->rect.left(), 90);
    EXPECT_FALSE(window.saveAllowed());

    const QByteArray standardBefore = bytesOf(standard);
    moveSeq(120);
    desk.messages.clear();
    ASSERT_TRUE(window.openLayout(mine, true));
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(bytesOf(standard), standardBefore);
    EXPECT_TRUE(window.saveAllowed());

    // A layout that is not there leaves the shown one with its own Save.
    EXPECT_FALSE(window.openLayout(desk.file(QStringLiteral("NoSuch.rpx")), false));
    EXPECT_TRUE(window.saveAllowed());
    EXPECT_EQ(designer()->path(), mine);
}

}  // namespace
}  // namespace zv::reportmanager::test
