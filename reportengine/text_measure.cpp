/*
 * Builds fonts measured in twips and tells how high a text gets, with a font list for each thread
 * behind both, so that equal specs share one font and its metrics.
 */
#include "reportengine/text_measure.h"

#include <QFontMetricsF>
#include <deque>

#include "reportengine/report_fonts.h"

namespace zv::report {

namespace {
struct CachedFont {
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;
};

// Reports use a handful of fonts; a short list beats hashing them.
const CachedFont& cached(const FontSpec& spec) {
    // A deque keeps references to its elements valid when push_back adds one, and the returned
    // reference relies on that. Entries stay until the thread ends.
    thread_local std::deque<CachedFont> cache;
    for (const CachedFont& entry : cache)
        if (entry.spec == spec)
            return entry;
    QFont font;
    // The name as written is the fallback when the replacement is not installed.
    font.setFamilies({installedFamily(spec.family), spec.family});
    // 10 points gives 200 pixels; setPixelSize does not accept zero, hence the minimum of 1.
    font.setPixelSize(std::max(1, qRound(spec.size * TwipsPerPoint)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    cache.push_back({spec, font, QFontMetricsF(font)});
    return cache.back();
}
}  // namespace

QFont fontFor(const FontSpec& spec) {
    return cached(spec).font;
}

double textHeight(const FontSpec& spec, double width, const QString& text, bool wrap) {
    const CachedFont& entry = cached(spec);
    if (text.isEmpty())
        return entry.metrics.height();
    // Text that stays on one line is as high as the font, which saves the costlier layout below.
    if (!text.contains(u'\n') && (!wrap || entry.metrics.horizontalAdvance(text) <= width))
        return entry.metrics.height();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // The height of 1e9 stands for unlimited room downwards.
    return entry.metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e9), flags, text).height();
}

int alignmentFlags(Align align, bool wrap) {
    int flags = Qt::AlignTop;
    switch (align) {
        case Align::Left:
            flags |= Qt::AlignLeft;
            break;
        case Align::Center:
            flags |= Qt::AlignHCenter;
            break;
        case Align::Right:
            flags |= Qt::AlignRight;
            break;
    }
    if (wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace zv::report
