// The Stops tab: the student's trips at all its addresses, with their stops and runs.

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "students/map/stop_counts.h"
#include "students/records/student_records.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

// Builds the trip list with its buttons and connects them. A double click on a row leads to the
// same editing as the Edit button. The list stays empty until Load_lstSTU_ADDR_RIDEKIND fills it.
QWidget* StudentWindow::buildStopsTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("Stops"), QStringLiteral("Stops"));
    auto* layout = new QVBoxLayout(page);
    auto* caption = new QLabel(QStringLiteral("Student's &Trips:"), page);
    layout->addWidget(caption);
    lstSTU_ADDR_RIDEKIND = new ui::MultiColumnList(QStringLiteral("lstSTU_ADDR_RIDEKIND"), page);
    // The rows stay in the order of m_trips, which the buttons read.
    lstSTU_ADDR_RIDEKIND->setSortable(false);
    caption->setBuddy(lstSTU_ADDR_RIDEKIND);
    layout->addWidget(lstSTU_ADDR_RIDEKIND, 1);
    auto* buttons = new ui::ButtonRow(page);
    cmdAddStop = buttons->add(QStringLiteral("cmdAddStop"), QStringLiteral("&Add"));
    cmdEditStop = buttons->add(QStringLiteral("cmdEditStop"), QStringLiteral("&Edit"));
    cmdDeleteStop = buttons->add(QStringLiteral("cmdDeleteStop"), QStringLiteral("&Delete"));
    buttons->addStretch();
    cmdSuggestRun = buttons->add(QStringLiteral("cmdSuggestRun"), QStringLiteral("Suggest &Run"));
    layout->addWidget(buttons);
    // Keeps Enter in a dialog from pressing one of these buttons, of which Delete may remove a
    // trip without a question.
    for (QPushButton* b : {cmdAddStop, cmdEditStop, cmdDeleteStop, cmdSuggestRun}) {
        b->setAutoDefault(false);
    }
    connect(cmdAddStop, &QPushButton::clicked, this, &StudentWindow::cmdAddStop_Click);
    connect(cmdEditStop, &QPushButton::clicked, this, &StudentWindow::cmdEditStop_Click);
    connect(cmdDeleteStop, &QPushButton::clicked, this, &StudentWindow::cmdDeleteStop_Click);
    connect(cmdSuggestRun, &QPushButton::clicked, this, &StudentWindow::cmdSuggestRun_Click);
    connect(lstSTU_ADDR_RIDEKIND, &ui::MultiColumnList::rowDoubleClicked, this,
            &StudentWindow::lstSTU_ADDR_RIDEKIND_DblClick);
    return page;
}

// Fills m_trips and the list together, one row for each trip in the same order, so row 2 of the
// list is m_trips[2]. selectedTrip depends on this; a change that filters or reorders one of them
// must do the same to the other.
void StudentWindow::Load_lstSTU_ADDR_RIDEKIND() {
    lstSTU_ADDR_RIDEKIND->clear();
    // Narrow enough that the trip's run, route and bus are in sight without scrolling.
    lstSTU_ADDR_RIDEKIND->setColumns({{QStringLiteral("TRIP TYPE"), 1300},
                                      {QStringLiteral("STOP"), 700},
                                      {QStringLiteral("STOP DESC"), 2300},
                                      {QStringLiteral("STOP ADDR"), 2300},
                                      {QStringLiteral("STOP TIME"), 1400},
                                      {QStringLiteral("RUN"), 1300},
                                      {QStringLiteral("ROUTE"), 800},
                                      {QStringLiteral("BUS #"), 700},
                                      {QStringLiteral("STU ADDR")},
                                      {QStringLiteral("ADDR TYPE")},
                                      {QStringLiteral("ADDRESSID"), 0, Qt::AlignLeft, true}});
    // An unsaved student has no id to query by and gets an empty vector, which also drops the
    // trips of a student shown before.
    m_trips = m_intStuId != 0 ? studentTripRows(routing(), m_intStuId) : std::vector<StudentTripRow>{};
    ui::ListRows rows;
    for (const StudentTripRow& t : m_trips) {
        // Database nulls are turned into plain text for display here; a missing stop time is shown
        // as 0. m_trips keeps the values as they were read.
        rows.push_back({t.ridekind, NoNullString(t.stopId), NoNullString(t.stopDesc),
                        NoNullString(t.stopAddr), db::isNone(t.stopTime) ? QStringLiteral("0") : t.stopTime,
                        NoNullString(t.run), NoNullString(t.route), NoNullString(t.bus),
                        NoNullString(t.stuAddr), NoNullString(t.addrType), QString::number(t.addressId)});
    }
    lstSTU_ADDR_RIDEKIND->setRows(std::move(rows));
    // Disables only the button. A double click still reaches editStop, which therefore checks the
    // selection itself.
    cmdEditStop->setEnabled(!m_trips.empty());
}

