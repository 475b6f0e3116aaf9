/*
 * Turns a stream of blocks into finished pages. Blocks that must stay with their successor wait
 * until one arrives that need not, and the unit is then placed block by block at a cursor running
 * down the open page. A block that does not fit moves to a new page or is cut, and put() copies
 * its items to their final position. Page header, repeated heads and footer pass through the same
 * put(), so m_hasContent is set back after them. Page numbers are written in finish(), when the
 * count is known; call it once, last.
 */
#include "reportengine/paginator.h"

#include "reportengine/report_error.h"

namespace zv::report {

namespace {

constexpr double kSlack = 0.5;  // twips: rounding must not push a band that fits to the next page

// A rule's ends may come in either order, so the smaller y is its top.
std::pair<double, double> verticalExtent(const Item& item) {
    return std::visit(
        [](const auto& i) -> std::pair<double, double> {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                return {std::min(i.line.y1(), i.line.y2()), std::max(i.line.y1(), i.line.y2())};
            else
                return {i.rect.top(), i.rect.bottom()};
        },
        item);
}

// Texts and pictures cannot be cut; rules and boxes can.
bool uncuttable(const Item& item) {
    return std::holds_alternative<TextItem>(item) || std::holds_alternative<ImageItem>(item);
}

// The highest cut at or above `limit` that crosses no text or picture.
double findCut(const Block& block, double limit) {
    // With a limit of 1000, a text from 900 to 1100 moves the cut to 900. That may now cross a
    // text from 850 to 950 already checked, so the items are gone through again until a pass moves
    // nothing. The cut only ever falls, so the loop ends.
    double cut = limit;
    bool moved = true;
    while (moved && cut > 0) {
        moved = false;
        for (const Item& item : block.items) {
            if (!uncuttable(item))
                continue;
            const auto [top, bottom] = verticalExtent(item);
            if (top < cut - kSlack && bottom > cut + kSlack) {
                cut = top;
                moved = true;
            }
        }
    }
    return cut;
}

// Splits a block at `cut`: what lies above stays, the rest moves up into a new block.
std::pair<Block, Block> split(Block block, double cut) {
    Block first, rest;
    first.height = cut;
    first.row = block.row;
    rest.height = block.height - cut;
    rest.keepTogether = block.keepTogether;
    rest.newPageAfter = block.newPageAfter;
    // Page fields refer to items by index, and the indexes change as the items are dealt out to
    // the two parts.
    std::map<size_t, PageField> fields(block.pageFields.begin(), block.pageFields.end());
    for (size_t n = 0; n < block.items.size(); ++n) {
        Item& item = block.items[n];
        const auto [top, bottom] = verticalExtent(item);
        const auto field = fields.find(n);
        if (bottom <= cut + kSlack || (uncuttable(item) && top < cut)) {
            if (field != fields.end())
                first.pageFields.emplace_back(first.items.size(), field->second);
            first.items.push_back(std::move(item));
        } else if (top >= cut - kSlack) {
            if (field != fields.end())
                rest.pageFields.emplace_back(rest.items.size(), field->second);
            rest.items.push_back(std::move(item));
        } else if (auto* box = std::get_if<BoxItem>(&item)) {
            BoxItem lower = *box;
            box->rect.setBottom(cut);
            lower.rect.setTop(cut);
            first.items.push_back(*box);
            rest.items.push_back(lower);
        } else if (auto* line = std::get_if<LineItem>(&item)) {
            // A sloped or upright rule crossing the cut: both parts draw it, clipped by position.
            const QLineF l = line->line;
            // A level rule never gets here: its top equals its bottom, so one of the first two
            // tests took it and the divisor is not zero. From 100 to 300 with a cut at 200, t is
            // 0.5.
            const double t = (cut - l.y1()) / (l.y2() - l.y1());
            const QPointF at = l.pointAt(t);
            LineItem upper = *line, lower = *line;
            upper.line = l.y1() < l.y2() ? QLineF(l.p1(), at) : QLineF(at, l.p2());
            lower.line = l.y1() < l.y2() ? QLineF(at, l.p2()) : QLineF(l.p1(), at);
            first.items.push_back(upper);
            rest.items.push_back(lower);
        }
    }
    // The rest was still measured from the old block's top; its items now start from its own.
    rest.shift(0, -cut);
    return {std::move(first), std::move(rest)};
}

}  // namespace

Paginator::Paginator(const Layout& layout, PageSection render, int pageLimit)
    : m_layout(layout), m_render(std::move(render)), m_pageLimit(pageLimit) {}

Error pageLimitError(const QString& reportName, int pageLimit) {
    return Error(ErrPageLimit,
                 QStringLiteral("The report \"%1\" runs past %2 pages and was stopped.  The page "
                                "limit is a setting of the installation.")
                     .arg(reportName)
                     .arg(pageLimit));
}

void Paginator::add(Block block) {
    if (block.keepWithNext) {
        m_pending.push_back(std::move(block));
        return;
    }
    std::vector<Block> unit = std::move(m_pending);
    m_pending.clear();
    unit.push_back(std::move(block));
    placeUnit(std::move(unit));
}

void Paginator::setRepeat(int level, std::vector<Block> blocks) {
    // put() notes only rows from 0 up, so a repeated head does not count its row again on each
    // page.
    for (Block& b : blocks)
        b.row = -1;
    m_repeatNext[level] = std::move(blocks);
}

void Paginator::clearRepeat(int level) {
    m_repeat.erase(level);
    m_repeatNext.erase(level);
}

void Paginator::placeUnit(std::vector<Block> unit) {
    if (!m_open)
        startPage();
    // The break asked for by the unit before is used up here, even when the page is still empty;
    // an empty page is not closed, so no blank sheet comes out.
    const bool breakBefore = m_breakPending || unit.front().newPageBefore;
    m_breakPending = false;
    if (breakBefore && m_hasContent) {
        closePage();
        startPage();
    }
    double total = 0;
    for (const Block& b : unit)
        total += b.height;
    // A group header and its first band move to the next page together when they fit there.
    if (unit.size() > 1 && m_hasContent && total > remaining() + kSlack && total <= capacity()) {
        closePage();
        startPage();
    }
    // Read before the loop moves the blocks away.
    const bool newPageAfter = unit.back().newPageAfter;
    for (size_t n = 0; n < unit.size(); ++n) {
        // The heads of the unit are placed: from the band after them on, a new page repeats them.
        if (!unit[n].keepWithNext && !m_repeatNext.empty()) {
            for (auto& [level, blocks] : m_repeatNext)
                m_repeat[level] = std::move(blocks);
            m_repeatNext.clear();
        }
        placeBlock(std::move(unit[n]));
    }
    m_breakPending = m_breakPending || newPageAfter;
}

void Paginator::placeBlock(Block block) {
    for (;;) {
        if (block.height <= remaining() + kSlack) {
            put(block, m_cursor);
            m_cursor += block.height;
            return;
        }
        // Moving helps only if a fresh page can hold the whole block; a taller one may be cut even
        // if it should be kept together.
        if (m_hasContent && (block.keepTogether && block.height <= capacity())) {
            closePage();
            startPage();
            continue;
        }
        const double cut = findCut(block, remaining());
        // No usable cut in the room left: try a fresh page once. startPage() clears m_hasContent,
        // so the next round cannot ask for another page here and loop for ever.
        if (cut <= kSlack) {
            if (m_hasContent) {
                closePage();
                startPage();
                continue;
            }
            // Taller than a page and uncuttable at its top: printed as it is, clipped by the paper.
            put(block, m_cursor);
            m_cursor += block.height;
            return;
        }
        auto [first, rest] = split(std::move(block), cut);
        put(first, m_cursor);
        m_cursor += first.height;
        closePage();
        startPage();
        // The rest goes round again: a block of 20000 on pages with room for 14000 leaves 6000 for
        // the second.
        block = std::move(rest);
    }
}

void Paginator::put(const Block& block, double y) {
    Page& page = m_pages.back();
    // Items already on the page come first, so the block's field indexes are raised by their
    // number.
    const size_t base = page.items.size();
    const double dx = m_layout.page.left;
    for (const Item& item : block.items) {
        page.items.push_back(item);
        std::visit(
            [&](auto& i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, LineItem>)
                    i.line.translate(dx, y);
                else
                    i.rect.translate(dx, y);
            },
            page.items.back());
    }
    for (const auto& [index, field] : block.pageFields)
        m_pageFields.emplace_back(m_pages.size() - 1, base + index, field);
    if (block.row >= 0)
        m_rowsOnPage.push_back(block.row);
    if (block.height > 0 || !block.items.empty())
        m_hasContent = true;
}

