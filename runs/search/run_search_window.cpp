/*
 * Lets the user search for runs, lists the hits and opens the windows that work on them. A search
 * reads the controls into plain criteria, has a query built from them, fills the list and stores
 * the selections that the reports, the time line and the bell time window use. Those other windows
 * lead back into the same path: a group change, a finished solve, a deletion or an edit that asks
 * for a refresh repeats the search with the criteria then on the tabs. The layout must exist
 * before the lookups are loaded, and this window stays hidden while the editor is open.
 */
#include "runs/search/run_search_window.h"

#include "reports/choosers/run_reports.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "foundation/rights.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/page_layout.h"
#include "runs/editor/run_editor_window.h"
#include "runs/groups/bell_time_change_window.h"
#include "runs/groups/group_change_window.h"
#include "runs/groups/group_solve_window.h"
#include "runs/rules/time_of_day.h"
#include "runs/search/run_criteria_pages.h"
#include "runs/store/run_row_store.h"
#include "runs/timeline/run_timeline_window.h"

namespace zv::runs {

namespace {

QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: frmLegdesk.");
}

// A window of its own that the search owns: it goes when it is closed or when the search goes.
void ownWindow(QWidget* window) {
    // A widget with a parent is normally drawn inside it; the flag makes it a separate window
    // while the parent still deletes it.
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
}

// The run list's columns over the rows of a search, each showing its value of the row found by name
// on the first row.
ui::ListColumns runListColumns(const db::Row& first, bool useRoute) {
    // Column positions are looked up by name once, on the first row, and then hold for all rows of
    // the same query. The function therefore needs a row, and an empty result must be handled
    // before it is called.
    const ui::CellFormat storedText = [](const QVariant& v) { return db::valueText(v); };
    const ui::CellFormat text = [](const QVariant& v) { return NoNullString(v); };
    const ui::CellFormat time = [](const QVariant& v) {
        // A null time, or one that cannot be parsed, is shown as a blank.
        const auto t = v.isNull() ? std::nullopt : text::timeFromIso(db::valueText(v));
        return t ? text::shortTimeText(*t) : QStringLiteral(" ");
    };
    const ui::CellFormat total = [](const QVariant& v) { return text::singleText(NoNullNumber(v)); };
    ui::ListColumns columns;
    const auto add = [&](const char* caption, const char* name, const ui::CellFormat& format, int twips = 0) {
        columns.push_back({QString::fromLatin1(caption), twips, Qt::AlignLeft, false,
                           first.requireIndex(QString::fromLatin1(name)), format});
    };
    // Shows the stored value of the id. Edit, Delete and the group windows take the run id from
    // the list's text, so this has to stay the column that text comes from.
    add("Run ID", "RUN", storedText);
    add("Description", "DESCRIPTION", text, 2440);
    add("Start Time", "STARTTIME", time, 1000);
    add("End Time", "ENDTIME", time, 1000);
    add("Bell Time", "BELLTIME", time, 1000);
    add("School", "SCHOOL", text);
    add("Trip Type", "RIDEKIND", text);
    add("Location", "AREAMARK", text);
    add("Family", "LEGCLAN", text);
    // These four columns exist only in the selection that joins ROUTE. Asking for them in the
    // plain selection would fail to find the names, so the flag must be the one the query was
    // built with.
    if (useRoute) {
        add("Route", "ROUTEID", text);
        add("Driver", "EMPNAME", text);
        add("Vehicle", "VEHICLE", text);
        add("Aid", "AIDNAME", text);
    }
    add("Total Time", "TOTAL_TIME", total);
    add("Total Miles", "TOTAL_MILES", total);
    add("Total Stops", "TOTAL_STOPS", total);
    add("Total Students", "TOTAL_STUDENTS", total);
    // "Capacity" and "Time To Use" have to stay the last two columns: fillRunList leaves the last
    // two out when it colours a row.
    add("Capacity", "CAPACITY", text);
    add("Time To Use", "TIMETOUSE", text);
    return columns;
}

// The fields of a form page stand at its top; the room left over goes below them.
void topAligned(QWidget* page) {
    // Takes the stretch from the last item present at the time of the call and gives it to an
    // empty spacer behind it. Pages whose layout is not a box layout are left as they are.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()); box != nullptr && box->count() > 0) {
        box->setStretch(box->count() - 1, 0);
        box->addStretch(1);
    }
}

