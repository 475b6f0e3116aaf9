/*
 * Drives the report viewer with a document of three pages: moving through it by tool actions, page
 * box and keys, and printing part of it to a PDF. Child widgets and actions are found by object
 * name, so renaming one breaks these tests. The print dialog is replaced by a function, and the
 * printed file is read back with the pdfinfo and pdftotext programs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "report_fixture.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportengine/viewer/report_viewer_window.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// The rows differ in RUN and address, and the tests count on one page for each, with "1 Oak Ave"
// on the first. The rows share one list of column names, so the values must stand in its order.
// The student sub-report is hidden, which leaves these rows as the data to print.
Document threePages() {
    Report report(parseLayout(stopLayoutXml().toUtf8()));
    auto names = std::make_shared<const QStringList>(QStringList{"RUN", "RUNSEQ", "ADDR1", "NUM_STUDENTS"});
    db::Rows rows;
    for (int r = 1; r <= 3; ++r)
        rows.emplace_back(
            names, QVariantList{QStringLiteral("R%1").arg(r), 1, QStringLiteral("%1 Oak Ave").arg(r), r});
    report.setRows(rows);
    report.control("SubStudents")->setVisible(false);
    return report.run();
}

// Gives null for an unknown name, and the callers use the result at once.
QAction* action(QWidget& widget, const char* name) {
    return widget.findChild<QAction*>(QLatin1String(name));
}

}  // namespace

TEST(ReportViewer, NavigatesPagesByToolsBoxAndKeys) {
    ReportViewerWindow window;
    window.setDocument(threePages());
    window.show();
    ReportViewer& viewer = *window.viewer();
    auto* pageBox = viewer.findChild<QSpinBox*>("PageNumber");
    ASSERT_TRUE(pageBox);
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_FALSE(action(viewer, "PreviousPage")->isEnabled());

    action(viewer, "NextPage")->trigger();
    EXPECT_EQ(viewer.currentPage(), 1);
    // Pages count from 0 in the viewer and from 1 in the box, so page 1 shows as 2.
    EXPECT_EQ(pageBox->value(), 2);
    action(viewer, "LastPage")->trigger();
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_FALSE(action(viewer, "NextPage")->isEnabled());
    pageBox->setValue(1);
    EXPECT_EQ(viewer.currentPage(), 0);
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 1);
    QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 2);

    viewer.clear();
    EXPECT_EQ(viewer.currentPage(), -1);
    EXPECT_FALSE(action(viewer, "Print")->isEnabled());
    EXPECT_FALSE(action(viewer, "Export")->isEnabled());
}

TEST(ReportViewer, PrintsTheChosenPagesThroughTheDialog) {
    QTemporaryDir dir;
    ReportViewer viewer;
    viewer.setDocument(threePages());
    const QString pdf = dir.filePath("printed.pdf");
    int asked = 0;
    // Stands in for the user: it picks pages 2 to 3 of the three and returns true to go ahead. The
    // PDF must then have two pages, without the address of the first.
    viewer.setPrintDialog([&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    });
    action(viewer, "Print")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(programOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")));
    const QString text = programOutput("pdftotext", {pdf, "-"});
    EXPECT_FALSE(text.contains("1 Oak Ave"));
    EXPECT_TRUE(text.contains("2 Oak Ave"));
    EXPECT_TRUE(text.contains("3 Oak Ave"));

    // A landscape report prints on turned paper.
    Document landscape = threePages();
    // Swaps width and height, so a Letter page of 612 x 792 points becomes 792 x 612. The dialog
    // set above is used again and writes to the same file.
    landscape.pageSize.transpose();
    viewer.setDocument(landscape);
    action(viewer, "Print")->trigger();
    EXPECT_TRUE(programOutput("pdfinfo", {pdf}).contains("792 x 612 pts"))
        << programOutput("pdfinfo", {pdf}).toStdString();

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    viewer.setPrintDialog([](QPrinter&, QWidget*) { return false; });
    viewer.print();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
