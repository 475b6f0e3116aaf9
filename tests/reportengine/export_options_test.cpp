// Every export option changes the file it writes as its name says: one report exported with each
// option off and on, each pair read back with a stock reader (pdfinfo and pdfimages, the workbook's
// own XML, the HTML files and folders, the text file's bytes).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "platform/system/error.h"
#include "report_fixture.h"
#include "reportengine/export.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// A photograph-like picture: noise over a gradient, which JPEG cannot store small without loss.
QImage photo() {
    // No channel can pass 255, so qRgb cuts nothing off: bounded(16) gives 0 to 15, which makes
    // red at most 239 + 15 = 254, green at most 179 + 15 = 194, and blue at most 128 + 63 = 191.
    QImage image(240, 180, QImage::Format_RGB32);
    // The fixed seed draws the same noise on every run, so size comparisons made on this picture
    // do not vary from run to run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x + int(random.bounded(16)), y + int(random.bounded(16)),
                                128 + int(random.bounded(64))));
    return image;
}

// Reads raw bytes with no decoding, which the checks on byte order marks and character sets need.
// A file that cannot be opened gives an empty array, so a check that expects some content fails on
// it.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With -p, unzip writes the named part to its standard output and nothing to disk. A part the
// workbook does not have therefore reads as empty text, which the multiple sheets case uses to
// show that there is no second sheet.
QString unzipped(const QString& workbook, const QString& part) {
    return programOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, part});
}

