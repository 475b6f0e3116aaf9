#pragma once
// The demo district: an invented town with its schools, students, stops, runs and routes, the same
// for the same number of students. `--students 100000` is the large district of the benchmarks.

#include <QString>

#include "installation/layout.h"

namespace zv::install {

struct DemoFigures {
    int schools = 0;
    int students = 0;
    int riders = 0;  // students outside the walk zones, with a stop for each trip
    int stops = 0;
    int runs = 0;
    int routes = 0;
    int vehicles = 0;
    int employees = 0;
    int streetSegments = 0;
};

struct DemoResult {
    DemoFigures figures;
    QString userId;    // "ADMIN", with every right
    QString password;  // generated; also in DIR/demo-signon.txt
};

// How the runs come: traced along the district's streets and saved as the batch run program saves
// them, with the dead head of every route; or timed along straight lines, waiting to be traced
// (REGENERATE on, dead-head figures -2).
enum class DemoRuns { Traced, StraightLine };

// Fills a new, empty installation. Throws zv::Error.
DemoResult makeDemoDistrict(const Layout& layout, int students, DemoRuns runs = DemoRuns::StraightLine);

// Fills the installation's files without making a user (for copies made from a template).
DemoFigures fillDemoDistrict(const Layout& layout, int students, DemoRuns runs = DemoRuns::StraightLine);

}  // namespace zv::install
