#include "reportengine/document.h"

namespace zv::report {

namespace {

const std::shared_ptr<const TextStyle>& defaultTextStyle() {
    static const std::shared_ptr<const TextStyle> style = std::make_shared<const TextStyle>();
    return style;
}

}  // namespace

std::shared_ptr<const TextStyle> shareTextStyle(const TextStyle& style) {
    // Reports use a handful of styles; a short list beats hashing them. A script that colours every
    // row differently still gets its styles, unshared past the list's end.
    constexpr std::size_t Kept = 64;
    thread_local std::vector<std::shared_ptr<const TextStyle>> kept;
    if (style == *defaultTextStyle())
        return defaultTextStyle();
    for (const auto& entry : kept)
        if (*entry == style)
            return entry;
    auto shared = std::make_shared<const TextStyle>(style);
    if (kept.size() < Kept)
        kept.push_back(shared);
    return shared;
}

TextItem::TextItem() : style(defaultTextStyle()) {}

TextItem::TextItem(const QRectF& rect, const QString& text, const TextStyle& style,
                   std::optional<double> number)
    : rect(rect), text(text), style(shareTextStyle(style)) {
    setNumber(number);
}

}  // namespace zv::report
