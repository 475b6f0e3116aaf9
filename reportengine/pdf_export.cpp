#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/page_painter.h"

namespace zv::report {

void exportPdf(const Document& document, const QString& path) {
    ExportTarget target(path);
    // The writer is given the file, not its name: it does not tell when a write fails, so the
    // file is asked afterwards (a full disk would otherwise leave a cut PDF as the export).
    QFile file(target.temporaryPath());
    if (!file.open(QIODevice::WriteOnly))
        target.fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Zivavid"));
        writer.setTitle(document.title);
        // One device unit a twip, so that the pages draw without scaling.
        writer.setResolution(int(TwipsPerInch));
        const QPageSize size(
            QSizeF(document.pageSize.width() / TwipsPerPoint, document.pageSize.height() / TwipsPerPoint),
            QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            target.fail(QStringLiteral("the file cannot be written"));
        for (size_t p = 0; p < document.pages.size(); ++p) {
            if (p > 0 && !writer.newPage())
                target.fail(QStringLiteral("the file cannot be written"));
            paintPage(painter, document.pages[p]);
        }
        if (!painter.end())
            target.fail(QStringLiteral("the file cannot be written"));
    }
    if (file.error() != QFileDevice::NoError || !file.flush())
        target.fail(file.errorString());
    file.close();
    target.commit();
}

}  // namespace zv::report
