/*
 * Searches for stops and lets the user work on what was found, or hands the search or one stop
 * back to a caller. The boxes are read into criteria, the criteria become one SQL statement, and
 * the rows fill the list. The statement of the last search that found rows is kept in m_searchSql:
 * geocoding, Delete ALL, the map and outcome() work from it, not from the rows selected in the
 * list. The mode decides which buttons show, which boxes are fixed and what leaving the window
 * does.
 */
#include "runs/stops/stop_search_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/stops/stop_criteria_controls.h"
#include "runs/store/stop_store.h"

namespace zv::runs {
namespace {

// Appended to a handler's name to tell trap where an error arose, as in "cmdSearch_Click of
// Module: frmSelStops.".
const QString Module = QStringLiteral(" of Module: frmSelStops.");

}  // namespace

// The order matters: the loaders find the lists in the window by name, so the controls must be
// built and adopted by their layouts first. applyMode comes last because in student mode it
// selects rows in the loaded lists and may run a search, whose enabled buttons a later
// Enable_lstButtons(false) would turn off again.
StopSearchWindow::StopSearchWindow(AppContext& ctx, const StopSearchOptions& options, StopSearchHooks hooks,
                                   QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_options(options), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("frmSelStops"));
    setWindowTitle(QStringLiteral("Search Stops"));
    buildControls();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] {
        StopTab->showTab(0);
        m_find.loadLists(m_ctx, *this);
        lookups::Load_cmbRUN(m_ctx, *this);
    });
    // Ticked after buildControls has connected the interlock, so that "Inactive" is switched off
    // along with it.
    m_find.chkActive->setTickedByCode(true);
    tripTypeInterlock();
    Enable_lstButtons(false);
    applyMode();
}