// The files an export left in its folder, by name.
QStringList filesIn(const QString& folder) {
    // Hidden files are included so that a leftover temporary file cannot escape the list;
    // subfolders are not listed. The sorting by name lets callers compare the result with a fixed
    // list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The bytes of the first picture of a PDF, as pdfimages lists it ("3017B", "15.2K").
double pictureBytes(const QString& pdf) {
    // The pattern needs a row whose encoding column says jpeg, then takes the size that stands
    // just before the ratio in percent. A picture stored in another encoding does not match and
    // counts as 0 bytes.
    const QString list = programOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    const auto match =
        QRegularExpression(QStringLiteral("\\s+jpeg\\s.*\\s([0-9.]+)([BKM])\\s+[0-9.]+%")).match(list);
    if (!match.hasMatch())
        return 0;
    // Turns the unit into bytes: "15.2K" becomes 15.2 * 1024 = 15564.8, while "3017B" stays 3017.
    // The listed figure is rounded, so compare results with a wide margin.
    const double scale = match.captured(2) == u"K" ? 1024 : match.captured(2) == u"M" ? 1048576 : 1;
    return match.captured(1).toDouble() * scale;
}

// The outcome of one export, as handed to the comparisons. It holds paths and no contents: text()
// reads the file anew at every call, and the paths are good while the fixture's m_dir exists.
struct Written {
    QString folder;  // where the export wrote, and nothing else
    QString path;    // the file asked for
    QString images;  // the images folder given, if any
    QString text() const { return readText(path); }
    QString file(const QString& name) const { return QDir(folder).filePath(name); }
};

// One row of the test table. The fixture calls set on fresh default options, once with on false
// and once with on true, exports after each call, and passes both results to differ. A set
// function may also fix other options to the same value for both exports when the option under
// test needs them. The letters of option become the test's name, so they must be unique in the
// table.
struct OptionCase {
    const char* option;
    ExportFormat format;
    const char* fileName;
    std::function<void(ExportOptions&, bool on)> set;
    std::function<void(const Written& off, const Written& on)> differ;
};

// Gives the widths in the order of the sheet's col elements, in characters as the workbook stores
// them. One col element may span several columns and still gives one entry.
QStringList columnWidths(const QString& sheet) {
    QStringList widths;
    const QRegularExpression col(QStringLiteral("<col [^>]*width=\"([0-9.]+)\""));
    for (auto it = col.globalMatch(sheet); it.hasNext();)
        widths << it.next().captured(1);
    return widths;
}

// The number of the last row that holds a cell.
int lastRow(const QString& sheet) {
    // Takes the highest row number instead of counting elements, because a sheet may leave out
    // empty rows. The result is 0 when no row matches, also when the sheet's part is absent.
    int last = 0;
    const QRegularExpression row(QStringLiteral("<row r=\"([0-9]+)\""));
    for (auto it = row.globalMatch(sheet); it.hasNext();)
        last = std::max(last, it.next().captured(1).toInt());
    return last;
}

double firstColumnWidth(const QString& sheet) {
    return columnWidths(sheet).value(0).toDouble();
}

// The table is a static inside the function, so it is built at the first call and does not depend
// on the order in which global objects are initialised. To cover another option, add a row here;
// the fixture and the test body stay as they are.
const std::vector<OptionCase>& optionCases() {
    using Toc = ExportOptions::TocFormat;
    static const std::vector<OptionCase> cases = {
        {"JPG Quality", ExportFormat::Pdf, "r.pdf",
         [](ExportOptions& o, bool on) { o.jpegQuality = on ? 25 : 100; },
         [](const Written& off, const Written& on) {
             // The picture is stored as JPEG in both; at quality 25 it takes far fewer bytes.
             EXPECT_GT(pictureBytes(off.path), 3 * pictureBytes(on.path));
             // A size of 0 means that no JPEG was listed, and 0 would satisfy the comparison
             // above.
             EXPECT_GT(pictureBytes(on.path), 0);
             EXPECT_TRUE(
                 programOutput("pdfinfo", {on.path}).contains(QRegularExpression("PDF version:\\s+1.4")));
         }},
        {"Border Space", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.borderSpace = on ? 720 : 0; },
         [](const Written& off, const Written& on) {
             // Taking the difference of the two widths cancels what the column's own content
             // needs, so just the added border space remains.
             const QString sheetOff = unzipped(off.path, "xl/worksheets/sheet1.xml");
             const QString sheetOn = unzipped(on.path, "xl/worksheets/sheet1.xml");
             // 720 twips are 48 pixels, some 6.9 characters of the workbook's font.
             EXPECT_NEAR(firstColumnWidth(sheetOn) - firstColumnWidth(sheetOff), 48.0 / 7, 0.2);
         }},
        {"Min. col. width", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.minColumnWidth = on ? 5000 : 0; },
         [](const Written& off, const Written& on) {
             // The minimum of 5000 twips is 5000 / 15 = 333.3 pixels; less 5 and divided by 7 that
             // is 46.9 characters. The 0.01 leaves room for rounding in the file.
             for (const QString& width : columnWidths(unzipped(on.path, "xl/worksheets/sheet1.xml")))
                 EXPECT_GE(width.toDouble(), (5000.0 / 15 - 5) / 7 - 0.01);
             // Without the option the first column is narrower than 40 characters, which proves
             // that the minimum of 46.9 really widened it.
             EXPECT_LT(firstColumnWidth(unzipped(off.path, "xl/worksheets/sheet1.xml")), 40);
         }},
        {"Min. row height", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) {
             // Automatic heights are switched off in both exports, because with them the sheet
             // carries no fixed heights, as the next case shows, and a minimum would have nothing
             // to act on.
             o.autoRowHeight = false;
             o.minRowHeight = on ? 1000 : 0;
         },
         [](const Written& off, const Written& on) {
             // Row heights are stored in points of 20 twips, so 1000 twips appear as 1000 / 20 =
             // 50.
             EXPECT_TRUE(unzipped(on.path, "xl/worksheets/sheet1.xml").contains("ht=\"50\""));
             EXPECT_FALSE(unzipped(off.path, "xl/worksheets/sheet1.xml").contains("ht=\"50\""));
         }},
        {"Auto Row Height", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.autoRowHeight = on; },
         [](const Written& off, const Written& on) {
             // With automatic heights the sheet fixes none, which leaves them to the spreadsheet
             // program, and the cell styles allow wrapping so that a long text can make its row
             // grow. Heights stand in the sheet and wrapping in the styles, hence the two parts
             // read.
             EXPECT_FALSE(unzipped(on.path, "xl/worksheets/sheet1.xml").contains("customHeight"));
             EXPECT_TRUE(unzipped(on.path, "xl/styles.xml").contains("wrapText=\"1\""));
             EXPECT_TRUE(unzipped(off.path, "xl/worksheets/sheet1.xml").contains("customHeight=\"1\""));
             EXPECT_FALSE(unzipped(off.path, "xl/styles.xml").contains("wrapText"));
         }},
        {"Double Boundaries", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.doubleBoundaries = on; },
         [](const Written& off, const Written& on) {
             // The absence of thin top borders shows that the double line replaces the thin one
             // and is not merely added beside it.
             EXPECT_TRUE(unzipped(on.path, "xl/styles.xml").contains("<top style=\"double\""));
             EXPECT_FALSE(unzipped(on.path, "xl/styles.xml").contains("<top style=\"thin\""));
             EXPECT_TRUE(unzipped(off.path, "xl/styles.xml").contains("<top style=\"thin\""));
         }},
        {"Generate Page Breaks", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.pageBreaks = on; },
         [](const Written& off, const Written& on) {
             // The report has three pages, and breaks stand between pages, so there are two.
             EXPECT_TRUE(unzipped(on.path, "xl/worksheets/sheet1.xml").contains("<rowBreaks count=\"2\""));
             EXPECT_FALSE(unzipped(off.path, "xl/worksheets/sheet1.xml").contains("rowBreaks"));
         }},
        {"Generate Multiple Sheets", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.multipleSheets = on; },
         [](const Written& off, const Written& on) {
             // Sheet names stand in the workbook part, not in the sheets. The row comparison
             // further down works because the single sheet stacks three pages, while the third
             // sheet holds one page and so ends at less than half that row number.
             const QString book = unzipped(on.path, "xl/workbook.xml");
             EXPECT_TRUE(book.contains("name=\"Page 1\"") && book.contains("name=\"Page 3\""))
                 << book.toStdString();
             // Each sheet starts again at the first row.
             EXPECT_LT(lastRow(unzipped(on.path, "xl/worksheets/sheet3.xml")) * 2,
                       lastRow(unzipped(off.path, "xl/worksheets/sheet1.xml")));
             // A missing third sheet would give 0 and pass the comparison above, so it is ruled
             // out here.
             EXPECT_GT(lastRow(unzipped(on.path, "xl/worksheets/sheet3.xml")), 0);
             EXPECT_TRUE(unzipped(off.path, "xl/worksheets/sheet2.xml").isEmpty());
         }},
        {"Show Margin Space", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.marginSpace = on; },
         [](const Written& off, const Written& on) {
             // Shown margin space takes up the first column, so no cell starts there. The pattern
             // also matches cells such as AA1, so this check needs a sheet of at most 26 columns.
             EXPECT_FALSE(unzipped(on.path, "xl/worksheets/sheet1.xml").contains("<c r=\"A"));
             EXPECT_TRUE(unzipped(off.path, "xl/worksheets/sheet1.xml").contains("<c r=\"A"));
         }},
        {"Trim Empty Space", ExportFormat::Excel, "r.xlsx",
         [](ExportOptions& o, bool on) { o.trimEmptySpace = on; },
         [](const Written& off, const Written& on) {
             EXPECT_LT(lastRow(unzipped(on.path, "xl/worksheets/sheet1.xml")),
                       lastRow(unzipped(off.path, "xl/worksheets/sheet1.xml")));
         }},
        {"Images Folder", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.htmlImagesFolder = on ? QStringLiteral("images") : QString(); },
         [](const Written& off, const Written& on) {
             // The exact list shows that one picture was written, named after the page file r.htm.
             // The link is relative although the option holds a full path, so the pages can be
             // moved together with their images.
             EXPECT_EQ(filesIn(on.images), QStringList{"r_picture1.png"});
             EXPECT_TRUE(on.text().contains("src=\"images/r_picture1.png\""));
             EXPECT_FALSE(on.text().contains("data:image"));
             EXPECT_TRUE(off.text().contains("src=\"data:image/png;base64,"));
         }},
        {"Charset", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.htmlCharset = on ? QStringLiteral("windows-1252") : QString(); },
         [](const Written& off, const Written& on) {
             // The address text set up by the fixture has letters that windows-1252 stores in one
             // byte each, such as EB for ë, and an arrow, U+2192, that it cannot store and that
             // must appear as the decimal reference 8594. In UTF-8 the same ë takes the two bytes
             // C3 AB.
             const QByteArray bytesOn = bytesOf(on.path);
             EXPECT_TRUE(bytesOn.contains("charset=windows-1252"));
             EXPECT_TRUE(bytesOn.contains("Zo\xEB \xC5ngstr\xF6m"));
             EXPECT_TRUE(bytesOn.contains("&#8594;"));  // an arrow, which the set lacks
             EXPECT_TRUE(bytesOf(off.path).contains("charset=utf-8"));
             EXPECT_TRUE(bytesOf(off.path).contains("Zo\xC3\xAB"));
         }},
        {"Charset wide", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.htmlCharset = on ? QStringLiteral("UTF-16") : QString(); },
         [](const Written& off, const Written& on) {
             const QByteArray wide = bytesOf(on.path);
             // This has to be an ASSERT: the lines below skip the two bytes of the mark, and on an
             // empty file the length would become negative.
             ASSERT_TRUE(wide.startsWith("\xFF\xFE"));
             // The length counts 16-bit units, hence the division by 2. The cast takes the bytes
             // in the machine's own order, which fits the little-endian file on a little-endian
             // machine.
             const QString page = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData() + 2),
                                                     (wide.size() - 2) / 2);
             EXPECT_TRUE(page.contains("charset=UTF-16"));
             EXPECT_TRUE(page.contains(QStringLiteral("Zoë Ångström →")));
             EXPECT_FALSE(bytesOf(off.path).startsWith("\xFF\xFE"));
         }},
        {"HTML Format", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) {
             o.htmlFormat = on ? ExportOptions::HtmlFormat::Plain : ExportOptions::HtmlFormat::Dynamic;
         },
         [](const Written& off, const Written& on) {
             // The plain format lays the page out with table cells, the dynamic one with
             // absolutely positioned elements, so each file is recognised by its layout as well as
             // its heading.
             EXPECT_TRUE(on.text().contains("HTML 3.2"));
             EXPECT_TRUE(on.text().contains("<td align=\"left\" class=\"s"));
             EXPECT_FALSE(on.text().contains("position:absolute"));
             EXPECT_TRUE(off.text().contains("position:absolute"));
         }},
        {"TOC Format simple", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.tocFormat = on ? Toc::Simple : Toc::None; },
         [](const Written& off, const Written& on) {
             // The contents go into a file of their own, and links run both ways: from the
             // contents to an anchor in the page file, and from the page file back to the
             // contents.
             const QString toc = readText(on.file("r_toc.htm"));
             EXPECT_TRUE(toc.contains("<a href=\"r.htm#page3\">Page 3</a>")) << toc.toStdString();
             EXPECT_TRUE(on.text().contains("<a href=\"r_toc.htm\">Contents</a>"));
             EXPECT_EQ(filesIn(off.folder), QStringList{"r.htm"});
         }},
        {"TOC Format dynamic", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.tocFormat = on ? Toc::Dynamic : Toc::Simple; },
         [](const Written& off, const Written& on) {
             // The off side uses the simple contents, not none, so both exports write r_toc.htm
             // and the difference lies in its form alone.
             EXPECT_TRUE(readText(on.file("r_toc.htm")).contains("<details class=\"toc\" open>"));
             EXPECT_FALSE(readText(off.file("r_toc.htm")).contains("<details"));
         }},
        {"TOC Format XML", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.tocFormat = on ? Toc::Xml : Toc::None; },
         [](const Written& off, const Written& on) {
             const QString toc = readText(on.file("r_toc.xml"));
             EXPECT_TRUE(toc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
             EXPECT_TRUE(toc.contains("<page number=\"3\" href=\"r.htm#page3\">Page 3</page>"));
             EXPECT_FALSE(QFileInfo::exists(off.file("r_toc.xml")));
         }},
        {"Create CSS", ExportFormat::Html, "r.htm", [](ExportOptions& o, bool on) { o.createCss = on; },
         [](const Written& off, const Written& on) {
             // The rules must move, not be copied: with the option on they are in r.css and the
             // page has a link but no style element; with it off it is the other way round.
             EXPECT_TRUE(readText(on.file("r.css")).contains(".page div{position:absolute"));
             EXPECT_TRUE(on.text().contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"r.css\">"));
             EXPECT_FALSE(on.text().contains("<style>"));
             EXPECT_TRUE(off.text().contains("<style>"));
             EXPECT_FALSE(QFileInfo::exists(off.file("r.css")));
         }},
        {"Create Frames", ExportFormat::Html, "r.htm", [](ExportOptions& o, bool on) { o.createFrames = on; },
         [](const Written& off, const Written& on) {
             // With frames, r.htm becomes the frame set and the pages move to r_pages.htm. The
             // contents file is written although this case leaves tocFormat alone, and its links
             // need the target to open in the neighbouring frame.
             EXPECT_TRUE(on.text().contains("<frame name=\"contents\" src=\"r_toc.htm\">"));
             EXPECT_TRUE(on.text().contains("<frame name=\"pages\" src=\"r_pages.htm\">"));
             EXPECT_EQ(readText(on.file("r_pages.htm")).count("class=\"page\""), 3);
             EXPECT_TRUE(readText(on.file("r_toc.htm")).contains("target=\"pages\""));
             EXPECT_FALSE(off.text().contains("frameset"));
         }},
        {"Create MIME Archive", ExportFormat::Html, "r.mht",
         [](ExportOptions& o, bool on) {
             o.mimeArchive = on;
             // The style sheet is asked for in both exports, so that there is a second file for
             // the archive to take in.
             o.createCss = true;
         },
         [](const Written& off, const Written& on) {
             EXPECT_EQ(filesIn(on.folder), QStringList{"r.mht"});
             const QString archive = on.text();
             EXPECT_TRUE(archive.startsWith("MIME-Version: 1.0\r\nContent-Type: multipart/related;"));
             // Two locations stand for two packed files, the page and its style sheet.
             EXPECT_EQ(archive.count("Content-Location: file://"), 2) << archive.left(600).toStdString();
             EXPECT_TRUE(archive.contains("Content-Type: text/css"));
             EXPECT_EQ(filesIn(off.folder), (QStringList{"r.css", "r.mht"}));
             // The name ends in .mht here too, yet the content is ordinary HTML: the option
             // decides the form, not the file name.
             EXPECT_TRUE(off.text().startsWith("<!DOCTYPE html>"));
         }},
        {"Single Page Output", ExportFormat::Html, "r.htm",
         [](ExportOptions& o, bool on) { o.singlePage = on; },
         [](const Written& off, const Written& on) {
             EXPECT_EQ(filesIn(on.folder), QStringList{"r.htm"});
             EXPECT_EQ(on.text().count("class=\"page\""), 3);
             // The first page keeps the name asked for, and the following ones are numbered from
             // 2.
             EXPECT_EQ(filesIn(off.folder), (QStringList{"r.htm", "r_2.htm", "r_3.htm"}));
             EXPECT_EQ(off.text().count("class=\"page\""), 1);
             EXPECT_TRUE(readText(off.file("r_2.htm")).contains("<a href=\"r_3.htm\">Next</a>"));
         }},
        {"Unicode", ExportFormat::Text, "r.txt", [](ExportOptions& o, bool on) { o.unicode = on; },
         [](const Written& off, const Written& on) {
             const QByteArray wide = bytesOf(on.path);
             EXPECT_TRUE(wide.startsWith("\xFF\xFE"));
             // The length 6 is given because the text holds zero bytes; without it the array would
             // end after the Z.
             EXPECT_TRUE(wide.contains(QByteArray("Z\0o\0\xEB\0", 6)));
             // Once decoded, both files must hold the same text, so the option changes the
             // encoding and nothing else.
             EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData() + 2),
                                          (wide.size() - 2) / 2),
                       readText(off.path));
             EXPECT_FALSE(bytesOf(off.path).startsWith("\xFF\xFE"));
             EXPECT_TRUE(bytesOf(off.path).contains("Zo\xC3\xAB"));
         }},
    };
    return cases;
}

