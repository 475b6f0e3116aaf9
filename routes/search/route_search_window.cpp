/*
 * Searches for routes and leads on to editing, deleting, the time line and the group change. Find
 * Now reads the controls into criteria, buildRouteSearch turns them into SQL, the list query fills
 * the list, and the other two queries are kept in m_state, which the time line window is given.
 * Picking a row sets m_selRoute, the route that Edit and Delete act on, while the group change
 * gets the ids of all selected rows. One editor at a time is open; after it closes, and on
 * activation, a raised refresh flag repeats the search. Closing this window ends the program.
 */
#include "routes/search/route_search_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/rights.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/page_layout.h"
#include "routes/editor/route_editor_window.h"
#include "routes/groups/group_route_change_window.h"
#include "routes/search/route_search_store.h"
#include "routes/timeline/route_timeline_window.h"

namespace zv::routes {

namespace {

// Gives trap the place of an error, for example "Edit_Click of Module: SelRoute."
QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: SelRoute.");
}

}  // namespace

// The layout comes first because Form_Load fills and disables the controls it makes.
RouteSearchWindow::RouteSearchWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("SelRoute"));
    setWindowTitle(QStringLiteral("Routes"));
    buildLayout();
    trap(m_ctx, procedure("Form_Load"), [&] { Form_Load(); });
}

// Null while no editor is open.
RouteEditorWindow* RouteSearchWindow::editor() const {
    return m_editor.data();
}

// The editor is opened without being given this window as a parent, so it is deleted here;
// deleting null does nothing.
RouteSearchWindow::~RouteSearchWindow() {
    delete m_editor.data();
}