// Returns a copy of the trip, so the caller's value stays valid when a reload replaces m_trips.
std::optional<StudentTripRow> StudentWindow::selectedTrip() const {
    const int row = lstSTU_ADDR_RIDEKIND->currentRow();
    // With three trips, rows 0 to 2 pass, while -1 and 3 give nothing. The test for a negative row
    // must come before the cast to an unsigned size, where -1 would become a huge number.
    if (row < 0 || row >= static_cast<int>(m_trips.size()) || lstSTU_ADDR_RIDEKIND->selectedCount() == 0) {
        return std::nullopt;
    }
    return m_trips[static_cast<size_t>(row)];
}

void StudentWindow::cmdAddStop_Click() {
    trap(m_ctx, trapName("cmdAddStop_Click"), [&] {
        // The id is tested first, so the eligibility check is not called for an unsaved student.
        if (m_intStuId == 0 || !ChkStuEligibility(m_ctx, m_intStuId, this)) {
            return;
        }
        // The empty optional means that no trip is being edited; editStop passes the selected one
        // to the same window.
        runStudentTripWindow(m_ctx, studentOnWindow(), std::nullopt, this);
        // The window's result is not looked at; the list is read again however it was closed.
        Load_lstSTU_ADDR_RIDEKIND();
    });
}

void StudentWindow::cmdEditStop_Click() {
    trap(m_ctx, trapName("cmdEditStop_Click"), [&] { editStop(); });
}

void StudentWindow::lstSTU_ADDR_RIDEKIND_DblClick() {
    trap(m_ctx, trapName("lstSTU_ADDR_RIDEKIND_DblClick"), [&] { editStop(); });
}

// Shared by the Edit button and the double click, each of which wraps it in a trap under its own
// name. The checks go from student to row: saved, eligible, then a trip selected. An ineligible
// student therefore gets the eligibility message even when nothing is selected.
void StudentWindow::editStop() {
    const auto nothingSelected = [] {
        sys::showMessage(QStringLiteral("Please select an entry in the list before attempting to edit."),
                         QStringLiteral("Nothing Selected"));
    };
    if (m_intStuId == 0) {
        nothingSelected();  // a student not yet saved has no trips
        return;
    }
    if (!ChkStuEligibility(m_ctx, m_intStuId, this)) {
        sys::showMessage(QStringLiteral("Sorry, student must be eligible for transportation to add a stop.  "
                                        "Please check the student's eligibility code and try again."),
                         QStringLiteral("TRANSPORT INELIGIBLE"));
        return;
    }
    const auto trip = selectedTrip();
    if (!trip) {
        nothingSelected();
        return;
    }
    runStudentTripWindow(m_ctx, studentOnWindow(), trip, this);
    Load_lstSTU_ADDR_RIDEKIND();
}

void StudentWindow::cmdDeleteStop_Click() {
    trap(m_ctx, trapName("cmdDeleteStop_Click"), [&] {
        const auto trip = selectedTrip();
        if (m_intStuId == 0 || !trip) {
            sys::showMessage(QStringLiteral("Please select a row to delete"),
                             QStringLiteral("No Stop Selected"), sys::Buttons::OkCancel);
            return;
        }
        // A trip is identified by student, address and trip type together. The type is trimmed, so
        // padding around the listed text does not get into the key.
        const TripKey key{m_intStuId, trip->addressId, trip->ridekind.trimmed()};
        // Asks the database and not the list, which may be out of date. No value means the trip is
        // gone, 0 means a trip without a stop, and another number is the stop it uses.
        const auto stop = findTripStop(routing(), key);
        if (!stop) {
            Load_lstSTU_ADDR_RIDEKIND();  // the trip went meanwhile
            return;
        }
        // The question is asked only when a stop would be given up: a trip with stop 0 is deleted
        // at once, one with stop 15 needs a Yes. Any other answer leaves the trip alone.
        if (*stop != 0 &&
            sys::showMessage(
                QStringLiteral("Are you sure you would like to take this student off of this stop and "
                               "delete the student trip at this address?"),
                QStringLiteral("Confirm Delete"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        deleteTrip(routing(), key, text::isoStamp(sys::now()));
        // Needed before the next click, since m_trips still holds the deleted trip until it is
        // read again.
        Load_lstSTU_ADDR_RIDEKIND();
    });
}

void StudentWindow::cmdSuggestRun_Click() {
    // The selection is passed on without a check, so suggestRunForTrip receives an empty optional
    // when no row is selected.
    trap(m_ctx, trapName("cmdSuggestRun_Click"),
         [&] { suggestRunForTrip(m_ctx, studentOnWindow(), selectedTrip(), this); });
}

}  // namespace zv::students
