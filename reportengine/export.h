#pragma once
// Writing laid-out pages to files: PDF, TIFF, Excel workbook (.xlsx), RTF, HTML and text. Each
// export writes under a temporary name beside the target and renames it at the end, so a failure
// leaves an existing file as it was. Failures are zv::Error (ErrExportFailed) naming the file.

#include <QString>

#include "reportengine/document.h"

namespace zv::report {

enum class ExportFormat { Excel, Rtf, Html, Pdf, Text, Tiff };

struct ExportOptions {
    QString textDelimiter;  // text export: between the texts of a line; empty keeps their columns
    bool suppressEmptyLines = false;
    int tiffDotsPerInch = 200;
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

void exportPdf(const Document& document, const QString& path);
void exportTiff(const Document& document, const QString& path, int dotsPerInch = 200);
void exportExcel(const Document& document, const QString& path);
// Why a workbook of `rows` lines in `columns` columns cannot be written, since one worksheet holds
// 1,048,576 rows and 16,384 columns; empty when it can.
QString worksheetOverflow(qsizetype rows, qsizetype columns);
void exportRtf(const Document& document, const QString& path);
void exportHtml(const Document& document, const QString& path);
void exportText(const Document& document, const QString& path, const ExportOptions& options = {});

}  // namespace zv::report