using ui::WaitCursor;

}  // namespace

// The layout comes first because Form_Load fills and reads the controls it creates.
RunSearchWindow::RunSearchWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmLegdesk"));
    setWindowTitle(QStringLiteral("Search Runs"));
    buildLayout();
    trap(m_ctx, procedure("Form_Load"), [&] { Form_Load(); });
}

RunEditorWindow* RunSearchWindow::editor() const {
    return m_editor.data();
}

RunSearchWindow::~RunSearchWindow() {
    // The editor is opened without a parent, so Qt does not delete it with this window. It was
    // handed m_state, and deleting it in the destructor body makes it go before that member does.
    delete m_editor.data();
}

// Creates the controls, keeps those that other methods need as members and connects the buttons.
// Nothing is loaded here; the combos and lists get their rows in Form_Load.
void RunSearchWindow::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Runs"));
    heading->setObjectName(QStringLiteral("Heading"));
    ui::styleHeading(heading);
    top->addWidget(heading);
    top->addStretch();
    m_totSel = ui::lockedBox(QStringLiteral("TotSel"));
    m_totSel->setMaximumWidth(ui::twipsToPixels(1500));
    auto* found = new QLabel(QStringLiteral("Total Runs Found:"));
    found->setBuddy(m_totSel);
    top->addWidget(found);
    top->addWidget(m_totSel);
    outer->addLayout(top);

    m_tabs = new ui::Tabs(QStringLiteral("RunTab"));
    outer->addWidget(m_tabs);
    {
        ui::FormBuilder form(
            m_tabs->addPage(QStringLiteral("GeneralSearch"), QStringLiteral("General Search")));
        topAligned(form.page());
        m_runId = form.text(QStringLiteral("RunId"), QStringLiteral("Selected Run Id:"), 20);
        m_runDesc = form.text(QStringLiteral("RunDesc"), QStringLiteral("Search Run Description:"), 50);
        m_cmbLegclan = form.combo(QStringLiteral("cmbLegclan"), QStringLiteral("Search Run Family:"));
        m_cmbAreamark = form.combo(QStringLiteral("cmbAREAMARK"), QStringLiteral("Selected Location:"));
        m_cmbLegclan->setMinimumWidth(ui::twipsToPixels(2500));
        m_cmbAreamark->setMinimumWidth(ui::twipsToPixels(2500));
        m_needResolve = form.check(QStringLiteral("NeedResolve"),
                                   QStringLiteral("Select Runs That Need to be Resolved  on the Map"));
    }
    {
        // The page builder is shared with other windows, so its controls come back in a struct and
        // are copied into the members that the rest of this class uses.
        const TripTypeSchoolControls c = buildTripTypeSchoolPage(
            m_tabs->addPage(QStringLiteral("OtherSearch"), QStringLiteral("Other Search")));
        m_lstRidekind = c.lstRidekind;
        m_searchStopsRidekind = c.searchStopsRidekind;
        m_lstSchool = c.lstSchool;
        m_searchStops = c.searchStops;
        m_cmbCampuskind = c.cmbCampuskind;
    }
    m_times =
        buildTimeRangePage(m_tabs->addPage(QStringLiteral("TimeSearch"), QStringLiteral("Time Search")));
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("RouteSearch"), QStringLiteral("Route Search"));
        ui::FormBuilder form(page);
        topAligned(form.page());
        m_useRoute =
            form.check(QStringLiteral("UseRoute"), QStringLiteral("Search with Zivavid Information"));
        m_cmbEmployee = new ui::MultiColumnCombo(QStringLiteral("cmbEmployee"));
        m_empName = ui::lockedBox(QStringLiteral("EmpName"));
        form.row(QStringLiteral("Selected Driver:"), {m_cmbEmployee, m_empName});
        m_cmbVehicle = new ui::MultiColumnCombo(QStringLiteral("cmbVehicle"));
        m_vehDescription = ui::lockedBox(QStringLiteral("VehDescription"));
        form.row(QStringLiteral("Selected Vehicle:"), {m_cmbVehicle, m_vehDescription});
        m_cmbAid = new ui::MultiColumnCombo(QStringLiteral("cmbAid"));
        m_aidName = ui::lockedBox(QStringLiteral("AidName"));
        form.row(QStringLiteral("Selected Aid:"), {m_cmbAid, m_aidName});
        m_cmbRoute = form.combo(QStringLiteral("cmbRoute"), QStringLiteral("Selected Route:"));
        m_notOnRoute = form.check(QStringLiteral("NotOnRoute"),
                                  QStringLiteral("Show Only Runs NOT Assigned to a Route"));
        for (ui::MultiColumnCombo* combo : {m_cmbEmployee, m_cmbVehicle, m_cmbAid, m_cmbRoute}) {
            combo->setMinimumWidth(ui::twipsToPixels(2200));
        }
        connect(m_useRoute, &ui::CheckBox::clickedOrSet, this, &RunSearchWindow::UseRoute_Click);
        // Each combo is paired with the grey box beside it. A row picked from the list fills the
        // box from that row's second column; text that was typed is handled when editing ends. The
        // pointers are captured by value because the pair exists only during the loop.
        for (auto [combo, box] :
             {std::pair{m_cmbEmployee, m_empName}, std::pair{m_cmbVehicle, m_vehDescription},
              std::pair{m_cmbAid, m_aidName}}) {
            connect(combo, &ui::MultiColumnCombo::rowPicked, this,
                    [combo, box](int row) { box->setText(combo->cell(row, 1)); });
            connect(combo, &ui::MultiColumnCombo::editingFinished, this,
                    [this, combo, box] { fillGreyBox(combo, box); });
        }
    }

    m_runList = new ui::MultiColumnList(QStringLiteral("RunList"));
    m_runList->setMultiSelect(true);
    outer->addWidget(m_runList, 1);

    auto* row1 = new ui::ButtonRow;
    auto* selectAll = row1->add(QStringLiteral("SelectAll"), QStringLiteral("Select All"));
    m_cmdNew = row1->add(QStringLiteral("cmdNew"), QStringLiteral("New"));
    m_edit = row1->add(QStringLiteral("Edit"), QStringLiteral("Edit"));
    m_delete = row1->add(QStringLiteral("Delete"), QStringLiteral("Delete"));
    row1->addStretch();
    outer->addWidget(row1);
    auto* row2 = new ui::ButtonRow;
    auto* search = row2->add(QStringLiteral("cmdSearch"), QStringLiteral("Find Now"));
    auto* reset = row2->add(QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    m_timeLine = row2->add(QStringLiteral("TimeLine"), QStringLiteral("Time Line"));
    m_changeBell = row2->add(QStringLiteral("ChangeBell"), QStringLiteral("Change Bell Times"));
    m_groupChange = row2->add(QStringLiteral("GroupChange"), QStringLiteral("Group Change"));
    m_groupSolve = row2->add(QStringLiteral("GroupSolve"), QStringLiteral("Group Solve"));
    m_printIt = row2->add(QStringLiteral("PrintIt"), QStringLiteral("Print"));
    row2->addStretch();
    auto* exit = row2->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    outer->addWidget(row2);
    search->setDefault(true);
    search->setAutoDefault(true);
    // "Group Solve" is not in this list and stays enabled, since it works on the selected rows and
    // not on a stored selection.
    for (QPushButton* b : {m_timeLine, m_changeBell, m_groupChange, m_printIt}) {
        b->setEnabled(false);  // a search that finds runs enables what the user's rights allow
    }
    connect(m_timeLine, &QPushButton::clicked, this, &RunSearchWindow::TimeLine_Click);
    connect(m_printIt, &QPushButton::clicked, this, &RunSearchWindow::PrintIt_Click);
    connect(m_changeBell, &QPushButton::clicked, this, &RunSearchWindow::ChangeBell_Click);
    connect(m_groupChange, &QPushButton::clicked, this, &RunSearchWindow::GroupChange_Click);
    connect(m_groupSolve, &QPushButton::clicked, this, &RunSearchWindow::GroupSolve_Click);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < m_runList->rowCount(); ++r) {
            m_runList->setSelected(r, true);
        }
    });
    connect(m_cmdNew, &QPushButton::clicked, this, &RunSearchWindow::cmdNew_Click);
    connect(m_edit, &QPushButton::clicked, this, &RunSearchWindow::Edit_Click);
    // The row number is dropped because Edit_Click asks the list for its current row.
    connect(m_runList, &ui::MultiColumnList::rowDoubleClicked, this, [this](int) { Edit_Click(); });
    connect(m_delete, &QPushButton::clicked, this, &RunSearchWindow::Delete_Click);
    connect(search, &QPushButton::clicked, this, &RunSearchWindow::cmdSearch_Click);
    connect(reset, &QPushButton::clicked, this, &RunSearchWindow::cmdReset_Click);
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    // The tabs may not grow beyond the height they ask for, so extra height goes to the run list.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_tabs->fitShownPage();
    resize(ui::twipsToPixels(13500), ui::twipsToPixels(11000));
}

