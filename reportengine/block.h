#pragma once
// A laid-out band on its way to a page: items relative to the printable width's left edge and the
// band's top, with the rules for breaking pages around it.

#include <vector>

#include "reportengine/document.h"

namespace zv::report {

struct Block {
    double height = 0;
    std::vector<Item> items;
    // Items that print the page number or page count, filled in when all pages are known.
    std::vector<std::pair<size_t, PageField>> pageFields;
    bool keepTogether = false;  // moves whole to the next page rather than split
    bool keepWithNext = false;  // a group header: not left alone at the foot of a page
    bool newPageBefore = false;
    bool newPageAfter = false;
    int row = -1;  // the detail row it prints, for page summaries

    void shift(double dx, double dy);
};

// Where a run puts its blocks: the pages of a top-level report, or its host's band.
class BlockSink {
public:
    virtual ~BlockSink() = default;
    virtual void add(Block block) = 0;
    // A group header that prints again at the top of each further page of its group.
    virtual void setRepeat(int, std::vector<Block>) {}
    virtual void clearRepeat(int) {}
    virtual int pageCount() const { return 0; }
};

}  // namespace zv::report
