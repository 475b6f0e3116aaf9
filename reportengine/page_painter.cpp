/*
 * Draws a laid-out page on a QPainter, item by item, and renders one page into an image. paintPage
 * works in twips and leaves scaling to its caller; renderPage is such a caller, which sizes the
 * image for the wanted resolution and scales the painter before it draws.
 */
#include "reportengine/page_painter.h"

#include "reportengine/text_measure.h"

namespace zv::report {

void paintPage(QPainter& painter, const Page& page) {
    // Items are drawn in their stored order, so a later one covers an earlier one.
    for (const Item& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            if (text->background().isValid())
                painter.fillRect(text->rect, text->background());
            // An empty text still gets its background, filled above.
            if (text->text.isEmpty())
                continue;
            painter.setFont(fontFor(text->font()));
            painter.setPen(text->color());
            painter.drawText(text->rect, alignmentFlags(text->align(), text->wrap()), text->text);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            QPen pen(line->color);
            // Qt draws a pen of width 0 one device pixel wide whatever the scale; the minimum of
            // one twip keeps the width scaled.
            pen.setWidthF(std::max(1.0, line->width));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(line->line);
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            if (box->fill.isValid())
                painter.fillRect(box->rect, box->fill);
            if (box->lineWidth > 0) {
                QPen pen(box->line);
                pen.setWidthF(box->lineWidth);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box->rect);
            }
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            // Kept in proportion and centred in its frame.
            QSizeF size = image->image.size();
            // A 400 by 200 picture in a 1000 by 1000 frame becomes 1000 by 500, with 250 free
            // above and below.
            size.scale(image->rect.size(), Qt::KeepAspectRatio);
            const QRectF target(image->rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, image->image);
        }
    }
}

QImage renderPage(const Document& document, int pageIndex, double dotsPerInch, QImage::Format format,
                  bool antialias) {
    // At 96 dots per inch a paper 12240 twips wide gives 816 pixels.
    const double scale = dotsPerInch / TwipsPerInch;
    QImage image(qRound(document.pageSize.width() * scale), qRound(document.pageSize.height() * scale),
                 format);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    paintPage(painter, document.pages.at(size_t(pageIndex)));
    return image;
}

}  // namespace zv::report
