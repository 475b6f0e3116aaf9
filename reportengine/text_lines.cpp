/*
 * Sorts a page's non-blank texts by top, cuts them into lines and orders each line by left edge;
 * the result points into the page, which must outlive it unchanged.
 */
#include "reportengine/text_lines.h"

namespace zv::report {

std::vector<TextLine> textLines(const Page& page) {
    std::vector<const TextItem*> texts;
    for (const Item& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item))
            if (!text->text.trimmed().isEmpty())
                texts.push_back(text);
    std::stable_sort(texts.begin(), texts.end(),
                     [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    std::vector<TextLine> lines;
    for (const TextItem* text : texts) {
        // Texts within half a line of the line's top stand on that line.
        const double tolerance = std::max(40.0, text->rect.height() / 2);
        // Measured from the line's first text, so small steps cannot add up. With heights of 240,
        // tops 100 and 160 share a line (60 is within 120), while 230 starts a new one.
        if (lines.empty() || text->rect.top() - lines.back().top > tolerance)
            lines.push_back({text->rect.top(), {}});
        lines.back().items.push_back(text);
    }
    for (TextLine& line : lines)
        std::stable_sort(line.items.begin(), line.items.end(),
                         [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    return lines;
}

}  // namespace zv::report
