#pragma once
// Pages from blocks: the page header at the top of each page, the page footer at the foot, group
// headers kept with what follows, bands that do not fit split between items or moved whole, and the
// page number and count filled in at the end.

#include <functional>
#include <map>

#include "platform/system/error.h"
#include "reportengine/block.h"

namespace zv::report {

// At most this many blocks a page on average, before a run counts as past its page limit.
constexpr std::size_t MaxBlocksPerPage = 1000;
// "The report ... runs past N pages and was stopped." (ErrPageLimit).
Error pageLimitError(const QString& reportName, int pageLimit);

class Paginator final : public BlockSink {
public:
    using PageSection = std::function<std::vector<Block>(const Section&, const std::vector<int>& rows)>;
    // A page past `pageLimit` (0: none) throws ErrPageLimit.
    Paginator(const Layout& layout, PageSection render, int pageLimit = 0);

    void add(Block block) override;
    void setRepeat(int level, std::vector<Block> blocks) override;
    void clearRepeat(int level) override;
    int pageCount() const override { return int(m_pages.size()); }

    Document finish(const QString& title);

private:
    void placeUnit(std::vector<Block> unit);
    void placeBlock(Block block);
    void put(const Block& block, double y);
    void startPage();
    void closePage();
    double remaining() const { return m_bottom - m_cursor; }
    double capacity() const { return m_bottom - m_contentTop; }

    const Layout& m_layout;
    PageSection m_render;
    int m_pageLimit = 0;
    std::vector<Page> m_pages;
    std::vector<std::tuple<size_t, size_t, PageField>> m_pageFields;  // page, item, field
    std::vector<Block> m_pending;
    std::map<int, std::vector<Block>> m_repeat;
    // Heads to repeat once they themselves are placed: a page begun before that must not show them.
    std::map<int, std::vector<Block>> m_repeatNext;
    std::vector<int> m_rowsOnPage;
    double m_cursor = 0;
    double m_bottom = 0;
    double m_contentTop = 0;
    bool m_open = false;
    bool m_hasContent = false;
    bool m_breakPending = false;
};

}  // namespace zv::report
