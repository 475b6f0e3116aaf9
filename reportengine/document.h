#pragma once
// The laid-out pages: drawing primitives in twips from the top left of the paper. The viewer, the
// printer and every export draw or read the same pages.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cmath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "reportengine/layout.h"

namespace zv::report {

// How a text is drawn. The texts that one control prints share one style, so that the thousands of
// pages of a long report do not each carry a copy of its font and colours.
struct TextStyle {
    FontSpec font;
    Align align = Align::Left;
    bool wrap = true;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    bool operator==(const TextStyle&) const = default;
};

// A shared style of these values.
std::shared_ptr<const TextStyle> shareTextStyle(const TextStyle& style);

struct TextItem {
    QRectF rect;
    QString text;
    std::shared_ptr<const TextStyle> style;  // never null

    TextItem();
    TextItem(const QRectF& rect, const QString& text, const TextStyle& style = {},
             std::optional<double> number = {});
    const FontSpec& font() const { return style->font; }
    Align align() const { return style->align; }
    bool wrap() const { return style->wrap; }
    const QColor& color() const { return style->color; }
    const QColor& background() const { return style->background; }
    // Set when the text came from a number, so that a workbook can keep it a number.
    std::optional<double> number() const {
        return std::isnan(m_number) ? std::nullopt : std::optional<double>(m_number);
    }
    void setNumber(std::optional<double> number) { m_number = number.value_or(std::nan("")); }

private:
    double m_number = std::nan("");  // none: a database holds no such number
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