// Builds the three pages, the count line, the result list and the button row, then makes the
// connections. The shared controls of m_find have no parent until a layout here takes them in.
void StopSearchWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    StopTab = new ui::Tabs(QStringLiteral("StopTab"), this);
    top->addWidget(StopTab, 2);
    {
        QWidget* page = StopTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
        auto* grid = new QGridLayout(page);
        chkEntireAddress = new ui::CheckBox(QStringLiteral("chkEntireAddress"),
                                            QStringLiteral("Search Entire Address"), page);
        // The caption uses the row as it stands and the control beside it moves the count on, so a
        // new pair can be put in anywhere without renumbering.
        int row = 0;
        grid->addWidget(caption(QStringLiteral("Stop &ID:"), m_find.txtStopID), row, 0);
        grid->addWidget(m_find.txtStopID, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Description:"), m_find.txtStopDesc), row, 0);
        grid->addWidget(m_find.txtStopDesc, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Address:"), m_find.txtADDR1), row, 0);
        grid->addWidget(m_find.txtADDR1, row++, 1);
        grid->addWidget(chkEntireAddress, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Zip:"), m_find.txtZIP), row, 0);
        grid->addWidget(m_find.txtZIP, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Location:"), m_find.cmbAREAMARK), row, 0);
        grid->addWidget(m_find.cmbAREAMARK, row++, 1);
        grid->addWidget(m_find.chkNoGeocode, row++, 1);
        grid->addWidget(m_find.chkGeocode, row++, 1);
        grid->addWidget(caption(QStringLiteral("&School:"), m_find.lstSchool), 0, 2);
        // Added after the left side because it spans the rows counted so far: eight, with row
        // going from 0 to 8.
        grid->addWidget(m_find.lstSchool, 0, 3, row, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 2);
        // Qt chains only widgets of the same window, so this has to follow the layout calls that
        // adopt them. The chain also fits "Search Entire Address" in between the shared controls.
        setTabChain({m_find.txtStopID, m_find.txtStopDesc, m_find.txtADDR1, chkEntireAddress, m_find.txtZIP,
                     m_find.cmbAREAMARK, m_find.chkNoGeocode, m_find.chkGeocode, m_find.lstSchool});
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("TripTypes"), QStringLiteral("Trip Types"));
        auto* grid = new QGridLayout(page);
        auto* frame = new QGroupBox(QStringLiteral("Show Stop Trip Types:  "), page);
        auto* frameLayout = new QHBoxLayout(frame);
        chkRIDEKINDS = new ui::CheckBox(QStringLiteral("chkRIDEKINDS"), QString(), frame);
        frameLayout->addWidget(chkRIDEKINDS);
        frameLayout->addStretch();
        // Kept as a member so that tripTypeInterlock can enable and disable the label together
        // with its list.
        lblRIDEKIND = caption(QStringLiteral("&Ridekind:"), m_find.lstRidekind);
        lblRIDEKIND->setObjectName(QStringLiteral("lblRIDEKIND"));
        cmbRUN = new ui::MultiColumnCombo(QStringLiteral("cmbRUN"), page);
        cmdRun = new QPushButton(QStringLiteral("Run:"), page);
        cmdRun->setObjectName(QStringLiteral("cmdRun"));
        chkNORUN = new ui::CheckBox(QStringLiteral("chkNORUN"), QStringLiteral("Stops w/o a Run"), page);
        grid->addWidget(frame, 0, 0, 1, 2);
        grid->addWidget(lblRIDEKIND, 1, 0);
        grid->addWidget(m_find.lstRidekind, 1, 1);
        grid->addWidget(cmdRun, 2, 0);
        grid->addWidget(cmbRUN, 2, 1);
        grid->addWidget(chkNORUN, 3, 1);
        grid->addWidget(m_find.chkNOSTUDENTS, 4, 1);
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
        auto* grid = new QGridLayout(page);
        auto* status = new QGroupBox(QStringLiteral("Search Status"), page);
        auto* statusLayout = new QVBoxLayout(status);
        statusLayout->addWidget(m_find.chkActive);
        statusLayout->addWidget(m_find.chkInactive);
        grid->addWidget(m_find.chkGarage, 0, 0, 1, 2);
        grid->addWidget(m_find.chkSchool, 1, 0, 1, 2);
        grid->addWidget(caption(QStringLiteral("Show Only Specific &Type:"), m_find.cmbSTOPTYPE), 2, 0);
        grid->addWidget(m_find.cmbSTOPTYPE, 2, 1);
        grid->addWidget(status, 0, 2, 3, 1);
        // The empty row below takes the spare height and keeps the boxes together at the top.
        grid->setRowStretch(3, 1);
    }
    auto* countRow = new QHBoxLayout;
    lblNumSelected = new QLabel(this);
    lblNumSelected->setObjectName(QStringLiteral("lblNumSelected"));
    txtNumSelected = ui::lockedBox(QStringLiteral("txtNumSelected"));
    txtNumSelected->setFrame(false);
    txtNumSelected->setMaximumWidth(90);
    countRow->addStretch();
    countRow->addWidget(lblNumSelected);
    countRow->addWidget(txtNumSelected);
    top->addLayout(countRow);
    lstStop = new ui::MultiColumnList(QStringLiteral("lstStop"), this);
    lstStop->setMultiSelect(true);
    top->addWidget(lstStop, 3);

    auto* buttons = new QHBoxLayout;
    // Buttons stand from left to right in the order of these calls. A push button in a QDialog is
    // an auto-default one unless told otherwise, and Enter would press it while it has the focus;
    // with that off, Enter in a box goes to "Find Now", the default set below.
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdSearch = button("cmdSearch", "Find Now");
    cmdReset = button("cmdReset", "Reset");
    buttons->addStretch();
    cmdNew = button("cmdNew", "New");
    cmdEdit = button("cmdEdit", "Edit");
    cmdCOPY = button("cmdCOPY", "Copy Stop");
    cmdDelete = button("cmdDelete", "Delete");
    cmdDeleteAll = button("cmdDeleteAll", "Delete ALL");
    cmdGeocode = button("cmdGeocode", "Geocode");
    cmdShowStops = button("cmdShowStops", "Show Stops");
    PrintIt = button("PrintIt", "Print");
    buttons->addStretch();
    cmdExit = button("cmdExit", "Exit");
    top->addLayout(buttons);
    cmdSearch->setDefault(true);

    connect(cmdSearch, &QPushButton::clicked, this, &StopSearchWindow::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &StopSearchWindow::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &StopSearchWindow::cmdExit_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &StopSearchWindow::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &StopSearchWindow::cmdDelete_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &StopSearchWindow::cmdDelete_ClickAll);
    connect(cmdShowStops, &QPushButton::clicked, this, &StopSearchWindow::cmdShowStops_Click);
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("cmdNew_Click") + Module, [&] {
            // The hooks are optional: runStopSearch passes none, and then the press does nothing.
            // The two flags that follow the stop tell a new stop (true, false), a copy (false,
            // true) and an edit (false, false) apart.
            if (m_hooks.openStopEditor) {
                m_hooks.openStopEditor(QString(), true, false);
            }
        });
    });
    connect(cmdCOPY, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("cmdCOPY_Click") + Module, [&] {
            if (lstStop->selectedCount() == 0) {
                sys::showMessage(QStringLiteral("Please select a stop from the list to copy."),
                                 QStringLiteral("Select a Stop"));
            } else if (m_hooks.openStopEditor) {
                m_hooks.openStopEditor(lstStop->currentText(), false, true);
            }
        });
    });
    connect(cmdGeocode, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("cmdGEOCODE_Click") + Module, [&] {
            // The statement is dereferenced below, so without an earlier search that found rows
            // there is nothing to do.
            if (!m_hooks.geocode || !m_searchSql) {
                return;
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const StopGeocodeResult result = m_hooks.geocode(*m_searchSql);
            // Restored before the messages, so that they do not appear under the wait cursor.
            QApplication::restoreOverrideCursor();
            // Reported apart from the result: this message and one of the two below can both
            // appear for the same run.
            if (result.rightSideIntersection) {
                sys::showMessage(
                    QStringLiteral("Oops, intersections can not be flagged for right side pick-up.  At least "
                                   "one of the selected stops was located on the map as an intersection and "
                                   "is marked as 'Right Side P/U Only'.  Please check the stops and correct "
                                   "the error."),
                    QStringLiteral("Right Side Pick-Up Violation"), sys::Buttons::Ok, sys::Icon::Information);
            }
            if (result.succeeded) {
                sys::showMessage(QStringLiteral("Stops were located on the map (geocoded)."),
                                 QStringLiteral("Stop Located"));
            } else {
                sys::showMessage(
                    QStringLiteral("An error occurred locating the stops on the map (geocoding).  "
                                   "Please verify the stop's address and/or the map, correct the "
                                   "error and resave the stop."),
                    QStringLiteral("Error Locating Stop"));
            }
        });
    });
    connect(PrintIt, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("PrintIt_Click") + Module, [&] {
            if (m_hooks.openStopReports) {
                m_hooks.openStopReports();
            }
        });
    });
    // Both boxes use the same interlock with the roles swapped, so that ticking either one shuts
    // out the other.
    connect(m_find.chkActive, &ui::CheckBox::clickedOrSet, this,
            [this] { statusInterlock(m_find.chkActive, m_find.chkInactive); });
    connect(m_find.chkInactive, &ui::CheckBox::clickedOrSet, this,
            [this] { statusInterlock(m_find.chkInactive, m_find.chkActive); });
    connect(chkRIDEKINDS, &ui::CheckBox::clickedOrSet, this, &StopSearchWindow::tripTypeInterlock);
    connect(lstStop, &ui::MultiColumnList::rowDoubleClicked, this, &StopSearchWindow::rowDoubleClicked);
    resize(1000, 680);
}

