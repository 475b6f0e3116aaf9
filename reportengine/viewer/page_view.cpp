/*
 * Sizes and paints one page of a borrowed document, turning paper lengths from twips into pixels.
 * A new page or zoom fixes the widget at its fresh sizeHint, so a surrounding scroll area follows
 * the paper's extent.
 */
#include "reportengine/viewer/page_view.h"

#include <QPainter>

#include "reportengine/page_painter.h"

namespace zv::report {

namespace {
constexpr int kDesk = 12;  // pixels of desk around the paper
}

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageView"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

// The pointer is kept, not copied: the document must outlive its use here.
void PageView::setPage(const Document* document, int page) {
    m_document = document;
    m_page = page;
    setFixedSize(sizeHint());
    update();
}

void PageView::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    setFixedSize(sizeHint());
    update();
}

double PageView::pixelsPerTwip() const {
    // At 96 dpi and zoom 1.5: 1.5 * 96 / 1440 = 0.1 pixel per twip.
    return m_zoom * logicalDpiX() / TwipsPerInch;
}

QSize PageView::sizeHint() const {
    if (!m_document)
        return {200, 200};
    const QSizeF paper = m_document->pageSize * pixelsPerTwip();
    return {qCeil(paper.width()) + 2 * kDesk, qCeil(paper.height()) + 2 * kDesk};
}

void PageView::paintEvent(QPaintEvent*) {
    if (!m_document || m_page < 0 || m_page >= m_document->pageCount())
        return;
    QPainter painter(this);
    const double scale = pixelsPerTwip();
    const QRectF paper(kDesk, kDesk, m_document->pageSize.width() * scale,
                       m_document->pageSize.height() * scale);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moving before scaling keeps the desk 12 pixels wide at any zoom, while paintPage draws in
    // twips.
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    paintPage(painter, m_document->pages[size_t(m_page)]);
}

}  // namespace zv::report
