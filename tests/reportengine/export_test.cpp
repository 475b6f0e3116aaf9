/*
 * Runs one small report of stops and students into a document, exports it to PDF, TIFF, Excel,
 * text, HTML and RTF, and reads the results back. The fixture puts awkward texts into the stop
 * addresses before the report runs, so they reach the exporters as ordinary data. Binary formats
 * are inspected through command line programs such as pdfinfo and unzip, the others as plain text.
 * Further tests make exports fail, through a missing folder, a sheet too wide or a limit on file
 * size, and check that an earlier file at the target keeps its content.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/document_file.h"
#include "reportengine/export.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// Rows whose texts an export must not take for markup, escapes or formulas.
const QStringList kAwkward = {"<b>not bold</b> & co", "C:\\Routes\\{north}", "=SUM(A1:A9)", "Zoë Ångström"};

class Exports : public ::testing::Test {
protected:
    // The order matters: the addresses have to be in the database before the report runs, because
    // the tests see only the finished document. Three runs with a page each give the three pages
    // that the tests count on.
    void SetUp() override {
        makeRunDatabase(m_dir.filePath("work.db"), 3, 2, 2);
        writeText(m_dir.filePath("RunStops.rpx"), stopLayoutXml());
        writeText(m_dir.filePath("students.rpx"), studentLayoutXml());
        auto db = db::Connection::open(m_dir.filePath("work.db"));
        // Text k goes to the stop with id k + 1, so ids 1 to 4 change. The variable db does not
        // get in the way of db::Sql, as a name before :: is not looked up among variables.
        for (int k = 0; k < kAwkward.size(); ++k)
            db->execute(db::Sql("UPDATE STOPS SET ADDR1 = ? WHERE INT_STOPID = ?", {kAwkward[k], k + 1}));
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), m_dir.filePath("work.db"));
        auto report = Report::load(m_dir.filePath("RunStops.rpx"));
        report->setDataSource(source);
        m_document = report->run();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test exports a
        // document of the wrong length.
        ASSERT_EQ(m_document.pageCount(), 3);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Removes the folder and whatever was exported into it when the test ends.
    QTemporaryDir m_dir;
    Document m_document;
};

}  // namespace

TEST(ExportNames, DefaultNamesTakeTheirFormatsExtension) {
    EXPECT_EQ(defaultExportName(ExportFormat::Excel), "QORReport.XLSX");
    EXPECT_EQ(defaultExportName(ExportFormat::Rtf), "QORReport.RTF");
    EXPECT_EQ(defaultExportName(ExportFormat::Html), "QORReport.HTM");
    EXPECT_EQ(defaultExportName(ExportFormat::Pdf), "QORReport.PDF");
    EXPECT_EQ(defaultExportName(ExportFormat::Text), "QORReport.TXT");
    EXPECT_EQ(defaultExportName(ExportFormat::Tiff), "QORReport.TIF");
    EXPECT_EQ(exportFilter(ExportFormat::Excel), "Excel files (*.xlsx);;All Files (*)");
}

TEST_F(Exports, PdfHoldsEveryPageAndRow) {
    exportPdf(m_document, path("r.pdf"));
    const QString info = programOutput("pdfinfo", {path("r.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
    // Letter paper in points: 8.5 × 72 = 612 and 11 × 72 = 792.
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    // The final "-" sends the text to standard output, and -layout keeps texts that stand side by
    // side on one line, which the page number pattern below needs.
    const QString text = programOutput("pdftotext", {"-layout", path("r.pdf"), "-"});
    for (const QString& awkward : kAwkward)
        EXPECT_TRUE(text.contains(awkward)) << awkward.toStdString() << "\n" << text.toStdString();
    // The last student of the last stop of the last run, so rows were exported to the very end.
    EXPECT_TRUE(text.contains("Student 3-2-2"));
    EXPECT_EQ(text.count("Page"), 3);
    EXPECT_TRUE(text.contains(QRegularExpression("Page\\s+3\\s+of\\s+3")));
}

TEST_F(Exports, TiffIsOneImageAPage) {
    exportTiff(m_document, path("r.tif"), 100);
    const QString info = programOutput("tiffinfo", {path("r.tif")});
    EXPECT_EQ(info.count("TIFF Directory"), 3) << info.toStdString();
    // At 100 dots an inch, 8.5 × 11 inches become 850 × 1100 pixels.
    EXPECT_TRUE(info.contains("Image Width: 850 Image Length: 1100")) << info.toStdString();
    EXPECT_TRUE(info.contains("CCITT Group 4"));
}

TEST_F(Exports, WorkbookKeepsTextsAsTextAndNumbersAsNumbers) {
    exportExcel(m_document, path("r.xlsx"));
    // A workbook is a zip archive. Its texts stand in the shared strings and the cells of the
    // sheet refer to them by index, so both parts are read.
    const QString strings = programOutput("unzip", {"-p", path("r.xlsx"), "xl/sharedStrings.xml"});
    const QString sheet = programOutput("unzip", {"-p", path("r.xlsx"), "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(strings.contains("&lt;b&gt;not bold&lt;/b&gt; &amp; co")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("C:\\Routes\\{north}"));
    EXPECT_TRUE(strings.contains("=SUM(A1:A9)"));
    EXPECT_TRUE(strings.contains("Zoë Ångström"));
    EXPECT_TRUE(strings.contains("Student 3-2-2"));
    EXPECT_FALSE(sheet.contains("<f>")) << "a formula was written";
    EXPECT_TRUE(sheet.contains("<v>4</v>"));  // students on a run, a number

    // A NUL inside a text does not end its cell.
    Document nul;
    nul.pages.emplace_back();
    // The rectangle is in twips. A document built by hand needs no report run.
    nul.pages[0].items.push_back(
        TextItem{QRectF(0, 0, 900, 200), QStringLiteral("before") + QChar(0) + "after"});
    exportExcel(nul, path("nul.xlsx"));
    EXPECT_TRUE(
        programOutput("unzip", {"-p", path("nul.xlsx"), "xl/sharedStrings.xml"}).contains("beforeafter"));
}

// One worksheet holds 1,048,576 rows and 16,384 columns; a workbook export refuses more before it
// writes anything (the refusal itself is shown below, on the columns).
TEST(ExportLimits, AWorksheetHoldsItsRowsAndColumnsAndNoMore) {
    // An empty string means that the lines and columns fit; otherwise the result is the reason for
    // the refusal. Both limits are themselves still allowed.
    EXPECT_EQ(worksheetOverflow(1048576, 16384), QString());
    EXPECT_EQ(worksheetOverflow(1048577, 1),
              "it has 1,048,577 lines, more than the 1,048,576 rows a worksheet holds");
    EXPECT_EQ(worksheetOverflow(3, 16385),
              "its texts stand in 16,385 columns, more than the 16,384 a worksheet holds");
}

TEST_F(Exports, TextHtmlAndRtfCarryTheRowsEscaped) {
    exportText(m_document, path("r.txt"));
    const QString text = readText(path("r.txt"));
    for (const QString& awkward : kAwkward)
        EXPECT_TRUE(text.contains(awkward)) << awkward.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\n1 +=SUM\\(A1:A9\\)\\n")) ||
                text.contains("=SUM(A1:A9)"));

    ExportOptions csv;
    // With a delimiter set, the neighbouring texts of a line are joined by it: the three texts of
    // the group header become one comma-separated line.
    csv.textDelimiter = ",";
    exportText(m_document, path("r.csv"), csv);
    EXPECT_TRUE(readText(path("r.csv")).contains("RUN -,R0001,Run number 1"));

    exportHtml(m_document, path("r.htm"));
    const QString html = readText(path("r.htm"));
    EXPECT_TRUE(html.contains("&lt;b&gt;not bold&lt;/b&gt; &amp; co"));
    EXPECT_FALSE(html.contains("<b>not bold"));
    EXPECT_EQ(html.count("class=\"page\""), 3);
    EXPECT_TRUE(html.contains("Student 3-2-2"));

    exportRtf(m_document, path("r.rtf"));
    const QString rtf = readText(path("r.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // RTF escapes backslashes and braces with a backslash, so the pair of backslash and opening
    // brace in the address becomes three backslashes and a brace.
    EXPECT_TRUE(rtf.contains("C:\\\\Routes\\\\\\{north\\}"));
    // The letter ë is code point 235; the question mark is what a reader without Unicode support
    // shows instead.
    EXPECT_TRUE(rtf.contains("Zo\\u235?"));
    // Breaks stand between pages, so three pages have two.
    EXPECT_EQ(rtf.count("\\page"), 2);
    // Escaped braces are text and are subtracted; the remaining ones open and close groups and
    // must balance.
    EXPECT_EQ(rtf.count(u'{') - rtf.count("\\{"), rtf.count(u'}') - rtf.count("\\}"));
}

TEST_F(Exports, AnUnwritableTargetGivesAMessageAndLeavesTheOldFile) {
    const QDir missing(path("no-such-folder"));
    for (ExportFormat format : {ExportFormat::Excel, ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Pdf,
                                ExportFormat::Text, ExportFormat::Tiff}) {
        try {
            exportDocument(m_document, format, missing.filePath(defaultExportName(format)));
            // Reached only if nothing was thrown. Unlike FAIL it does not leave the test, so the
            // remaining formats are still tried.
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrExportFailed);
            EXPECT_TRUE(e.description().contains("folder does not exist")) << e.what();
        }
        EXPECT_THROW(exportDocument(m_document, format, m_dir.path()), Error);  // a folder
    }

    // Nothing to export writes nothing.
    exportDocument(Document{}, ExportFormat::Pdf, path("empty.pdf"));
    EXPECT_FALSE(QFileInfo::exists(path("empty.pdf")));

    // A workbook of more columns than a sheet holds is refused, saying why, and the old file stays.
    writeText(path("old.xlsx"), "the previous export");
    Document wide;
    wide.pages.emplace_back();
    // Left edges 100 twips apart give 16,400 separate columns, 16 more than a sheet holds.
    for (int c = 0; c < 16400; ++c)
        wide.pages[0].items.push_back(TextItem{QRectF(c * 100.0, 0, 90, 200), QStringLiteral("c")});
    try {
        exportExcel(wide, path("old.xlsx"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrExportFailed);
        EXPECT_TRUE(e.description().contains("16,400 columns, more than the 16,384")) << e.what();
    }
    EXPECT_EQ(readText(path("old.xlsx")), "the previous export");
    // The filter finds .tmp anywhere in a name, and hidden files are listed too, so a leftover
    // temporary file would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp").size(), 0);
}

TEST_F(Exports, AWriteThatRunsOutOfRoomFailsAndLeavesTheOldFile) {
    for (ExportFormat format : {ExportFormat::Excel, ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Pdf,
                                ExportFormat::Text, ExportFormat::Tiff}) {
        SCOPED_TRACE(exportCaption(format).toStdString());
        const QString target = path(defaultExportName(format));
        writeText(target, "the previous export");
        {
            // The inner block ends the limit before the old file is read back and before the next
            // format writes its own.
            const FileSizeLimit full(512);
            EXPECT_THROW(exportDocument(m_document, format, target), Error);
        }
        EXPECT_EQ(readText(target), "the previous export");
    }
    {
        const FileSizeLimit full(512);
        // Written under the limit on purpose: this short text fits, while the document saved over
        // it does not.
        writeText(path("old.rdf"), "the previous document");
        EXPECT_THROW(saveDocument(m_document, path("old.rdf")), Error);
    }
    EXPECT_EQ(readText(path("old.rdf")), "the previous document");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp").size(), 0);
}
