#pragma once
// The demo district's own student export, as its student system would send it a week later: some
// students moved, some are new and some are gone. One fixed-width and one comma-delimited file,
// each with the converter settings (.con) that read it, in DIR/district-export/.

#include <QString>

#include "installation/layout.h"

namespace zv::install {

struct DemoExport {
    QString folder;             // DIR/district-export/
    QString fixedFile;          // students.txt
    QString fixedSettings;      // students-fixed.con
    QString delimitedFile;      // students.csv
    QString delimitedSettings;  // students-csv.con
    QString fixedStandard;      // what the fixed settings convert into
    QString delimitedStandard;
    int students = 0;  // lines of each export
    int moved = 0;     // a new first address line
    int added = 0;     // numbers the district does not have yet
    int gone = 0;      // students left out
};

// One student in 20 moved (to another address of the town), one in 100 gone, and one new student
// for each 50 (at an address of the town). Throws zv::Error.
DemoExport writeDemoExport(const Layout& layout);

}  // namespace zv::install