// Runs the report once for the whole suite and exports the resulting document twice per table row.
// The tests share s_document and must leave it unchanged, or their results would depend on their
// order.
class ExportOptionPairs : public ::testing::TestWithParam<OptionCase> {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        makeRunDatabase(s_dir->filePath("work.db"), 3, 2, 2);
        writeText(s_dir->filePath("RunStops.rpx"), stopLayoutXml());
        writeText(s_dir->filePath("students.rpx"), studentLayoutXml());
        auto db = db::Connection::open(s_dir->filePath("work.db"));
        // This must happen before the report runs, since the pages take their text from the
        // database at that point. The charset and Unicode cases look for this very text.
        db->execute(
            db::Sql("UPDATE STOPS SET ADDR1 = ? WHERE INT_STOPID = 1", {QStringLiteral("Zoë Ångström →")}));
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), s_dir->filePath("work.db"));
        auto report = Report::load(s_dir->filePath("RunStops.rpx"));
        report->setDataSource(source);
        s_document = new Document(report->run());
        // Added by hand after the run, this is the picture that the JPEG and images folder cases
        // look for. Its frame of 3600 by 2700 has the same 4:3 shape as the 240 by 180 pixels.
        s_document->pages[0].items.push_back(ImageItem{QRectF(6000, 9000, 3600, 2700), photo()});
    }
    static void TearDownTestSuite() {
        delete s_document;
        // Deleting the QTemporaryDir also removes the database and the layouts from the disk.
        delete s_dir;
    }

    // Each call writes to a folder of its own, "on" or "off", so the two exports cannot overwrite
    // each other and a case can list exactly what one of them left.
    Written exportWith(bool on) {
        const OptionCase& c = GetParam();
        Written written;
        written.folder = m_dir.filePath(on ? "on" : "off");
        QDir().mkpath(written.folder);
        written.path = QDir(written.folder).filePath(QLatin1String(c.fileName));
        ExportOptions options;
        c.set(options, on);
        if (!options.htmlImagesFolder.isEmpty()) {
            // Beside the pages' folder, so that what the export leaves in each can be told apart.
            written.images = QDir(written.folder).filePath(options.htmlImagesFolder);
            // The folder has to exist beforehand, because the export refuses a missing one. It
            // does not disturb the checks on file lists, as filesIn leaves out subfolders.
            QDir().mkpath(written.images);
            // The case gives a bare folder name; the export gets the full path, so it does not
            // depend on the working directory.
            options.htmlImagesFolder = written.images;
        }
        exportDocument(*s_document, c.format, written.path, options);
        return written;
    }

    static QTemporaryDir* s_dir;
    static Document* s_document;
    // gtest builds a new fixture object for every test, so each table row starts with an empty
    // directory.
    QTemporaryDir m_dir;
};

