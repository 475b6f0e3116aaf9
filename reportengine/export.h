#pragma once
// Writing laid-out pages to files: PDF, TIFF, Excel workbook (.xlsx), RTF, HTML and text. Each
// export writes under a temporary name beside the target and renames it at the end, so a failure
// leaves an existing file as it was. Failures are zv::Error (ErrExportFailed) naming the file.

#include <QString>

#include "reportengine/document.h"

namespace zv::report {

enum class ExportFormat { Excel, Rtf, Html, Pdf, Text, Tiff };

// What each format may be asked for. The defaults write what a report window's export writes.
struct ExportOptions {
    // Text.
    QString textDelimiter;  // between the texts of a line; empty keeps their columns
    bool suppressEmptyLines = false;
    bool unicode = false;  // UTF-16 with a byte-order mark; otherwise UTF-8

    // TIFF.
    int tiffDotsPerInch = 200;

    // PDF: pictures stored as JPEG of this quality (1 to 100); 0 as the writer stores them.
    int jpegQuality = 0;

    // Workbook. Lengths in twips, turned into the workbook's own units.
    int borderSpace = 0;            // added to the width of each column and the height of each row
    int minColumnWidth = 440;       // no column narrower
    int minRowHeight = 0;           // no row lower, where rows have a set height
    bool autoRowHeight = true;      // rows fit their texts, which wrap; otherwise each has its line's height
    bool doubleBoundaries = false;  // the report's rules as double cell borders, not single ones
    bool pageBreaks = true;         // a page break where each report page ends
    bool multipleSheets = false;    // one worksheet a page
    bool marginSpace = false;       // an empty first column and row for the paper's margins
    bool trimEmptySpace = true;     // otherwise blank space between lines stays as empty rows

    // HTML. The page's folder and file name prefix come from the path given.
    enum class HtmlFormat { Plain, Dynamic };
    enum class TocFormat { None, Simple, Dynamic, Xml };
    QString htmlImagesFolder;                     // pictures as files there; empty: inside the page
    QString htmlCharset;                          // declared and used; empty: UTF-8
    HtmlFormat htmlFormat = HtmlFormat::Dynamic;  // plain: tables of lines; dynamic: texts placed
    TocFormat tocFormat = TocFormat::None;
    bool createCss = false;     // the styles in a style sheet file beside the pages
    bool createFrames = false;  // a frame set of the contents and the pages
    bool mimeArchive = false;   // everything in one web archive file (the path given)
    bool singlePage = true;     // otherwise one file a page
};

// "QORReport.XLSX", "QORReport.RTF", "QORReport.HTM", "QORReport.PDF", "QORReport.TXT", "QORReport.TIF".
QString defaultExportName(ExportFormat format);
QString exportExtension(ExportFormat format);  // "xlsx", "rtf", "htm", "pdf", "txt", "tif"
// The file dialog's filter: "Excel files (*.xlsx);;All Files (*)".
QString exportFilter(ExportFormat format);
// The export options' captions: "Excel", "Rich Text Format (Word)", "HTML", "PDF", "Text", "TIFF".
QString exportCaption(ExportFormat format);

// A document without pages writes nothing (and leaves an existing file as it is).
void exportDocument(const Document& document, ExportFormat format, const QString& path,
                    const ExportOptions& options = {});

void exportPdf(const Document& document, const QString& path, int jpegQuality = 0);
// The PDF version that exportPdf writes, whatever is asked: the writer makes no earlier one.
QString pdfVersionWritten();
void exportTiff(const Document& document, const QString& path, int dotsPerInch = 200);
void exportExcel(const Document& document, const QString& path, const ExportOptions& options = {});
// Why a workbook of `rows` lines in `columns` columns cannot be written, since one worksheet holds
// 1,048,576 rows and 16,384 columns; empty when it can.
QString worksheetOverflow(qsizetype rows, qsizetype columns);
void exportRtf(const Document& document, const QString& path);
// Writes `path` and, as the options ask, the files beside it: "<name>_2.htm" and on for the pages,
// "<name>.css", "<name>_toc.htm" or "<name>_toc.xml", "<name>_pages.htm" under a frame set, and
// the pictures "<name>_picture1.png" and on. A character set that is not known is refused before
// anything is written.
void exportHtml(const Document& document, const QString& path, const ExportOptions& options = {});
// Whether HTML pages can be written in the character set `name`.
bool knownCharset(const QString& name);
void exportText(const Document& document, const QString& path, const ExportOptions& options = {});

}  // namespace zv::report
