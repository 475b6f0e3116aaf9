/*
 * Sets a printer up for a document's paper size and prints the chosen pages through paintPage,
 * scaling twips to the printer's dots. The pages share the document's one page size, and an empty
 * document starts no print job.
 */
#include "reportengine/print_document.h"

#include <QPageLayout>
#include <QPainter>

#include "reportengine/page_painter.h"
#include "reportengine/report_error.h"

namespace zv::report {

void printDocument(QPrinter& printer, const Document& document) {
    if (document.empty())
        return;
    // Printers know their papers upright: a landscape page is an upright paper turned.
    const bool landscape = document.pageSize.width() > document.pageSize.height();
    // A page of 15840 by 12240 twips becomes an upright paper of 612 by 792 points, turned.
    const QSizeF upright = landscape ? document.pageSize.transposed() : document.pageSize;
    const QPageSize size(upright / TwipsPerPoint, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    int first = 1, last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        // A range of 5 to 7 on a document of 3 pages gives first 5 and last 3, and the loop draws
        // nothing.
        last = std::min(last, std::max(first, printer.toPage()));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(ErrExportFailed,
                    QStringLiteral("The report cannot be printed: the printer \"%1\" cannot be started.")
                        .arg(printer.printerName()));
    const double scale = printer.resolution() / TwipsPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        // Without the restore the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document.pages[size_t(page - 1)]);
        painter.restore();
    }
    painter.end();
}

}  // namespace zv::report