QTemporaryDir* ExportOptionPairs::s_dir = nullptr;
Document* ExportOptionPairs::s_document = nullptr;

}  // namespace

TEST_P(ExportOptionPairs, TheFileShowsWhatTheOptionPromises) {
    const Written off = exportWith(false);
    const Written on = exportWith(true);
    GetParam().differ(off, on);
    // The temporary files are gone in both folders.
    for (const Written& w : {off, on})
        EXPECT_TRUE(filesIn(w.folder).filter(".tmp").isEmpty()) << filesIn(w.folder).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachOption, ExportOptionPairs, ::testing::ValuesIn(optionCases()),
    [](const ::testing::TestParamInfo<OptionCase>& param) {
        // gtest accepts just letters, digits and underscores in a test name, so "Min. col. width"
        // becomes "Mincolwidth". Digits are dropped too: two options that differ by a digit alone
        // would clash.
        return QString::fromLatin1(param.param.option).remove(QRegularExpression("[^A-Za-z]")).toStdString();
    });

// An HTML export that cannot be written whole writes nothing: a character set that is not known, or
// an images folder that does not exist, is refused before any file is made.
TEST(HtmlExportRefusals, NothingIsWrittenForABadCharsetOrImagesFolder) {
    QTemporaryDir dir;
    Document document;
    document.pages.emplace_back();
    document.pages[0].items.push_back(TextItem{QRectF(0, 0, 900, 200), QStringLiteral("text")});
    // The page needs a picture, so that the images folder has a use in this export.
    document.pages[0].items.push_back(ImageItem{QRectF(0, 300, 900, 900), photo()});
    ExportOptions badCharset;
    badCharset.htmlCharset = QStringLiteral("no-such-set");
    ExportOptions noFolder;
    noFolder.htmlImagesFolder = dir.filePath("missing");
    for (const ExportOptions& options : {badCharset, noFolder}) {
        try {
            exportDocument(document, ExportFormat::Html, dir.filePath("r.htm"), options);
            // Reached when the export did not throw. ADD_FAILURE records the failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrExportFailed);
            EXPECT_TRUE(e.description().contains("is not known") ||
                        e.description().contains("does not exist"))
                << e.what();
        }
        // Checked inside the loop, so the second refusal also starts from an empty folder.
        EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    }
}