// Maintenance keeps the window as built. The other modes use it as a picker, with "OK" in place of
// "Exit" and without the buttons that change, print or map stops.
void StopSearchWindow::applyMode() {
    if (m_options.mode == StopSearchMode::Maintenance) {
        return;
    }
    cmdExit->setText(QStringLiteral("OK"));
    for (QPushButton* b :
         {cmdNew, cmdEdit, cmdCOPY, cmdDelete, cmdDeleteAll, cmdGeocode, cmdShowStops, PrintIt}) {
        b->hide();
    }
    if (runMode()) {
        chkRIDEKINDS->setValueByCode(ui::CheckBox::Ticked);
        // Grayed is a third value beside ticked and unticked. readCriteria passes the box's value
        // on instead of a yes or no, so the search can tell run mode from a plain tick.
        chkRIDEKINDS->setValueByCode(ui::CheckBox::Grayed);
        chkRIDEKINDS->setEnabled(false);
        chkNORUN->setTickedByCode(true);
        chkNORUN->setEnabled(false);
        cmbRUN->setEnabled(false);
        cmdRun->setEnabled(false);
        m_find.chkActive->setEnabled(false);
        // In run mode this enables the trip type list but leaves the run controls alone, so that
        // the disabling above holds.
        tripTypeInterlock();
        return;
    }
    // Student mode: the student's school and trip type, regular stops; listed at once.
    chkRIDEKINDS->setTickedByCode(true);
    // A trip type or school that the list does not contain gives a negative row and stays
    // unselected.
    const int kind = m_find.lstRidekind->findRow(m_options.ridekind);
    if (kind >= 0) {
        m_find.lstRidekind->setSelected(kind, true);
    }
    const int school = m_find.lstSchool->findRow(m_options.school);
    if (school >= 0) {
        m_find.lstSchool->setSelected(school, true);
    }
    m_find.cmbSTOPTYPE->setValue(QStringLiteral("REGULAR"));
    // Without a selected school no search starts: the window opens with an empty list and the user
    // sets the boxes by hand.
    if (m_find.lstSchool->selectedCount() > 0) {
        cmdSearch_Click();
    }
}