// Loads the lookups, then sets the first state of the controls. The lookup loaders get this window
// itself and fill its combos and lists through it.
void RunSearchWindow::Form_Load() {
    m_state.lastStopSearch.reset();
    m_state.runRefreshSeconds = readDistrictRunValues(*m_ctx.zivavid).refreshSeconds;
    lookups::Load_lstSchool_With_Campuskind(m_ctx, *this);
    lookups::Load_cmbCAMPUSKIND(m_ctx, *this);
    lookups::Load_lstRidekind(m_ctx, *this);
    ui::ListRows families;
    m_ctx.zivavid->forEach(
        "SELECT LEGCLAN, DESCRIPTION FROM LEGCLAN ORDER BY LEGCLAN", [&](const db::Row& row) {
            families.push_back({NoNullString(row.value("LEGCLAN")), NoNullString(row.value("DESCRIPTION"))});
        });
    m_cmbLegclan->setColumns({{"Run Family", 2000}, {"Description", 3000}});
    m_cmbLegclan->setRows(std::move(families));
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbEmployee(m_ctx, *this);
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbAid(m_ctx, *this);
    lookups::Load_cmbRoute(m_ctx, *this);
    for (ui::TimeEdit* box : m_times) {
        box->clear();
    }
    m_tabs->showTab(0);
    m_state.runListNeedsRefresh = false;
    // Sets both buttons from the user's rights. A later search can only switch them off again.
    m_cmdNew->setEnabled(HasRight(m_ctx, QStringLiteral("RTG210"), false));
    m_delete->setEnabled(HasRight(m_ctx, QStringLiteral("RTG230"), false));
    // Called last so that the route combos, just loaded, are cleared and disabled to match the
    // tick box.
    UseRoute_Click();
}

