#pragma once
// The texts of a page read as lines, for the exports that have no drawing: a line is the texts
// whose tops lie close together, left to right.

#include <vector>

#include "reportengine/document.h"

namespace zv::report {

struct TextLine {
    double top = 0;
    std::vector<const TextItem*> items;  // left to right
};

std::vector<TextLine> textLines(const Page& page);

}  // namespace zv::report