// Ticking one box clears and locks the other. Unticking only unlocks the other without ticking it,
// so both may be off but not both on.
void StopSearchWindow::statusInterlock(ui::CheckBox* changed, ui::CheckBox* other) {
    if (changed->isTicked()) {
        other->setTickedByCode(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void StopSearchWindow::tripTypeInterlock() {
    // Run mode counts as on by itself, because its box is grayed and the controls must not depend
    // on how isTicked reads that value.
    const bool on = runMode() || chkRIDEKINDS->isTicked();
    if (on) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_find.lstRidekind, lblRIDEKIND, m_find.chkNOSTUDENTS}) {
            w->setEnabled(true);
        }
        // In run mode the run box, its button and "Stops w/o a Run" stay as applyMode fixed them.
        if (!runMode()) {
            for (QWidget* w : std::initializer_list<QWidget*>{cmbRUN, cmdRun, chkNORUN}) {
                w->setEnabled(true);
            }
        }
        return;
    }
    // Loading the list again is what drops the selection; with nothing selected the load is
    // spared.
    if (m_find.lstRidekind->selectedCount() > 0) {
        lookups::Load_lstRidekind(m_ctx, *this);
    }
    // Cleared as well as disabled, since readCriteria reads these boxes whether they are enabled
    // or not.
    chkNORUN->setTickedByCode(false);
    m_find.chkNOSTUDENTS->setTickedByCode(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_find.lstRidekind, lblRIDEKIND, cmbRUN, cmdRun,
                                                      chkNORUN, m_find.chkNOSTUDENTS}) {
        w->setEnabled(false);
    }
}