// HTML of many files that runs out of room leaves none of them: the page already there stays as it
// was, and no other page, style sheet, contents or picture is left behind.
TEST(HtmlExportRefusals, AFullDiskLeavesNoneOfTheFiles) {
    QTemporaryDir dir;
    Document document;
    for (int p = 0; p < 3; ++p) {
        document.pages.emplace_back();
        document.pages.back().items.push_back(
            TextItem{QRectF(0, 0, 900, 200), QStringLiteral("page %1").arg(p)});
    }
    // The noise has 4 + 4 + 6 = 14 random bits per pixel, some 75,600 bytes over 240 * 180 pixels,
    // which lossless compression cannot remove. The picture therefore cannot fit under the limit
    // of 2048 set below, while the small text pages alone might.
    document.pages[0].items.push_back(ImageItem{QRectF(0, 300, 900, 900), photo()});
    writeText(dir.filePath("r.htm"), "the previous export");
    ExportOptions options;
    options.singlePage = false;
    options.createCss = true;
    options.tocFormat = ExportOptions::TocFormat::Simple;
    // Pictures go into the same folder as the pages, so a single listing at the end covers every
    // kind of file.
    options.htmlImagesFolder = dir.path();
    {
        // The limit lives just for this block, so it is gone before the results are read.
        const FileSizeLimit full(2048);
        EXPECT_THROW(exportDocument(document, ExportFormat::Html, dir.filePath("r.htm"), options), Error);
    }
    // The list includes hidden files, so it would also reveal a temporary file left by the failed
    // export.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"r.htm"});
    EXPECT_EQ(readText(dir.filePath("r.htm")), "the previous export");
}
