/*
 * Turns a list of captions, sizes and column names into the table of rows that the conversion and
 * the import share. The start positions are summed while compiling, so only the sizes are written
 * by hand, and changing one moves the rows after it.
 */
#include "studentimport/converter/standard_layout.h"

namespace zv::studentimport {

namespace {

struct RowSpec {
    const char* caption;
    int size;
    const char* column;
};

// Captions that disagree with the sizes (rows 6, 18, 20) and the two "UserDT1 (10)" rows are the
// texts the districts' staff know; the sizes fix the layout.
constexpr std::array<RowSpec, LayoutRowCount> Specs = {{
    {"STUDENT ID (20)", 20, "STUID"},
    {"LAST NAME (40)", 40, "LASTNAME"},
    {"FIRST NAME (20)", 20, "FIRSTNAME"},
    {"MIDDLE NAME (20)", 20, "MIDDLENAME"},
    {"ADDRESS 1 (100) ", 100, "ADDR1"},
    {"ADDRESS 2 (30)", 50, "ADDR2"},
    {"CITY (20)", 20, "CITY"},
    {"STATE (2)", 2, "STATE"},
    {"ZIP (10)", 10, "ZIP"},
    {"PHONE (14)", 14, "PHONE"},
    {"EMAIL (100)", 100, "EMAIL"},
    {"SCHOOL (30)", 30, "SCHOOL"},
    {"GRADE (20)", 20, "GRADE"},
    {"SPECIAL NEEDS (Y/N)", 1, "SPECIAL_NEEDS"},
    {"HOME STOP (Y/N)", 1, "HOME_STOP"},
    {"LEAVE UNATTENDED (Y/N)", 1, "LEAVE_UNATTENDED"},
    {"GENDER (1)", 1, "GENDER"},
    {"BIRTHDATE (DT)", 30, "BIRTHDATE"},
    {"PARENT (75)", 75, "PARENT"},
    {"EMERGENCY CONTACT (50)", 75, "EMERGCONTACT"},
    {"EMERGENCY PHONE (14)", 14, "EMERGPHONE"},
    {"ETHNICITY (50)", 50, "ETHNICITY"},
    {"USER1 (30)", 30, "USER1"},
    {"USER2 (30)", 30, "USER2"},
    {"USER3 (30)", 30, "USER3"},
    {"USER4 (30)", 30, "USER4"},
    {"USER5 (30)", 30, "USER5"},
    {"UserDT1 (10)", 10, "USERDT1"},
    {"UserDT1 (10)", 10, "USERDT2"},
    {"Active (1)", 1, nullptr},
    {"Bday-Mo (2)", 2, nullptr},
    {"Bday-Day (2)", 2, nullptr},
    {"Bday-Yr (2)", 2, nullptr},
    {"FILL", 0, nullptr},
    {"END", 0, nullptr},
}};

constexpr std::array<LayoutRow, LayoutRowCount> build() {
    std::array<LayoutRow, LayoutRowCount> rows{};
    int position = 1;
    for (int i = 0; i < LayoutRowCount; ++i) {
        rows[i] = {Specs[i].caption, Specs[i].size, position, Specs[i].column};
        // The next row starts where this one ends: sizes 20, 40 and 20 put STUID at 1, LASTNAME at
        // 21, FIRSTNAME at 61 and MIDDLENAME at 81.
        position += Specs[i].size;
    }
    return rows;
}

constexpr std::array<LayoutRow, LayoutRowCount> Rows = build();
// Index 32 is the last row that takes any bytes: it starts at 870 with size 2, so 870 + 2 - 1 =
// 871. A size changed without StandardLineLength stops the build here.
static_assert(Rows[32].start + Rows[32].size - 1 == StandardLineLength);

}  // namespace

const std::array<LayoutRow, LayoutRowCount>& standardLayout() {
    return Rows;
}

}  // namespace zv::studentimport