// Adds this window's own boxes to the shared ones. It only reads, so a search can be repeated at
// any time with the boxes as they stand.
StopCriteria StopSearchWindow::readCriteria() const {
    StopCriteria c = m_find.read();
    c.entireAddress = chkEntireAddress->isTicked();
    c.ridekindsBox = chkRIDEKINDS->value();
    // A run picked from the list gives its value; a run that was only typed has none, so the typed
    // text is used.
    c.run = cmbRUN->value().isEmpty() ? cmbRUN->text() : cmbRUN->value();
    c.noRun = chkNORUN->isTicked();
    return c;
}

// Switches the buttons that need found rows. New, Reset, Find Now and Exit are left out because
// they work on an empty list too. The constructor's first call also puts the tool tip on Print
// when there are no reports.
void StopSearchWindow::Enable_lstButtons(bool blnEnable) {
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdCOPY, cmdShowStops, cmdGeocode, PrintIt, cmdDeleteAll}) {
        b->setEnabled(blnEnable);
    }
    // Without reports to open, Print stays off.
    if (!m_hooks.openStopReports) {
        PrintIt->setEnabled(false);
        PrintIt->setToolTip(QStringLiteral("The stop reports are not available yet."));
    }
}

// Also called from code: after a delete, on leaving in run mode, on opening in student mode and by
// Refresh_lstStop. Each call replaces the list, so row numbers taken before it no longer hold.
void StopSearchWindow::cmdSearch_Click() {
    trap(m_ctx, QStringLiteral("cmdSearch_Click") + Module, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const StopCriteria criteria = readCriteria();
        // The form and the statement must come from the same criteria: the columns are looked up
        // by name in the result, and the trip-type form asks for names such as VEHICLE that the
        // stop form does not use.
        const bool tripForm = isTripTypeForm(criteria, {});
        const db::Sql sql = buildStopSearch(criteria, {});
        // Off before the read, so that the buttons stay off when the search finds nothing or
        // fails.
        Enable_lstButtons(false);
        if (showFoundStops(*lstStop, *m_ctx.zivavid, sql, tripForm ? FoundForm::TripType : FoundForm::Stop) >
            0) {
            Enable_lstButtons(true);
            // Kept only when rows were found. A search without rows leaves the earlier statement
            // in place, with the list buttons off.
            m_searchSql = sql;
            // Only Stops reports on its stop search; Legdesk and Students keep their own selection.
            if (m_options.setsReportSelection) {
                m_ctx.runSelectionSql = sql;
            }
        }
        lblNumSelected->setText(QStringLiteral("Number of Stops Found:"));
        txtNumSelected->setText(QString::number(lstStop->rowCount()));
        QApplication::restoreOverrideCursor();
    });
}

// Puts the boxes back to their opening state and empties the list without starting a new search.
void StopSearchWindow::cmdReset_Click() {
    trap(m_ctx, QStringLiteral("cmdReset_Click") + Module, [&] {
        m_find.reset(m_ctx, *this);
        chkEntireAddress->setTickedByCode(false);
        cmbRUN->clearText();
        // In run mode these two boxes are fixed by applyMode and a reset must not undo them.
        if (!runMode()) {
            chkNORUN->setTickedByCode(false);
            chkRIDEKINDS->setTickedByCode(false);
        }
        // Called after the boxes are set, because it enables or disables the trip type controls by
        // the state it finds.
        tripTypeInterlock();
        lstStop->clear();
        lblNumSelected->clear();
        txtNumSelected->clear();
        Enable_lstButtons(false);
    });
}