void RouteSearchWindow::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Routes"));
    heading->setObjectName(QStringLiteral("Heading"));
    ui::styleHeading(heading);
    outer->addWidget(heading);

    m_tabs = new ui::Tabs(QStringLiteral("RouteTab"));
    outer->addWidget(m_tabs);
    {
        ui::FormBuilder form(
            m_tabs->addPage(QStringLiteral("GeneralSearch"), QStringLiteral("General Search")));
        ui::keepFieldsAtTop(form.page());
        m_routeId = form.text(QStringLiteral("RouteId"), QStringLiteral("Selected Route Id:"), 20);
        m_routeDesc = form.text(QStringLiteral("RouteDesc"), QStringLiteral("Search Route Description:"), 50);
        m_cmbPathclan = form.combo(QStringLiteral("cmbPathclan"), QStringLiteral("Search Route Family:"));
        m_cmbPathclan->setMinimumWidth(ui::twipsToPixels(2500));
    }
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("OtherSearch"), QStringLiteral("Other Search")));
        ui::keepFieldsAtTop(form.page());
        m_cmbAreamark = form.combo(QStringLiteral("cmbAREAMARK"), QStringLiteral("Location:"));
        m_cmbEmployee = new ui::MultiColumnCombo(QStringLiteral("cmbEmployee"));
        m_empName = ui::lockedBox(QStringLiteral("EmpName"));
        form.row(QStringLiteral("Driver:"), {m_cmbEmployee, m_empName});
        m_cmbVehicle = new ui::MultiColumnCombo(QStringLiteral("cmbVehicle"));
        m_vehDescription = ui::lockedBox(QStringLiteral("VehDescription"));
        form.row(QStringLiteral("Vehicle:"), {m_cmbVehicle, m_vehDescription});
        m_cmbAid = new ui::MultiColumnCombo(QStringLiteral("cmbAid"));
        m_aidName = ui::lockedBox(QStringLiteral("AidName"));
        form.row(QStringLiteral("Selected Aide:"), {m_cmbAid, m_aidName});
        m_showName = form.check(QStringLiteral("ShowName"),
                                QStringLiteral("Show Driver / Aid Names on Search Screen"));
        for (ui::MultiColumnCombo* combo : {m_cmbAreamark, m_cmbEmployee, m_cmbVehicle, m_cmbAid}) {
            combo->setMinimumWidth(ui::twipsToPixels(2200));
        }
        for (QLineEdit* box : {m_empName, m_vehDescription, m_aidName}) {
            box->setMinimumWidth(ui::twipsToPixels(3000));
        }
        // Each pair is a combo and the locked box beside it that shows the name or description
        // belonging to its value. The three connections cover the ways the value can change:
        // picked from the list, emptied, or typed.
        for (auto [combo, box] :
             {std::pair{m_cmbEmployee, m_empName}, std::pair{m_cmbVehicle, m_vehDescription},
              std::pair{m_cmbAid, m_aidName}}) {
            connect(combo, &ui::MultiColumnCombo::rowPicked, this,
                    [combo, box](int row) { box->setText(combo->cell(row, 1)); });
            // Clears the box as soon as the text is gone, so no name stands beside an empty combo
            // while the user is still typing.
            connect(combo, &QComboBox::editTextChanged, this, [box](const QString& text) {
                if (text.trimmed().isEmpty()) {
                    box->clear();
                }
            });
            // A typed value has no picked row to report, so its description is looked up once
            // editing ends. Empty text is handled apart, to give an empty box.
            connect(combo, &ui::MultiColumnCombo::editingFinished, this, [combo, box] {
                box->setText(combo->text().trimmed().isEmpty() ? QString() : combo->rowCell(1));
            });
        }
    }
    m_runCriteria = runs::buildTripTypeSchoolPage(
        m_tabs->addPage(QStringLiteral("RunSearch"), QStringLiteral("Run Search")));
    m_times = runs::buildTimeRangePage(
        m_tabs->addPage(QStringLiteral("RunTimeSearch"), QStringLiteral("Run Time Search")));
    // Keeps the tabs from growing beyond the height they need; the route list below has the
    // stretch and takes the rest.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_tabs->fitShownPage();

    m_routeList = new ui::MultiColumnList(QStringLiteral("RouteList"));
    m_routeList->setMultiSelect(true);
    outer->addWidget(m_routeList, 1);

    auto* count = new QHBoxLayout;
    count->addStretch();
    m_totSel = ui::lockedBox(QStringLiteral("TotSel"));
    m_totSel->setAlignment(Qt::AlignRight);
    m_totSel->setMaximumWidth(ui::twipsToPixels(1500));
    auto* total = new QLabel(QStringLiteral("Total Routes Selected:"));
    total->setBuddy(m_totSel);
    count->addWidget(total);
    count->addWidget(m_totSel);
    outer->addLayout(count);

    auto* buttons = new ui::ButtonRow;
    m_cmdNew = buttons->add(QStringLiteral("cmdNew"), QStringLiteral("New"));
    m_edit = buttons->add(QStringLiteral("Edit"), QStringLiteral("Edit"));
    m_delete = buttons->add(QStringLiteral("Delete"), QStringLiteral("Delete"));
    auto* search = buttons->add(QStringLiteral("cmdSearch"), QStringLiteral("Find Now"));
    auto* reset = buttons->add(QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    m_timeLine = buttons->add(QStringLiteral("TimeLine"), QStringLiteral("Time Line"));
    m_groupChange = buttons->add(QStringLiteral("GroupChange"), QStringLiteral("Group Change"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    outer->addWidget(buttons);
    search->setDefault(true);
    search->setAutoDefault(true);

    connect(m_cmdNew, &QPushButton::clicked, this, &RouteSearchWindow::cmdNew_Click);
    connect(m_edit, &QPushButton::clicked, this, &RouteSearchWindow::Edit_Click);
    connect(m_delete, &QPushButton::clicked, this, &RouteSearchWindow::Delete_Click);
    connect(search, &QPushButton::clicked, this, &RouteSearchWindow::cmdSearch_Click);
    connect(reset, &QPushButton::clicked, this, &RouteSearchWindow::cmdReset_Click);
    connect(m_groupChange, &QPushButton::clicked, this, &RouteSearchWindow::GroupChange_Click);
    connect(m_timeLine, &QPushButton::clicked, this, &RouteSearchWindow::TimeLine_Click);
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    // Both signals lead to the same handler, so moving through the list with the keyboard picks a
    // route just as a click does.
    connect(m_routeList, &ui::MultiColumnList::rowClicked, this, &RouteSearchWindow::RouteList_Click);
    connect(m_routeList, &ui::MultiColumnList::currentRowChanged, this, &RouteSearchWindow::RouteList_Click);
    // Ignores the row it is given and relies on m_selRoute, which RouteList_Click sets when the
    // row is clicked.
    connect(m_routeList, &ui::MultiColumnList::rowDoubleClicked, this, [this](int) {
        if (!m_selRoute.trimmed().isEmpty()) {
            Edit_Click();
        }
    });
    resize(ui::twipsToPixels(19000), ui::twipsToPixels(10500));
}

// Puts the window in its starting state. Time Line and Group Change wait for a search that finds
// something, Edit and Delete for a picked row, while New depends on its right alone.
void RouteSearchWindow::Form_Load() {
    m_selRoute.clear();
    m_tabs->showTab(0);
    lookups::Load_cmbPathclan(m_ctx, *this);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbEmployee(m_ctx, *this);
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbAid(m_ctx, *this);
    lookups::Load_lstSchool_With_Campuskind(m_ctx, *this);
    lookups::Load_cmbCAMPUSKIND(m_ctx, *this);
    lookups::Load_lstRidekind(m_ctx, *this);
    for (ui::TimeEdit* box : m_times) {
        box->clear();
    }
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    m_timeLine->setEnabled(false);
    m_groupChange->setEnabled(false);
    m_cmdNew->setEnabled(HasRight(m_ctx, QStringLiteral("RTG150"), false));
}

// Takes the texts as typed; buildRouteSearch does the trimming and leaves out the empty ones.
RouteSearchCriteria RouteSearchWindow::readCriteria() const {
    RouteSearchCriteria c;
    c.routeId = m_routeId->text();
    c.routeDesc = m_routeDesc->text();
    c.pathclan = m_cmbPathclan->text();
    c.areamark = m_cmbAreamark->text();
    c.employee = m_cmbEmployee->text();
    c.vehicle = m_cmbVehicle->text();
    c.aid = m_cmbAid->text();
    c.showName = m_showName->isTicked();
    runs::RunSearchCriteria& r = c.runs;
    // Fills its part of the same run criteria that take the time bounds below, so both pages end
    // up in one subquery.
    runs::readTripTypeSchools(m_runCriteria, r);
    const runs::TimeBounds bounds = runs::readTimeRanges(m_times);
    // The bounds come as from and to for start, end and bell in that order; both sides must keep
    // it, as a mix-up would still compile.
    std::tie(r.startFrom, r.startTo, r.endFrom, r.endTo, r.bellFrom, r.bellTo) =
        std::tie(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    return c;
}

// Besides the button, this is run by a reset after a delete, by the group change and by
// activation, so it must not count on a click having come before.
void RouteSearchWindow::cmdSearch_Click() {
    trap(m_ctx, procedure("cmdSearch_Click"), [&] {
        // Tested before anything changes: after a refusal the old rows, the count and the kept
        // queries all stay.
        if (runs::refuseInvalidTime(m_times)) {
            return;
        }
        ui::WaitCursor wait;
        // Set at the start, so the count is already right when the search finds nothing or does
        // not get to the end.
        m_totSel->setText(QStringLiteral("0"));
        const RouteSearchCriteria criteria = readCriteria();
        const auto built = buildRouteSearch(criteria);
        if (std::holds_alternative<RouteSearchAbandoned>(built)) {
            cmdReset_Click();
            // Needed again, because cmdReset_Click empties the count and a search that found
            // nothing should show 0.
            m_totSel->setText(QStringLiteral("0"));
            return;
        }
        const RouteSearchQuery& query = std::get<RouteSearchQuery>(built);
        // Kept before the list query runs and before the test for an empty result, so the time
        // line follows the last search even when that found no route.
        m_state.routeSelectionSql = query.selection;
        m_state.routeTimeLineSql = query.timeLine;
        const db::Rows rows = m_ctx.zivavid->rows(query.list);
        m_routeList->clear();
        m_routeList->setSortable(false);
        m_routeList->setSortable(true);
        if (rows.empty()) {
            return;  // the buttons keep their states; an open time line shows the new, empty selection
        }
        m_timeLine->setEnabled(true);
        fillList(rows, criteria.showName);
        m_totSel->setText(QString::number(rows.size()));
        // The rows are new, so the route picked before no longer counts; Edit and Delete stay off
        // until another row is picked.
        m_selRoute.clear();
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
        applyFoundRights();
    });
}

// Asks for the rights again after a search that found routes. Group Change is enabled nowhere else
// in this code.
void RouteSearchWindow::applyFoundRights() {
    m_cmdNew->setEnabled(HasRight(m_ctx, QStringLiteral("RTG150"), false));
    m_groupChange->setEnabled(HasRight(m_ctx, QStringLiteral("RTG190"), false));
}

// `showName` must be the value the query was built with, not the present tick: without it the rows
// have no EMPNAME or AIDNAME, and the employee numbers are shown instead.
void RouteSearchWindow::fillList(const db::Rows& rows, bool showName) {
    // The route id must stay in the first place, since RouteList_Click and selectedRouteIds take
    // the text of a row as the id. The cells below follow the same order.
    m_routeList->setColumns({{"Route ID"},
                             {"Description", 2440},
                             {"Employee", 3000},
                             {"Vehicle", 2000},
                             {"Family", 2000},
                             {"Location"},
                             {"Aide", 3000},
                             {"Internal Route#"}});
    ui::ListRows cells;
    cells.reserve(rows.size());
    std::vector<int> yellow;
    for (const db::Row& row : rows) {
        const QString employee = showName ? NoNullString(row.value(QStringLiteral("EMPNAME")))
                                          : employeeNumberText(row.value(QStringLiteral("EMPNUM")));
        const QString aide = showName ? NoNullString(row.value(QStringLiteral("AIDNAME")))
                                      : employeeNumberText(row.value(QStringLiteral("AID_EMPNUM")));
        if (row.flag(QStringLiteral("DEADERROR"))) {
            // Taken before the row is added, so the size is its index: with two rows in `cells`,
            // the third is noted as 2.
            yellow.push_back(static_cast<int>(cells.size()));
        }
        cells.push_back({row.text(QStringLiteral("ROUTEID")),
                         NoNullString(row.value(QStringLiteral("ROUTENAME"))), employee,
                         NoNullString(row.value(QStringLiteral("VEHICLE"))),
                         NoNullString(row.value(QStringLiteral("PATHCLAN"))),
                         NoNullString(row.value(QStringLiteral("AREAMARK"))), aide,
                         row.text(QStringLiteral("INT_ROUTEID"))});
    }
    // The colours follow after this, as they can only be set on rows the list already has. `cells`
    // is moved from and must not be used again.
    m_routeList->setRows(std::move(cells));
    const QColor colour = ui::colourFromValue(65535);  // yellow: the dead head of a run was not found
    for (int r : yellow) {
        // One step for each of the eight columns set above; a new column means changing this
        // number too.
        for (int c = 0; c < 8; ++c) {
            m_routeList->setCellBackground(r, c, colour);
        }
    }
}

// Clears the criteria, the found routes and the count. The queries kept in m_state are left alone,
// and Time Line is off until a search finds routes again.
void RouteSearchWindow::cmdReset_Click() {
    m_routeId->clear();
    m_routeDesc->clear();
    for (ui::MultiColumnCombo* combo :
         {m_cmbPathclan, m_cmbAreamark, m_cmbEmployee, m_cmbVehicle, m_cmbAid, m_runCriteria.cmbCampuskind}) {
        combo->clearText();
    }
    // Cleared directly, so the boxes do not depend on the signals of their combos.
    for (QLineEdit* box : {m_empName, m_vehDescription, m_aidName}) {
        box->clear();
    }
    m_showName->setTickedByCode(false);
    lookups::Load_lstSchool_With_Campuskind(m_ctx, *this);
    lookups::Load_lstRidekind(m_ctx, *this);
    for (ui::TimeEdit* box : m_times) {
        box->clear();
    }
    m_totSel->clear();
    m_tabs->showTab(0);
    // Drops a waiting refresh; otherwise the next activation would run a search with the criteria
    // just emptied and fill the list again.
    m_state.runs.runListNeedsRefresh = false;
    m_routeList->clear();
    m_timeLine->setEnabled(false);
    m_groupChange->setEnabled(false);
}

void RouteSearchWindow::TimeLine_Click() {
    // An open time line is brought forward; its data are not read again.
    if (m_timeLineWindow) {
        m_timeLineWindow->raise();
        m_timeLineWindow->activateWindow();
        return;
    }
    trap(m_ctx, procedure("TimeLine_Click"), [&] {
        ui::WaitCursor wait;
        // Remembered so that the next click finds the open window. It reads its queries from
        // m_state, where the last search put them.
        m_timeLineWindow = new RouteTimeLineWindow(m_ctx, m_state, this);
        m_timeLineWindow->show();
    });
}

// The list allows several selected rows, so a click can also take a row out of the selection. Such
// a click, or a row of -1, leaves m_selRoute and the buttons as they were.
void RouteSearchWindow::RouteList_Click(int row) {
    if (row < 0 || !m_routeList->isSelected(row)) {
        return;
    }
    m_selRoute = m_routeList->text(row);
    m_edit->setEnabled(true);
    // Delete depends on a right of its own; Edit is open to anyone who has picked a row.
    m_delete->setEnabled(HasRight(m_ctx, QStringLiteral("RTG170"), false));
}

// Gives the ids in the order selectedRows reports the rows, and an empty list when none is
// selected.
QStringList RouteSearchWindow::selectedRouteIds() const {
    QStringList ids;
    for (int r : m_routeList->selectedRows()) {
        ids << m_routeList->text(r);
    }
    return ids;
}

void RouteSearchWindow::cmdNew_Click() {
    trap(m_ctx, procedure("cmdNew_Click"), [&] { openEditor(true); });
}

void RouteSearchWindow::Edit_Click() {
    trap(m_ctx, procedure("Edit_Click"), [&] {
        // Without a picked route the editor would be asked to open an empty id, which is how
        // openEditor asks for a new route.
        if (!m_selRoute.trimmed().isEmpty()) {
            openEditor(false);
        }
    });
}

// An editor that is already open is only brought forward with the route it shows; `isNew` and
// m_selRoute have no effect then.
void RouteSearchWindow::openEditor(bool isNew) {
    if (m_editor) {
        m_editor->show();
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    m_editor = RouteEditorWindow::open(m_ctx, m_state, isNew ? QString() : m_selRoute);
    if (!m_editor) {
        return;  // the route is gone: the search stays
    }
    connect(m_editor, &RouteEditorWindow::closed, this, &RouteSearchWindow::editorClosed);
    m_editor->show();
    // While a new route is entered the search is hidden, and editorClosed brings it back. With an
    // existing route both windows stay visible.
    if (isNew) {
        hide();
    }
}

// Showing is needed after New, which hid the window. Form_Activate is called directly, so the
// refresh does not hang on an activation event.
void RouteSearchWindow::editorClosed() {
    show();
    raise();
    activateWindow();
    Form_Activate();
}

void RouteSearchWindow::Delete_Click() {
    trap(m_ctx, procedure("Delete_Click"), [&] {
        if (sys::showMessage(QStringLiteral("Are you sure you want to remove this Route?"),
                             QStringLiteral("Please Confirm Removal of this Route"), sys::Buttons::YesNo,
                             sys::Icon::Question) != sys::Answer::Yes) {
            return;
        }
        // The list is picked by route id, but RUN and ROUTE are tied by the internal number, so
        // that is looked up first.
        const qint64 key = lookups::GetRouteIntNum(m_ctx, m_selRoute);
        if (deleteRouteWithoutRuns(*m_ctx.zivavid, key) == RouteDeletion::HasRuns) {
            sys::showMessage(QStringLiteral("Oops, this route has runs assigned to it.  Sorry but you cannot "
                                            "delete a route with runs assigned to it."),
                             QStringLiteral("Cannot Delete - Route Has Runs Assigned to it"),
                             sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // Reached for a deleted route and for one that was already gone; either way the new search
        // shows what is left.
        cmdSearch_Click();
    });
}

// The dialog gets a function and not a finished list, so it can ask for the selection as it is at
// that moment, even after a change has filled the list anew. Both live on the stack until exec
// returns.
void RouteSearchWindow::GroupChange_Click() {
    GroupRouteChangeWindow window(
        m_ctx, [this] { return selectedRouteIds(); }, this);
    connect(&window, &GroupRouteChangeWindow::routesChanged, this, &RouteSearchWindow::cmdSearch_Click);
    window.exec();
}

void RouteSearchWindow::changeEvent(QEvent* event) {
    // The event also comes when the activation is lost; only the gain may start a refresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
    }
    QWidget::changeEvent(event);
}

// Repeats the search only when the shared flag says the lists are out of date, so merely switching
// windows costs no query.
void RouteSearchWindow::Form_Activate() {
    // A time that is not one waits for Find Now: its message would activate the window again, for ever.
    if (!m_state.runs.runListNeedsRefresh || runs::anyInvalidTime(m_times)) {
        return;
    }
    trap(m_ctx, procedure("Form_Activate"), [&] {
        // The search fills the list anew, so the scroll position is noted before it and put back
        // after it.
        const int top = m_routeList->topRow();
        cmdSearch_Click();
        m_routeList->setTopRow(top);
    });
}

void RouteSearchWindow::closeEvent(QCloseEvent* event) {
    // Exit and the title bar end the program at once.
    if (m_editor) {
        // Closed before quit, so that the editor's own close handling runs while the event loop is
        // still there.
        m_editor->close();
    }
    event->accept();
    QApplication::quit();
}

}  // namespace zv::routes
