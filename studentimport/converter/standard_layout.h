#pragma once
// The standard student-update layout: 35 rows of fixed sizes that make one 871-byte line of the
// standard file. The conversion writes it, the import reads it back by the same positions, and the
// converter's settings keep one mapping a row.

#include <array>

namespace zv::studentimport {

struct LayoutRow {
    const char* caption;  // as the destination grid shows it; the figure in it is display text only
    int size;             // bytes the row takes in a line
    int start;            // 1-based position in a line
    const char* column;   // the PUPILSYNC column it fills, nullptr for the rows that are not loaded
};

inline constexpr int LayoutRowCount = 35;
inline constexpr int StandardLineLength = 871;
// The rows holding dates (1-based): the fixed-width conversion repairs them, the import reads dates.
inline constexpr int BirthdateRow = 18;
inline constexpr int UserDate1Row = 28;
inline constexpr int UserDate2Row = 29;

// Row r (1-based) is standardLayout()[r - 1].
const std::array<LayoutRow, LayoutRowCount>& standardLayout();

inline bool isDateRow(int row) {
    return row == BirthdateRow || row == UserDate1Row || row == UserDate2Row;
}

}  // namespace zv::studentimport