// Leaves the window with a result that fits the mode. In run mode at least one trip type must be
// selected, otherwise the window stays open.
void StopSearchWindow::cmdExit_Click() {
    trap(m_ctx, QStringLiteral("cmdExit_Click") + Module, [&] {
        if (runMode() && m_find.lstRidekind->selectedCount() == 0) {
            sys::showMessage(
                QStringLiteral("Oops, you have NOT selected a trip type.  Since you") +
                    QStringLiteral(" are working on runs you MUST select at least one Trip Type.  "
                                   "Please try again."),
                QStringLiteral("No Trip Type Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // Searches once more, so that the statement handed back follows the boxes as they are now
        // and not as they were at the last "Find Now".
        if (runMode()) {
            cmdSearch_Click();
        }
        if (studentMode()) {
            // The list allows several selected rows, but only a single one counts as a pick; none
            // or several give an empty text.
            m_pickedStopId =
                lstStop->selectedCount() == 1 ? lstStop->text(lstStop->selectedRows().front()) : QString();
        }
        accept();
    });
}

// In student mode a double-click picks the stop and closes the window. Otherwise it goes to edit,
// which answers with a message outside maintenance.
void StopSearchWindow::rowDoubleClicked() {
    if (studentMode()) {
        cmdExit_Click();
    } else {
        cmdEdit_Click();
    }
}

void StopSearchWindow::cmdEdit_Click() {
    trap(m_ctx, QStringLiteral("cmdEdit_Click") + Module, [&] {
        // The Edit button is hidden outside maintenance, so this is reached by a double-click on a
        // row.
        if (m_options.mode != StopSearchMode::Maintenance) {
            sys::showMessage(
                QStringLiteral("Unable to Edit the stop from here.  If your intention is to view stop "
                               "detail or edit a particular stop, please complete your current activity "
                               "and go into Stops from the main Q.O.R. GIS Menu."),
                QStringLiteral("Unable to Edit"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (lstStop->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select a stop from the list to edit."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        // The selection was only the condition for going on; the stop that opens is the one of the
        // current row, so several selected rows still open one editor.
        if (!lstStop->currentText().trimmed().isEmpty() && m_hooks.openStopEditor) {
            m_hooks.openStopEditor(lstStop->currentText(), false, false);
        }
    });
}

// Deletes the one stop of the current row, even when several rows are selected.
void StopSearchWindow::cmdDelete_Click() {
    trap(m_ctx, QStringLiteral("cmdDelete_Click") + Module, [&] {
        if (lstStop->selectedCount() == 0 || lstStop->currentRow() < 0) {
            sys::showMessage(QStringLiteral("Please select a stop from the list to edit."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        // The listed row's own stop (kept in a hidden last cell): the stop number need not be unique.
        const QStringList& cells = lstStop->rowCells(lstStop->currentRow());
        // The last cell is index 7 in the stop form and index 15 in the trip-type form; counting
        // from the end serves both.
        const qint64 intStopId = cells.value(cells.size() - 1).toLongLong();
        // The list may be older than the store. If the stop is already gone, the list is searched
        // again without a message.
        if (!m_ctx.zivavid->firstRow(
                {QStringLiteral("SELECT 1 FROM STOP WHERE INT_STOPID = ?"), {intStopId}})) {
            cmdSearch_Click();
            return;
        }
        const StopDeleteRefusal refusal = stopDeleteRefusal(*m_ctx.zivavid, intStopId);
        // The two reasons are tested separately, so a stop with passengers that is also on a run
        // shows both messages before the delete is given up.
        if (refusal.hasPassengers) {
            sys::showMessage(
                QStringLiteral("Stop can not be deleted.  Stop has passengers assigned to one or more of "
                               "its ridekinds.  Please remove the passengers before deleting the stop."),
                QStringLiteral("Delete Failed"));
        }
        if (refusal.onRun) {
            sys::showMessage(
                QStringLiteral("Stop can not be deleted.  One or more of the stop's ridekinds are on a "
                               "run.  Please remove the stop from the run before deleting."),
                QStringLiteral("Delete Failed"));
        }
        if (refusal.hasPassengers || refusal.onRun) {
            return;
        }
        deleteStop(*m_ctx.zivavid, intStopId);
        sys::showMessage(QStringLiteral("Stop has been deleted"), QStringLiteral("Stop Deleted"));
        // Searching again removes all rows of the stop: the trip-type form has one for each of its
        // trip types.
        cmdSearch_Click();
    });
}

// Runs the stored statement again to get the stop keys, so it covers what that search finds now,
// whatever is selected in the list.
void StopSearchWindow::cmdDelete_ClickAll() {
    trap(m_ctx, QStringLiteral("cmdDelete_ClickAll") + Module, [&] {
        if (lstStop->rowCount() == 0 || !m_searchSql) {
            return;
        }
        // Any answer other than Yes, including a closed message, leaves the stops alone.
        if (sys::showMessage(
                QStringLiteral("This will delete all 'Regular' Stops that are not on a run and remove any "
                               "students that are assigned to these stops, are you sure you would like "
                               "to continue?"),
                QStringLiteral("WARNING - Delete Stops"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        deleteRegularStopsOffRuns(*m_ctx.zivavid, searchStopIds(*m_ctx.zivavid, *m_searchSql));
        sys::showMessage(
            QStringLiteral("Regular stops that had no trip types assigned to a run were deleted.  Any "
                           "students assigned to these stops were removed.") +
                QStringLiteral("Please run Recalc Passenger Counts, to update the student totals."),
            QStringLiteral("Stops Were Deleted"));
    });
}

// Sends the stored search to the map and returns without waiting; the reply arrives later in the
// callback.
void StopSearchWindow::cmdShowStops_Click() {
    trap(m_ctx, QStringLiteral("cmdShowStops_Click") + Module, [&] {
        if (!m_searchSql) {
            return;
        }
        if (m_showStops) {
            m_showStops->cancel();  // a second press gives way to the selection shown now
        }
        // The link is made at the first press and then used again for later ones.
        if (m_link == nullptr) {
            m_link = newMapLink(m_ctx, this);
        }
        m_showStops = ShowPoints(*m_link, m_ctx.paths.progPath, m_ctx.paths.dataPath, *m_searchSql,
                                 QStringLiteral("Stops"), [this](const maplink::MapReply& reply) {
                                     // The reply comes after the outer trap has been left, so the
                                     // callback needs one of its own.
                                     trap(m_ctx, QStringLiteral("cmdShowStops_Click") + Module,
                                          [&] { tellShowPointsFailure(reply); });
                                 });
    });
}

// Accepting, rejecting and closing a QDialog all pass through done, so a pending map request is
// cancelled here and its reply does not reach a window that is already closed.
void StopSearchWindow::done(int result) {
    if (m_showStops) {
        m_showStops->cancel();
    }
    QDialog::done(result);
}

// Searches again and returns to the same place in the list. The place is a row number and not a
// stop, so another stop may be current afterwards.
void StopSearchWindow::Refresh_lstStop() {
    // Read before the search, which clears the list and with it both positions.
    const int current = lstStop->currentRow();
    const int topRow = lstStop->topRow();
    cmdSearch_Click();
    if (current < 0 || lstStop->rowCount() == 0) {
        return;
    }
    // Held to the last row when the list got shorter: row 9 of ten rows becomes row 8 when nine
    // are left.
    lstStop->setCurrentRow(std::min(current, lstStop->rowCount() - 1));
    lstStop->setTopRow(std::min(topRow, lstStop->rowCount() - 1));
}

// The statement is absent until a search has found rows, and the picked stop is filled only by
// leaving in student mode.
StopSearchOutcome StopSearchWindow::outcome() const {
    return {m_searchSql, m_pickedStopId};
}

// Runs the window modally without hooks, so New, Edit and Geocode have nothing to call and Print
// stays off. The outcome is returned however the window was closed; a caller sees a cancelled pick
// by its empty stop, not by a dialog result.
StopSearchOutcome runStopSearch(AppContext& ctx, const StopSearchOptions& options, QWidget* parent) {
    StopSearchWindow window(ctx, options, {}, parent);
    window.exec();
    return window.outcome();
}

}  // namespace zv::runs
