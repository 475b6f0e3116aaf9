#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/page_painter.h"

namespace zv::report {

namespace {

// The page with its pictures as a JPEG of `quality` shows them: the writer keeps what it is given.
Page withJpegPictures(const Page& page, int quality) {
    Page out = page;
    for (Item& item : out.items) {
        auto* picture = std::get_if<ImageItem>(&item);
        if (!picture || picture->image.isNull())
            continue;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        // JPEG has no transparency: a picture is seen on the white paper.
        QImage opaque(picture->image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, picture->image);
        if (!writer.write(opaque))
            continue;
        buffer.close();
        QImage decoded;
        if (decoded.loadFromData(jpeg, "jpeg"))
            picture->image = decoded;
    }
    return out;
}

}  // namespace

QString pdfVersionWritten() {
    return QStringLiteral("1.4");
}

void exportPdf(const Document& document, const QString& path, int jpegQuality) {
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
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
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
            if (jpegQuality > 0)
                paintPage(painter, withJpegPictures(document.pages[p], std::clamp(jpegQuality, 1, 100)));
            else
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
