/*
 * Moves the items of a laid-out band by one common offset, leaving the block's height and
 * page-break flags as they are.
 */
#include "reportengine/block.h"

namespace zv::report {

void Block::shift(double dx, double dy) {
    const QPointF d(dx, dy);
    for (Item& item : items)
        std::visit(
            [&](auto& i) {
                using T = std::decay_t<decltype(i)>;
                // A LineItem stores a line; the other kinds of Item must have a rect, or this does
                // not compile.
                if constexpr (std::is_same_v<T, LineItem>)
                    i.line.translate(d);
                else
                    i.rect.translate(d);
            },
            item);
}

}  // namespace zv::report
