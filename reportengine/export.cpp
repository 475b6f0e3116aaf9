/*
 * Describes each export format to the user interface by extension, suggested name, caption and
 * file filter, and passes a document to the exporter of the chosen format. A new format needs a
 * case in each switch and a text in exportFilter's array.
 */
#include "reportengine/export.h"

#include <QFile>

#include "reportengine/export_target.h"
#include "reportengine/report_error.h"

namespace zv::report {

// The extension comes without its dot; callers add it where they need it.
QString exportExtension(ExportFormat format) {
    switch (format) {
        case ExportFormat::Excel:
            return QStringLiteral("xlsx");
        case ExportFormat::Rtf:
            return QStringLiteral("rtf");
        case ExportFormat::Html:
            return QStringLiteral("htm");
        case ExportFormat::Pdf:
            return QStringLiteral("pdf");
        case ExportFormat::Text:
            return QStringLiteral("txt");
        case ExportFormat::Tiff:
            return QStringLiteral("tif");
    }
    // Reached only by a value that matches no case.
    return {};
}

QString defaultExportName(ExportFormat format) {
    // The extension is put in capitals, so Pdf gives a name ending in ".PDF".
    return QStringLiteral("QORReport.") + exportExtension(format).toUpper();
}

QString exportCaption(ExportFormat format) {
    switch (format) {
        case ExportFormat::Excel:
            return QStringLiteral("Excel");
        case ExportFormat::Rtf:
            return QStringLiteral("Rich Text Format (Word)");
        case ExportFormat::Html:
            return QStringLiteral("HTML");
        case ExportFormat::Pdf:
            return QStringLiteral("PDF");
        case ExportFormat::Text:
            return QStringLiteral("Text");
        case ExportFormat::Tiff:
            return QStringLiteral("TIFF");
    }
    return {};
}

QString exportFilter(ExportFormat format) {
    // Indexed by the format's numeric value, so the texts must stand in the order in which
    // ExportFormat declares its values.
    static const char* const descriptions[] = {
        "Excel files", "Rich Text Format files", "HTML files", "Acrobat files", "Text files", "TIF files"};
    const QString ext = exportExtension(format);
    // Qt's file dialogs split filters at ";;": Html gives "HTML files (*.htm)" and, as a second
    // choice, all files.
    return QStringLiteral("%1 (*.%2);;All Files (*)").arg(QLatin1String(descriptions[int(format)]), ext);
}

void exportDocument(const Document& document, ExportFormat format, const QString& path,
                    const ExportOptions& options) {
    // A document without pages makes no file and raises no error; a file already at the path stays
    // as it was.
    if (document.empty())
        return;
    switch (format) {
        case ExportFormat::Excel:
            return exportExcel(document, path, options);
        case ExportFormat::Rtf:
            return exportRtf(document, path);
        case ExportFormat::Html:
            return exportHtml(document, path, options);
        case ExportFormat::Pdf:
            return exportPdf(document, path, options.jpegQuality);
        case ExportFormat::Text:
            return exportText(document, path, options);
        case ExportFormat::Tiff:
            return exportTiff(document, path, options.tiffDotsPerInch);
    }
}

}  // namespace zv::report
