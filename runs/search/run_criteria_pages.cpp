/*
 * Builds two pages of search criteria, one for trip types and schools and one for times, and reads
 * them back into plain values. The build functions return the pointers to the controls they made,
 * and the read functions take those same pointers, so the caller only has to keep them while the
 * page lives. Time text must pass refuseInvalidTime before readTimeRanges is used, because reading
 * has no way to report a bad entry.
 */
#include "runs/search/run_criteria_pages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

// The controls are created without a parent; adding them to the page's layout hands them to the
// page, which deletes them. The returned pointers therefore do not own anything.
TripTypeSchoolControls buildTripTypeSchoolPage(QWidget* page) {
    TripTypeSchoolControls c;
    auto* grid = new QGridLayout(page);
    auto* kinds = new QLabel(QStringLiteral("Selected Trip Type(s):"));
    c.lstRidekind = new ui::MultiColumnList(QStringLiteral("lstRidekind"));
    c.lstRidekind->setMultiSelect(true);
    kinds->setBuddy(c.lstRidekind);
    c.searchStopsRidekind =
        new ui::CheckBox(QStringLiteral("Search_Stops_Ridekind"), QStringLiteral("Search Stops"));
    auto* schools = new QLabel(QStringLiteral("Selected  School(s):"));
    c.lstSchool = new ui::MultiColumnList(QStringLiteral("lstSchool"));
    c.lstSchool->setMultiSelect(true);
    schools->setBuddy(c.lstSchool);
    c.searchStops = new ui::CheckBox(QStringLiteral("SearchStops"), QStringLiteral("Search School Stops"));
    c.cmbCampuskind = new ui::MultiColumnCombo(QStringLiteral("cmbCampuskind"));
    auto* type = new QLabel(QStringLiteral("Search School Type:"));
    type->setBuddy(c.cmbCampuskind);
    grid->addWidget(kinds, 0, 0);
    grid->addWidget(c.searchStopsRidekind, 0, 1, Qt::AlignRight);
    grid->addWidget(c.lstRidekind, 1, 0, 1, 2);
    grid->addWidget(schools, 0, 2);
    grid->addWidget(c.searchStops, 0, 3, Qt::AlignRight);
    grid->addWidget(c.lstSchool, 1, 2, 1, 2);
    // The school type's label stands beside its combo, under the schools.
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(type);
    typeRow->addWidget(c.cmbCampuskind);
    typeRow->addStretch(1);
    grid->addLayout(typeRow, 2, 2, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 2);
    // Ticking one box unticks the other. The handlers act only when their own box is ticked, so
    // unticking by code cannot bounce back and forth. The pointers are copied because the struct
    // is a local, and the page as context ends the connections with it.
    ui::CheckBox* a = c.searchStopsRidekind;
    ui::CheckBox* b = c.searchStops;
    QObject::connect(a, &ui::CheckBox::clickedOrSet, page, [a, b] {
        if (a->isTicked()) {
            b->setTickedByCode(false);
        }
    });
    QObject::connect(b, &ui::CheckBox::clickedOrSet, page, [a, b] {
        if (b->isTicked()) {
            a->setTickedByCode(false);
        }
    });
    return c;
}

// The lists are appended to, not replaced, so the criteria passed in should be fresh.
void readTripTypeSchools(const TripTypeSchoolControls& controls, RunSearchCriteria& c) {
    for (int r : controls.lstRidekind->selectedRows()) {
        c.ridekinds << controls.lstRidekind->cell(r, 0);
    }
    c.searchStopsRidekind = controls.searchStopsRidekind->isTicked();
    for (int r : controls.lstSchool->selectedRows()) {
        c.schools << controls.lstSchool->cell(r, 0);
    }
    c.searchSchoolStops = controls.searchStops->isTicked();
    c.campuskind = controls.cmbCampuskind->text().trimmed();
    // Collects the ids of the listed schools whose third column holds the type, selected or not. A
    // type that no listed school has leaves the list empty, and buildRunSearch refuses that.
    if (!c.campuskind.isEmpty()) {
        for (int r = 0; r < controls.lstSchool->rowCount(); ++r) {
            if (controls.lstSchool->cell(r, 2).trimmed().compare(c.campuskind, Qt::CaseInsensitive) == 0) {
                c.schoolsOfCampuskind << controls.lstSchool->cell(r, 0);
            }
        }
    }
}

TimeRangeBoxes buildTimeRangePage(QWidget* page) {
    TimeRangeBoxes boxes{};
    auto* grid = new QGridLayout(page);
    const char* names[] = {"Start_BegTime", "Start_EndTime", "End_BegTime",
                           "End_EndTime",   "Bell_BegTime",  "Bell_EndTime"};
    const char* ranges[] = {"Run Start Time Range:", "Run End Time Range:", "Run Bell Time Range:"};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(ranges[r])), r, 0);
        for (int k = 0; k < 2; ++k) {
            // A reference to the array slot, so the assignment below fills the result. Row 1 with
            // k = 0 is slot 2, "End_BegTime"; its label goes to column 1 and its box to column 2,
            // and k = 1 uses columns 3 and 4.
            auto*& box = boxes[static_cast<std::size_t>(r * 2 + k)];
            box = new ui::TimeEdit(QString::fromLatin1(names[r * 2 + k]));
            auto* l = new QLabel(k == 0 ? QStringLiteral("Start:") : QStringLiteral("End:"));
            l->setBuddy(box);
            grid->addWidget(l, r, 1 + k * 2);
            grid->addWidget(box, r, 2 + k * 2);
        }
    }
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(3, 1);
    return boxes;
}

// A box that yields no time leaves its bound unset, so a bad entry would look like an empty box
// here. An entry of half past seven in the morning becomes 27000.
TimeBounds readTimeRanges(const TimeRangeBoxes& boxes) {
    TimeBounds bounds;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (const auto t = boxes[i]->time()) {
            bounds[i] = secondsOfDay(*t);
        }
    }
    return bounds;
}

bool anyInvalidTime(const TimeRangeBoxes& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [](const ui::TimeEdit* box) { return !box->isEmpty() && !box->isValid(); });
}

bool refuseInvalidTime(const TimeRangeBoxes& boxes) {
    // Stops at the first bad box in array order, so several bad entries are reported one per call.
    for (ui::TimeEdit* box : boxes) {
        if (!box->isEmpty() && !box->isValid()) {
            // A range that is not a time is refused, never dropped from the search.
            ui::focusControl(box);
            sys::showMessage(
                QStringLiteral("Oops, you have entered an invalid time.  Please reenter the time, "
                               "making sure to include the ':' to seperate the hour from minutes "
                               "(hh:mm:ss AM format)."),
                QStringLiteral("Invalid Time"), sys::Buttons::Ok, sys::Icon::Information);
            return true;
        }
    }
    return false;
}

}  // namespace zv::runs