// Switching the route search off also empties its fields, so that no old driver or vehicle waits
// behind a disabled combo and returns when the box is ticked again.
void RunSearchWindow::UseRoute_Click() {
    const bool on = m_useRoute->isTicked();
    for (auto [combo, box] : {std::pair{m_cmbEmployee, m_empName}, std::pair{m_cmbVehicle, m_vehDescription},
                              std::pair{m_cmbAid, m_aidName}}) {
        if (!on) {
            combo->clearText();
            box->clear();
        }
        combo->setEnabled(on);
    }
    if (!on) {
        m_cmbRoute->clearText();
    }
    m_cmbRoute->setEnabled(on);
}

// Handles text that was typed instead of picked: blank text clears the box, other text shows the
// second column of the combo's row.
void RunSearchWindow::fillGreyBox(ui::MultiColumnCombo* combo, QLineEdit* box) {
    if (combo->text().trimmed().isEmpty()) {
        box->clear();
    } else {
        box->setText(combo->rowCell(1));
    }
}

// Takes a snapshot of the controls as plain values and checks nothing: times must have been tested
// before, and numbers are tested by buildRunSearch.
RunSearchCriteria RunSearchWindow::readCriteria() const {
    RunSearchCriteria c;
    c.runId = m_runId->text();
    c.runDesc = m_runDesc->text();
    c.legclan = m_cmbLegclan->text();
    c.areamark = m_cmbAreamark->text();
    c.needResolve = m_needResolve->isTicked();
    // The order must follow the members of TripTypeSchoolControls, since the struct is filled by
    // position.
    readTripTypeSchools({m_lstRidekind, m_searchStopsRidekind, m_lstSchool, m_searchStops, m_cmbCampuskind},
                        c);
    const TimeBounds bounds = readTimeRanges(m_times);
    // Relies on the order of the time boxes: 0 and 1 are the run start, 2 and 3 the run end, 4 and
    // 5 the bell. bounds[2], for example, becomes endFrom.
    std::tie(c.startFrom, c.startTo, c.endFrom, c.endTo, c.bellFrom, c.bellTo) =
        std::tie(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    c.useRoute = m_useRoute->isTicked();
    // Without the tick the four route fields stay empty.
    if (c.useRoute) {
        c.employee = m_cmbEmployee->text();
        c.vehicle = m_cmbVehicle->text();
        c.aid = m_cmbAid->text();
        c.route = m_cmbRoute->text();
    }
    c.notOnRoute = m_notOnRoute->isTicked();
    return c;
}

// The one way in which the list gets filled. Besides the button, it is called after a deletion, by
// the bell time and group windows when runs have changed, and by Form_Activate. It must therefore
// not depend on the button having been pressed, and it always uses the criteria now on the tabs.
void RunSearchWindow::cmdSearch_Click() {
    trap(m_ctx, procedure("cmdSearch_Click"), [&] {
        // Tested before anything is changed, so a bad time leaves the list and the count of the
        // last search in place.
        if (refuseInvalidTime(m_times)) {
            return;
        }
        WaitCursor wait;
        const RunSearchCriteria criteria = readCriteria();
        const auto built = buildRunSearch(criteria);
        if (const auto* refusal = std::get_if<RunSearchRefusal>(&built)) {
            if (*refusal == RunSearchRefusal::SchoolTypeWithoutSchools) {
                // The reset empties the count box, so "0" has to be written after it.
                cmdReset_Click();
                m_totSel->setText(QStringLiteral("0"));
            } else {
                sys::showMessage(refusalText(*refusal), QStringLiteral("Invalid Employee Number"),
                                 sys::Buttons::Ok, sys::Icon::Information);
            }
            return;
        }
        const RunSearchQuery& query = std::get<RunSearchQuery>(built);
        // The flag must match the query: it decides whether the list asks for the route columns.
        const int count = fillRunList(query.selection, criteria.useRoute);
        if (count == 0) {
            m_totSel->setText(QStringLiteral("0"));
            return;
        }
        m_totSel->setText(QString::number(count));
        // Stored only after rows were found. The reports and the time line fetch these through
        // callbacks, so windows already open see the new selection the next time they ask.
        m_ctx.runSelectionSql = query.selection;
        m_state.runSelectionSchool = query.schoolSelection;
        // Only ever disables; enabling was settled in Form_Load.
        if (!HasRight(m_ctx, QStringLiteral("RTG210"), false)) {
            m_cmdNew->setEnabled(false);
        }
        if (!HasRight(m_ctx, QStringLiteral("RTG230"), false)) {
            m_delete->setEnabled(false);
        }
        m_changeBell->setEnabled(HasRight(m_ctx, QStringLiteral("RTG250"), false));
        m_groupChange->setEnabled(HasRight(m_ctx, QStringLiteral("RTG260"), false));
        m_printIt->setEnabled(HasRight(m_ctx, QStringLiteral("RTG270"), false));
        m_timeLine->setEnabled(true);
    });
}

void RunSearchWindow::TimeLine_Click() {
    // An open time line is brought forward; its data are not read again.
    if (m_timeLineWindow) {
        m_timeLineWindow->raise();
        m_timeLineWindow->activateWindow();
        return;
    }
    // The window gets a callback instead of a query, so each time it asks it receives the school
    // selection of the latest successful search.
    m_timeLineWindow = new timeline::RunTimeLineWindow(
        m_ctx, [this] { return m_state.runSelectionSchool; }, this);
    m_timeLineWindow->show();
}

// Reads all rows before it touches the list, so an error thrown while reading leaves the old rows
// standing. Returns the number of rows; with none the list ends up empty and keeps no column setup
// from this call.
int RunSearchWindow::fillRunList(const db::Sql& selection, bool useRoute) {
    // The rows are kept as read; the list makes a cell's text when it shows it.
    std::optional<db::Row> first;
    int regenerate = -1;
    ui::ValueRows rows;
    std::vector<int> regenerated;
    m_ctx.zivavid->forEach(selection, [&](const db::Row& row) {
        // The first row is kept because it carries the column names for runListColumns. The
        // position of REGENERATE is looked up once here, before its first use below.
        if (!first) {
            first = row;
            regenerate = row.requireIndex(QStringLiteral("REGENERATE"));
        }
        if (row.flagAt(regenerate)) {
            // The row has not been added yet, so the current size is the index it will get: the
            // first row is noted as 0.
            regenerated.push_back(static_cast<int>(rows.size()));
        }
        rows.push_back(row.values());
    });
    const int count = static_cast<int>(rows.size());
    m_runList->clear();
    if (count == 0) {
        return 0;
    }
    ui::ListColumns columns = runListColumns(*first, useRoute);
    // Without the route search there are 15 columns and 13 are coloured; with it there are 19 and
    // 17.
    const int redColumns = static_cast<int>(columns.size()) - 2;  // "Capacity" and "Time To Use" keep theirs
    m_runList->setColumns(std::move(columns));
    m_runList->setValueRows(std::move(rows));
    const QColor red = ui::colourFromValue(255);
    // Colouring comes after the rows are set, because the row numbers refer to the order in which
    // they were read.
    for (int r : regenerated) {
        m_runList->setRowBackground(r, redColumns, red);
    }
    return count;
}

// Puts the criteria and the list back to their starting state. It also serves a search for a
// school type that has no schools. The stored selections are kept, but the buttons that lead to
// them are disabled until the next search finds runs.
void RunSearchWindow::cmdReset_Click() {
    trap(m_ctx, procedure("cmdReset_Click"), [&] {
        m_state.lastStopSearch.reset();
        m_runId->clear();
        m_runDesc->clear();
        m_cmbLegclan->clearText();
        // The school and trip type lists are loaded again here, while the combos only have their
        // text cleared.
        lookups::Load_lstSchool_With_Campuskind(m_ctx, *this);
        m_cmbCampuskind->clearText();
        lookups::Load_lstRidekind(m_ctx, *this);
        m_cmbAreamark->clearText();
        m_needResolve->setTickedByCode(false);
        m_useRoute->setTickedByCode(false);
        // Called directly so that the route fields are cleared and disabled whether or not setting
        // the box by code raises its signal.
        UseRoute_Click();
        m_notOnRoute->setTickedByCode(false);
        for (ui::TimeEdit* box : m_times) {
            box->clear();
        }
        m_totSel->clear();
        m_tabs->showTab(0);
        m_state.runListNeedsRefresh = false;
        m_runList->clear();
        // The same four buttons that buildLayout disables at the start.
        for (QPushButton* b : {m_printIt, m_timeLine, m_changeBell, m_groupChange}) {
            b->setEnabled(false);
        }
    });
}

void RunSearchWindow::cmdNew_Click() {
    trap(m_ctx, procedure("cmdNew_Click"), [&] { openEditor(true, QString()); });
}

// Works on the current row alone, however many rows are selected. An empty list or a row with a
// blank id gets the message.
void RunSearchWindow::Edit_Click() {
    trap(m_ctx, procedure("Edit_Click"), [&] {
        const int row = m_runList->currentRow();
        if (row < 0 || m_runList->text(row).trimmed().isEmpty()) {
            sys::showMessage(
                QStringLiteral("Oops, you did not select run to edit.  Please click on the desired run "
                               "and try again."),
                QStringLiteral("No Run Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        openEditor(false, m_runList->text(row));
    });
}

// Only one editor is open at a time; a second request just raises it, whatever run was asked for.
// For a new run the editor gets an empty id.
void RunSearchWindow::openEditor(bool isNew, const QString& runId) {
    if (m_editor) {
        m_editor->raise();
        return;
    }
    // The editor receives m_state by name here so that a save can ask this window for a refresh.
    // With no parent given, this window has to delete the editor itself.
    m_editor = RunEditorWindow::open(m_ctx, m_state, isNew ? QString() : runId, nullptr);
    if (!m_editor) {
        return;  // the run is gone: the list stays
    }
    // Connected before the editor is shown, so its closing cannot be missed; without that signal
    // this window would stay hidden.
    connect(m_editor, &RunEditorWindow::closed, this, &RunSearchWindow::editorClosed);
    m_editor->show();
    hide();
}

// Brings this window back after the editor has closed and refreshes the list if a save asked for
// it.
void RunSearchWindow::editorClosed(const QString& runId) {
    show();
    // Read before Form_Activate, which may refill the list and so lose the position.
    const int top = m_runList->topRow();
    m_state.runSearchActive = true;
    // Called directly because changeEvent ignores activation for as long as m_editor is still set.
    Form_Activate();
    // The run just edited is selected again where the list still holds it.
    const int row = m_runList->findRow(runId.trimmed());
    if (row >= 0 && m_runList->text(row) == runId) {
        m_runList->setCurrentRow(row);
        m_runList->setSelected(row, true);
    }
    // Comes after the selection, so that making a row current does not decide where the list is
    // scrolled to.
    m_runList->setTopRow(top);
    activateWindow();
}

// Qt sends this event on losing activation as well as on gaining it, hence the test for the active
// window. While an editor exists the refresh is left to editorClosed.
void RunSearchWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_editor) {
        Form_Activate();
    }
    QWidget::changeEvent(event);
}

// Repeats the search when a refresh is wanted and then restores what the user had: sort order,
// current row and scroll position. These are all read before the search, which replaces the rows.
void RunSearchWindow::Form_Activate() {
    m_state.runSearchActive = true;
    if (m_state.runListNeedsRefresh) {
        const int top = m_runList->topRow();
        const QString current = m_runList->currentText();
        const int sortColumn = m_runList->sortColumn();
        const Qt::SortOrder sortOrder = m_runList->sortOrder();
        cmdSearch_Click();
        if (sortColumn >= 0) {
            m_runList->sortByColumn(sortColumn, sortOrder);  // the list keeps the order the user chose
        }
        // An empty text means that there was no current row, so nothing is looked up. A run that
        // no longer meets the criteria is not found, and no row is selected for it.
        const int row = current.isEmpty() ? -1 : m_runList->findRow(current);
        if (row >= 0) {
            m_runList->setCurrentRow(row);
            m_runList->setSelected(row, true);
        }
        m_runList->setTopRow(top);
    }
}

// Deletes the run of the current row only, even when several rows are selected.
void RunSearchWindow::Delete_Click() {
    trap(m_ctx, procedure("Delete_Click"), [&] {
        const int row = m_runList->currentRow();
        if (row < 0) {
            sys::showMessage(
                QStringLiteral("Oops, you did not select run to delete.  Please click on the desired run "
                               "and try again."),
                QStringLiteral("No Run Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (sys::showMessage(QStringLiteral("Are you sure you want to remove this run?"),
                             QStringLiteral("Please Confirm Removal of this Run"), sys::Buttons::YesNo,
                             sys::Icon::Question) != sys::Answer::Yes) {
            return;
        }
        const QString run = m_runList->text(row);
        // The stops are looked up after the user has confirmed, directly before the deletion, so
        // time spent on the question does not make the answer stale.
        if (runHasStops(*m_ctx.zivavid, run)) {
            sys::showMessage(
                QStringLiteral("Oops, this run has stops assigned to it.  Sorry but you cannot delete a "
                               "run with stops assigned to it."),
                QStringLiteral("Cannot Delete - Run Has Stops Assigned to it"), sys::Buttons::Ok,
                sys::Icon::Information);
            return;
        }
        deleteRunRow(*m_ctx.zivavid, run);
        // Searches again so that the deleted run leaves the list and the count is right.
        cmdSearch_Click();
    });
}

// The ids are read from the list at the time of the call. Group Change asks through a callback,
// while Group Solve gets the list once when its window is created.
QStringList RunSearchWindow::selectedRunIds() const {
    QStringList runs;
    for (int r : m_runList->selectedRows()) {
        runs << m_runList->text(r);
    }
    return runs;
}

BellTimeChangeWindow* RunSearchWindow::bellTimeWindow() const {
    return m_bellWindow.data();
}

GroupSolveWindow* RunSearchWindow::groupSolveWindow() const {
    return m_solveWindow.data();
}

// Tests the right again, in addition to the button's state set by the last search.
// ChangeBell_Click and GroupChange_Click do the same.
void RunSearchWindow::PrintIt_Click() {
    trap(m_ctx, procedure("PrintIt_Click"), [&] {
        if (!HasRight(m_ctx, QStringLiteral("RTG270"), false)) {
            return;
        }
        // The chooser reads the selection at each of its Prints, as it then stands.
        reports::showRunSearchReports(m_ctx, this, [this] {
            return reports::RunSelection{m_ctx.runSelectionSql, m_state.runSelectionSchool};
        });
    });
}

// Keeps one bell time window. It is handed the school selection when it is created; a window that
// is still open is only brought forward.
void RunSearchWindow::ChangeBell_Click() {
    trap(m_ctx, procedure("ChangeBell_Click"), [&] {
        if (!HasRight(m_ctx, QStringLiteral("RTG250"), false)) {
            return;
        }
        if (!m_bellWindow) {
            m_bellWindow = new BellTimeChangeWindow(m_ctx, m_state.runSelectionSchool, this);
            ownWindow(m_bellWindow);
            connect(m_bellWindow, &BellTimeChangeWindow::runsChanged, this,
                    &RunSearchWindow::cmdSearch_Click);
        }
        m_bellWindow->show();
        m_bellWindow->raise();
        m_bellWindow->activateWindow();
    });
}

void RunSearchWindow::GroupChange_Click() {
    trap(m_ctx, procedure("GroupChange_Click"), [&] {
        if (!HasRight(m_ctx, QStringLiteral("RTG260"), false)) {
            return;
        }
        // Lives on the stack and runs modally: exec returns when it is closed, and its connection
        // ends with it. The search can run again while it is open, so it asks for the selected ids
        // through a callback instead of holding a fixed list.
        GroupChangeWindow window(
            m_ctx, [this] { return selectedRunIds(); }, this);
        connect(&window, &GroupChangeWindow::runsChanged, this, &RunSearchWindow::cmdSearch_Click);
        window.exec();
    });
}

// There are three cases: with no window a new one is made; an idle one is deleted and replaced;
// one that is still solving is only brought forward, and the rows selected now are not passed to
// it.
void RunSearchWindow::GroupSolve_Click() {
    trap(m_ctx, procedure("GroupSolve_Click"), [&] {
        if (m_solveWindow && !m_solveWindow->solving()) {
            delete m_solveWindow.data();  // an idle window gives way to one on the rows selected now
        }
        // Relies on the pointer turning null when its window is deleted, as a QPointer does;
        // otherwise no new window would be made after the deletion above.
        if (!m_solveWindow) {
            m_solveWindow = new GroupSolveWindow(m_ctx, selectedRunIds(), {}, this);
            ownWindow(m_solveWindow);
            // The solved runs lose their red "to be traced" mark in the list.
            connect(m_solveWindow, &GroupSolveWindow::solveEnded, this, [this] {
                // With an empty list there are no marks to renew, so a solve that ends after a
                // reset does not start a search of its own.
                if (m_runList->rowCount() > 0) {
                    cmdSearch_Click();
                }
            });
        }
        m_solveWindow->show();
        m_solveWindow->raise();
        m_solveWindow->activateWindow();
    });
}

void RunSearchWindow::closeEvent(QCloseEvent* event) {
    // Exit and the title bar end the program.
    if (m_editor) {
        // The editor has no parent and would not close along with this window, so it is closed
        // here before the application quits.
        m_editor->close();
    }
    event->accept();
    QApplication::quit();
}

}  // namespace zv::runs
