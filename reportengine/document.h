#pragma once
// The laid-out pages: drawing primitives in twips from the top left of the paper. The viewer, the
// printer and every export draw or read the same pages.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

#include "reportengine/layout.h"

namespace zv::report {

struct TextItem {
    QRectF rect;
    QString text;
    FontSpec font;
    Align align = Align::Left;
    bool wrap = true;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    // Set when the text came from a number, so that a workbook can keep it a number.
    std::optional<double> number;
};

struct LineItem {
    QLineF line;
    double width = 15;
    QColor color = Qt::black;
};

struct BoxItem {
    QRectF rect;
    double lineWidth = 15;  // 0: no border
    QColor line = Qt::black;
    QColor fill;  // invalid: none
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

struct Page {
    std::vector<Item> items;
};

struct Document {
    QString title;
    QSizeF pageSize{12240, 15840};  // twips
    std::vector<Page> pages;

    bool empty() const { return pages.empty(); }
    int pageCount() const { return int(pages.size()); }
};

}  // namespace zv::report