void Paginator::startPage() {
    // Checked before the page is added: with a limit of 3 the fourth page throws, and 0 means no
    // limit.
    if (m_pageLimit > 0 && m_pages.size() >= std::size_t(m_pageLimit))
        throw pageLimitError(m_layout.name, m_pageLimit);
    m_pages.emplace_back();
    m_open = true;
    m_rowsOnPage.clear();
    const PageSetup& page = m_layout.page;
    m_cursor = page.top;
    m_bottom = page.height() - page.bottom;
    if (m_layout.pageFooter && m_layout.pageFooter->visible)
        m_bottom -= m_layout.pageFooter->height;
    m_hasContent = false;
    if (m_layout.pageHeader)
        for (const Block& b : m_render(*m_layout.pageHeader, m_rowsOnPage)) {
            put(b, m_cursor);
            m_cursor += b.height;
        }
    for (const auto& [level, blocks] : m_repeat)
        for (const Block& b : blocks) {
            put(b, m_cursor);
            m_cursor += b.height;
        }
    // Header and repeated heads are not content: a page holding nothing else must not be closed
    // for a break. Their end is where capacity() measures from.
    m_contentTop = m_cursor;
    m_hasContent = false;
}

void Paginator::closePage() {
    if (!m_open)
        return;
    if (m_layout.pageFooter) {
        // The footer starts where the bands' room ends; putting it must not make the page count as
        // having content.
        double y = m_bottom;
        const bool had = m_hasContent;
        for (const Block& b : m_render(*m_layout.pageFooter, m_rowsOnPage)) {
            put(b, y);
            y += b.height;
        }
        m_hasContent = had;
    }
    // A long report keeps thousands of pages: each holds its items without room to grow.
    m_pages.back().items.shrink_to_fit();
    m_open = false;
}

Document Paginator::finish(const QString& title) {
    if (!m_pending.empty()) {
        std::vector<Block> unit = std::move(m_pending);
        m_pending.clear();
        placeUnit(std::move(unit));
    }
    // A run without blocks still yields one page.
    if (!m_open && m_pages.empty())
        startPage();
    closePage();
    const QString count = QString::number(m_pages.size());
    // Pages are counted from 0 here, so page 0 prints as 1. The item must be a TextItem, or
    // std::get throws.
    for (const auto& [page, item, field] : m_pageFields) {
        auto& text = std::get<TextItem>(m_pages[page].items[item]);
        text.text = field == PageField::PageCount ? count : QString::number(page + 1);
    }
    Document document;
    document.title = title;
    document.pageSize = QSizeF(m_layout.page.width(), m_layout.page.height());
    document.pages = std::move(m_pages);
    return document;
}

}  // namespace zv::report
