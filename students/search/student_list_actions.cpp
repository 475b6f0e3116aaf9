// The found-students list's own actions: Edit, New, Delete, Show Students, Stop: and the refresh.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/stops/stops_windows.h"
#include "students/map/map_exchange.h"
#include "students/map/map_messages.h"
#include "students/search/student_delete.h"
#include "students/search/student_search_window.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral(" of Module: frmStudentSearch.");

}  // namespace

// Current row and selection are separate states of the list, so both are tested: a row can be
// current without being selected, and then no student counts as chosen.
std::optional<qint64> StudentSearchWindow::selectedStudent() const {
    if (lstStudent->selectedCount() == 0 || lstStudent->currentRow() < 0) {
        return std::nullopt;
    }
    // The row's own INT_STUID, kept in its hidden last cell: a student number need not be unique.
    const QStringList& cells = lstStudent->rowCells(lstStudent->currentRow());
    return cells.value(cells.size() - 1).toLongLong();
}

// Looks for the student window by its object name among the direct children. A hidden one is
// passed over, so a window that was closed but still exists does not count as open.
QWidget* StudentSearchWindow::studentWindow() const {
    for (auto* w : findChildren<QWidget*>(QStringLiteral("frmStudent"), Qt::FindDirectChildrenOnly)) {
        if (w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void StudentSearchWindow::cmdEdit_Click() {
    trap(m_ctx, QStringLiteral("cmdEdit_Click") + Module, [&] {
        const std::optional<qint64> id = selectedStudent();
        if (!id) {
            sys::showMessage(QStringLiteral("Please select a student from the list to edit."),
                             QStringLiteral("Select a Student"));
            return;
        }
        if (lstStudent->currentText().trimmed().isEmpty()) {
            return;
        }
        // One student window at a time: it reads its student only when it opens.
        if (QWidget* open = studentWindow()) {
            open->raise();
            open->activateWindow();
            return;
        }
        // An action that was left unset makes the button do nothing; calling it untested would
        // fail.
        if (m_actions.openStudent) {
            m_actions.openStudent(*this, *id, this);
        }
    });
}

void StudentSearchWindow::cmdNew_Click() {
    trap(m_ctx, QStringLiteral("cmdNew_Click") + Module, [&] {
        // With the Edit window open, New only brings it forward: a new form there would overwrite it.
        if (QWidget* open = studentWindow()) {
            open->raise();
            open->activateWindow();
            return;
        }
        if (m_actions.openStudent) {
            // No id means a new student: the action then opens the window with an empty form
            // instead of an existing record.
            m_actions.openStudent(*this, std::nullopt, this);
        }
    });
}

// Checks first, so that each obstacle can be explained, then deletes and runs the search again.
// The check made here serves the messages only; deleteStudent decides by its own.
void StudentSearchWindow::cmdDelete_Click() {
    trap(m_ctx, QStringLiteral("cmdDelete_Click") + Module, [&] {
        const std::optional<qint64> id = selectedStudent();
        if (!id) {
            sys::showMessage(QStringLiteral("Please select a student to delete."),
                             QStringLiteral("No Student Selected"));
            return;
        }
        const StudentDeleteCheck check = studentDeleteCheck(*m_ctx.zivavid, *id);
        if (!check.exists) {
            // Deleted meanwhile elsewhere: the list only catches up.
            cmdSearch_Click();
            return;
        }
        // The obstacles are gathered instead of returning at the first: a student with trips and
        // contacts gets both messages from one press and can have both cleared before the next
        // try.
        bool blocked = false;
        if (check.hasTrips) {
            sys::showMessage(
                QStringLiteral("Oops.  This student can not be deleted because they have one or more "
                               "trips.  Please edit the student and delete the trips in the 'Stops' "
                               "tab.  Then try again."),
                QStringLiteral("Student Trips Exist"), sys::Buttons::Ok, sys::Icon::Information);
            blocked = true;
        }
        // The one obstacle the user can overrule. Two addresses go without a question; from the
        // third on it is asked, and an answer other than Yes blocks the deletion.
        if (check.addressCount > 2 &&
            sys::showMessage(
                QStringLiteral("This student has additional addresses, are you sure you would like to delete "
                               "this student?"),
                QStringLiteral("Student has Additional Addresses"),
                sys::Buttons::YesNo) != sys::Answer::Yes) {
            blocked = true;
        }
        if (check.hasContacts) {
            sys::showMessage(
                QStringLiteral("Oops.  This student can not be deleted because they have one or more "
                               "contacts.  Please edit the student and delete the contacts in the "
                               "'Contacts' tab.  Then try again."),
                QStringLiteral("Student Contacts Exist"), sys::Buttons::Ok, sys::Icon::Information);
            blocked = true;
        }
        if (check.hasSpecialNeeds) {
            sys::showMessage(
                QStringLiteral("Oops.  This student can not be deleted because they have one or more "
                               "special needs.  Please edit the student and remove the special needs "
                               "before trying again."),
                QStringLiteral("Student Special Needs Exist"), sys::Buttons::Ok, sys::Icon::Information);
            blocked = true;
        }
        if (blocked) {
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Time may have passed while the messages stood open, so the rules are tested once more in
        // there. Whichever way that ends, the search that follows shows what the database now
        // holds.
        deleteStudent(*m_ctx.zivavid, *id);
        QApplication::restoreOverrideCursor();
        cmdSearch_Click();
    });
}

void StudentSearchWindow::cmdShowStudents_Click() {
    trap(m_ctx, QStringLiteral("cmdShowStudents_Click") + Module, [&] {
        // Without a kept search there is no selection to draw.
        if (!m_kept) {
            return;
        }
        if (m_showStudents) {
            m_showStudents->cancel();  // a second press gives way to the selection shown now
        }
        // The link is made at the first press and used again by later ones.
        if (m_link == nullptr) {
            m_link = newMapLink(m_ctx, this);
        }
        auto* chain = new maplink::MapChain(*m_link);
        // With the box ticked, these two steps come before the points are added, as the chain
        // takes its steps in the order they are given here.
        if (chkBndryTool->isTicked()) {
            const auto text = [](const QString& value) { return maplink::MapArgument::ofText(value); };
            chain->then({QStringLiteral("ShowMap"), {text(m_ctx.paths.dataPath)}, false})
                .then({QStringLiteral("Boundry.Setup"), {text(m_ctx.paths.progPath)}, false});
        }
        runs::addShowPoints(*chain, m_ctx.paths.progPath, m_ctx.paths.dataPath, m_kept->sql(),
                            QStringLiteral("Students"));
        // Connected before the start, so that a chain that ends at once is still heard. The
        // handler runs after this method's own trap has ended and therefore needs one of its own;
        // with the window as context, it is dropped when the window goes.
        connect(chain, &maplink::MapChain::finished, this, [this](const maplink::MapReply& reply) {
            trap(m_ctx, QStringLiteral("cmdShowStudents_Click") + Module,
                 [&] { runs::tellShowPointsFailure(reply); });
        });
        // Remembered so that the next press can cancel it.
        m_showStudents = chain;
        chain->start();
    });
}

void StudentSearchWindow::cmdSTOP_Click() {
    trap(m_ctx, QStringLiteral("cmdSTOP_Click") + Module, [&] {
        runs::StopSearchOptions options{.mode = runs::StopSearchMode::Student};
        // The stop search takes one ride kind, so only the first selected row is passed on; with
        // none selected the option keeps its default.
        if (const std::vector<int> kinds = lstRidekind->selectedRows(); !kinds.empty()) {
            options.ridekind = lstRidekind->text(kinds.front());
        }
        // Only the stop picked this time fills the box: an earlier pick is not pasted again.
        const runs::StopSearchOutcome picked = runs::runStopSearch(m_ctx, options, this);
        if (!picked.pickedStopId.isEmpty()) {
            txtStopID->setText(picked.pickedStopId);
        }
    });
}

// Runs the search again while keeping the user's place. Row, scroll position and sorting are read
// before the search, because it fills the list anew. They are put back with the sorting first,
// since a row number only means the same place once the order is the same. It is the position that
// is kept, not the student.
void StudentSearchWindow::Refresh_lstStudent() {
    const int current = lstStudent->currentRow();
    // With no current row there is no place to keep, and the search is not run either.
    if (current < 0) {
        return;
    }
    const int top = lstStudent->topRow();
    const int sortColumn = lstStudent->sortColumn();
    const Qt::SortOrder sortOrder = lstStudent->sortOrder();
    cmdSearch_Click();
    const int rows = lstStudent->rowCount();
    if (rows == 0) {
        return;
    }
    // The new result can have another layout with fewer columns: a sort by column 11 of the
    // fourteen trip columns has no counterpart among the nine plain ones and is dropped.
    if (sortColumn >= 0 && sortColumn < lstStudent->columnCount()) {
        lstStudent->sortByColumn(sortColumn, sortOrder);
    }
    // The list may have shrunk meanwhile: the rows are clamped to it. Row 0 too is made current again, as
    // the reload of a list that keeps a current row would leave it; else the next refresh would find none.
    const int row = std::min(current, rows - 1);
    lstStudent->setCurrentRow(row);
    lstStudent->setSelected(row, true);
    lstStudent->setTopRow(std::min(top, rows - 1));
}

// Looks the number up in column 0, the shown student number, not in the hidden INT_STUID. When it
// is not in the list, selection and scroll position stay as they are.
void StudentSearchWindow::selectStudentNumber(const QString& stuId) {
    const int row = lstStudent->findRow(stuId, 0);
    if (row < 0) {
        return;
    }
    // Cleared first, so that the row found is the only one selected.
    lstStudent->clearSelection();
    lstStudent->setCurrentRow(row);
    lstStudent->setSelected(row, true);
    lstStudent->setTopRow(row);
}

}  // namespace zv::students
