/*
 * Moves runs between one route and the pool of runs on no route. The route key is copied from the
 * editor once, in the constructor, and the later reads and writes of the route use that copy. The
 * handlers write through the store functions and then read the lists again instead of editing rows
 * in place. m_listed mirrors the last read of the route's runs and is what the conflict check
 * works on, so Build_Route_RunList has to run before conflictCheck. m_busy keeps the activation
 * handler from rebuilding the list in the middle of an add, a remove or a check.
 */
#include "routes/runs/route_runs_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/page_layout.h"
#include "routes/editor/route_editor_window.h"
#include "runs/search/run_criteria_pages.h"

namespace zv::routes {

namespace {

// Gives trap the place of an error, for example "DelRun_Click of Module: Add_Remove_Runs."
QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: Add_Remove_Runs.");
}

// Reads text(row) without naming a column, so the column that call gives must stay the run id.
// With nothing selected the result is empty, which the add and remove handlers take as nothing to
// write.
QStringList selectedRunIds(const ui::MultiColumnList& list) {
    QStringList runs;
    for (int r : list.selectedRows()) {
        runs << list.text(r);
    }
    return runs;
}

}  // namespace

// The window is given no Qt parent, so WA_DeleteOnClose is what frees it. `editor` is used
// directly here and must not be null; afterwards it is reached only through the QPointer, because
// it may close first.
RouteRunsWindow::RouteRunsWindow(AppContext& ctx, RouteProgramState& state, RouteEditorWindow* editor)
    : QWidget(nullptr, Qt::Window), m_ctx(ctx), m_state(state), m_editor(editor) {
    setObjectName(QStringLiteral("Add_Remove_Runs"));
    setWindowTitle(QStringLiteral("Add / Remove Runs to Route"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    // Held during loading so that an activation in between does not rebuild the list before the
    // route key is known.
    m_busy = true;
    trap(m_ctx, procedure("Form_Load"), [&] {
        BuildDropDowns();
        m_selRoute->setText(editor->routeId().trimmed());
        m_routeName->setText(editor->routeDescription().trimmed());
        // Must come before the two Build calls below, which read by this key; until now it is 0.
        m_intRouteId = editor->intRouteId();
        m_tabs->showTab(0);
        Build_Route_RunList();
        // Comes after the list is filled, because a row change reported during the fill would
        // enable the button again. It stays off until a run of the route is picked.
        m_editRun->setEnabled(false);
        Build_WarnList();
    });
    m_busy = false;
}

RouteRunsWindow::~RouteRunsWindow() = default;

void RouteRunsWindow::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("Heading"), QStringLiteral("Add / Remove Runs to Route")));
    auto* routeRow = new QHBoxLayout;
    routeRow->addWidget(new QLabel(QStringLiteral("Selected  Route:")));
    m_selRoute = new QLabel;
    m_selRoute->setObjectName(QStringLiteral("SelRoute"));
    m_selRoute->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_routeName = new QLabel;
    m_routeName->setObjectName(QStringLiteral("RouteName"));
    routeRow->addWidget(m_selRoute);
    routeRow->addWidget(m_routeName);
    routeRow->addStretch();
    outer->addLayout(routeRow);

    // The pages are numbered in the order they are added: General 0, Times 1, Other 2, Sorting 3,
    // Warnings 4. Build_WarnList and conflictCheck address the Warnings page by the number 4, so a
    // page put in before it means changing both.
    m_tabs = new ui::Tabs(QStringLiteral("SearchTab"));
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_tabs);
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("General"), QStringLiteral("General")));
        ui::keepFieldsAtTop(form.page());
        m_cmbRun = form.combo(QStringLiteral("cmbRUN"), QStringLiteral("Selected Run:"));
        m_runDesc = form.text(QStringLiteral("RunDesc"), QStringLiteral("Search Run Description:"), 50);
        m_cmbLegclan = form.combo(QStringLiteral("cmbLegclan"), QStringLiteral("Search Run Family:"));
    }
    m_times = runs::buildTimeRangePage(m_tabs->addPage(QStringLiteral("Times"), QStringLiteral("Times")));
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("Other"), QStringLiteral("Other")));
        ui::keepFieldsAtTop(form.page());
        m_cmbSchool = form.combo(QStringLiteral("cmbSchool"), QStringLiteral("Search School:"));
        m_cmbRidekind = form.combo(QStringLiteral("cmbRidekind"), QStringLiteral("Search Trip Type:"));
        m_cmbAreamark = form.combo(QStringLiteral("cmbAREAMARK"), QStringLiteral("Search Location:"));
    }
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Sorting"), QStringLiteral("Sorting"));
        auto* grid = new QGridLayout(page);
        // Row k holds sort key k + 1: k = 0 makes cmbSortBy1 and cmbOrder1, k = 2 makes cmbSortBy3
        // and cmbOrder3. The order of the rows is the order of precedence that readCriteria passes
        // on.
        for (int k = 0; k < 3; ++k) {
            m_sortBy[k] = new ui::MultiColumnCombo(QStringLiteral("cmbSortBy%1").arg(k + 1));
            m_order[k] = new ui::MultiColumnCombo(QStringLiteral("cmbOrder%1").arg(k + 1));
            auto* sortLabel = new QLabel(QStringLiteral("Sort by #%1:").arg(k + 1));
            auto* orderLabel = new QLabel(QStringLiteral("Order by #%1:").arg(k + 1));
            sortLabel->setBuddy(m_sortBy[k]);
            orderLabel->setBuddy(m_order[k]);
            grid->addWidget(sortLabel, k, 0);
            grid->addWidget(m_sortBy[k], k, 1);
            grid->addWidget(orderLabel, k, 2);
            grid->addWidget(m_order[k], k, 3);
        }
        // Column 4 and row 3 are the first empty ones beside and below the boxes; stretching them
        // keeps the boxes together in the top left corner.
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(3, 1);
    }
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Warnings"), warningTabCaption(false));
        auto* box = new QVBoxLayout(page);
        m_warningList = new ui::MultiColumnList(QStringLiteral("WarningList"));
        // The criteria pages set the height of the tabs; the lists of runs below take the rest.
        m_warningList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        box->addWidget(m_warningList);
    }
    for (ui::MultiColumnCombo* combo : {m_cmbRun, m_cmbLegclan, m_cmbSchool, m_cmbRidekind, m_cmbAreamark}) {
        combo->setMinimumWidth(ui::twipsToPixels(2500));
    }

    auto* foundRow = new QHBoxLayout;
    auto* foundLabel = new QLabel(QStringLiteral("Runs that are Unassigned and Found in Search:"));
    foundRow->addWidget(foundLabel);
    foundRow->addStretch();
    auto* search = new QPushButton(QStringLiteral("Find Now"));
    search->setObjectName(QStringLiteral("Search"));
    search->setDefault(true);
    foundRow->addWidget(search);
    auto* foundCount = new QLabel(QStringLiteral("Runs Found in Search:"));
    m_runsFound = ui::lockedBox(QStringLiteral("RunsFound"));
    m_runsFound->setMaximumWidth(ui::twipsToPixels(1000));
    m_runsFound->setAlignment(Qt::AlignRight);
    foundCount->setBuddy(m_runsFound);
    foundRow->addWidget(foundCount);
    foundRow->addWidget(m_runsFound);
    outer->addLayout(foundRow);
    m_runList = new ui::MultiColumnList(QStringLiteral("RunList"));
    m_runList->setMultiSelect(true);
    foundLabel->setBuddy(m_runList);
    // The same stretch as the list of the route's runs further down, so the two share the spare
    // height equally.
    outer->addWidget(m_runList, 1);

    auto* moves = new ui::ButtonRow;
    auto* add = moves->add(QStringLiteral("AddRun"), QStringLiteral("v  Add Run to Route"));
    auto* del = moves->add(QStringLiteral("DelRun"), QStringLiteral("^   Remove Run from Route"));
    moves->addStretch();
    auto* inRoute = new QLabel(QStringLiteral("Runs In Route:"));
    m_runsInRoute = ui::lockedBox(QStringLiteral("RunsInRoute"));
    m_runsInRoute->setMaximumWidth(ui::twipsToPixels(1000));
    m_runsInRoute->setAlignment(Qt::AlignRight);
    inRoute->setBuddy(m_runsInRoute);
    // The count goes into the button row's own layout, to stand on one line with the two buttons.
    // The cast gives null if that layout is of another kind, and then nothing is added to it.
    if (auto* layout = qobject_cast<QHBoxLayout*>(moves->layout())) {
        layout->addWidget(inRoute);
        layout->addWidget(m_runsInRoute);
    }
    outer->addWidget(moves);
    outer->addWidget(new QLabel(QStringLiteral("Runs Assigned to Route:")));
    m_routeRunList = new ui::MultiColumnList(QStringLiteral("Route_RunList"));
    m_routeRunList->setMultiSelect(true);
    outer->addWidget(m_routeRunList, 1);

    auto* buttons = new ui::ButtonRow;
    auto* check = buttons->add(QStringLiteral("CheckRuns"), QStringLiteral("Check for Conflicts in Time"));
    m_editRun = buttons->add(QStringLiteral("EditRun"), QStringLiteral("Edit Run"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("ExitAddRun"), QStringLiteral("Exit"));
    outer->addWidget(buttons);

    connect(search, &QPushButton::clicked, this, &RouteRunsWindow::Search_Click);
    connect(add, &QPushButton::clicked, this, &RouteRunsWindow::AddRun_Click);
    connect(del, &QPushButton::clicked, this, &RouteRunsWindow::DelRun_Click);
    connect(check, &QPushButton::clicked, this, &RouteRunsWindow::CheckRuns_Click);
    connect(m_editRun, &QPushButton::clicked, this, &RouteRunsWindow::EditRun_Click);
    connect(exit, &QPushButton::clicked, this, &RouteRunsWindow::ExitAddRun_Click);
    ui::setCancelButton(exit);
    // Remembers the run that Edit Run will open. A row of -1 or one without an id is passed over,
    // so the run picked before stays in m_legdesk and the button keeps its state.
    auto clicked = [this](int row) {
        if (row >= 0 && !m_routeRunList->text(row).isEmpty()) {
            m_legdesk = m_routeRunList->text(row);
            m_editRun->setEnabled(true);
        }
    };
    connect(m_routeRunList, &ui::MultiColumnList::rowClicked, this, clicked);
    connect(m_routeRunList, &ui::MultiColumnList::currentRowChanged, this, clicked);
    // The run is stored first, so that EditRun_Click opens the row that was double-clicked even if
    // no other signal has reported it.
    connect(m_routeRunList, &ui::MultiColumnList::rowDoubleClicked, this, [this, clicked](int row) {
        clicked(row);
        EditRun_Click();
    });
    resize(ui::twipsToPixels(19500), ui::twipsToPixels(10800));
}

// Needs the controls made by buildLayout, since the loop at the end writes to the sort and order
// combos.
void RouteRunsWindow::BuildDropDowns() {
    lookups::Load_cmbRUN(m_ctx, *this);
    lookups::Load_cmbLegclan(m_ctx, *this);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbSchool(m_ctx, *this);
    lookups::Load_cmbRIDEKIND(m_ctx, *this);
    lookups::Load_cmbSortBy1(m_ctx, *this);
    lookups::Load_cmbSortBy2(m_ctx, *this);
    lookups::Load_cmbSortBy3(m_ctx, *this);
    lookups::Load_cmbOrder1(m_ctx, *this);
    lookups::Load_cmbOrder2(m_ctx, *this);
    lookups::Load_cmbOrder3(m_ctx, *this);
    // The starting order is by start time, then end time, then run, all ascending. These texts
    // travel through readCriteria as sort keys, so one that names no column of RUN would drop out
    // of the order without a message.
    const char* keys[] = {"StartTime", "EndTime", "Run"};
    for (int k = 0; k < 3; ++k) {
        m_sortBy[k]->setText(QString::fromLatin1(keys[k]));
        m_order[k]->setText(QStringLiteral("Ascending"));
    }
}

// Copies the texts as they stand, without trimming them or judging them. The times must have
// passed refuseInvalidTime before, as Search_Click sees to.
FreeRunCriteria RouteRunsWindow::readCriteria() const {
    FreeRunCriteria c;
    c.run = m_cmbRun->text();
    c.runDesc = m_runDesc->text();
    c.legclan = m_cmbLegclan->text();
    c.school = m_cmbSchool->text();
    c.ridekind = m_cmbRidekind->text();
    c.areamark = m_cmbAreamark->text();
    const runs::TimeBounds bounds = runs::readTimeRanges(m_times);
    // The bounds come in pairs of from and to, for start, end and bell in that order. The six
    // targets have the same type, so a swapped pair would still compile and search the wrong
    // times.
    std::tie(c.startFrom, c.startTo, c.endFrom, c.endTo, c.bellFrom, c.bellTo) =
        std::tie(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    for (int k = 0; k < 3; ++k) {
        // Only the exact text "Descending" turns the order round; an empty or any other text sorts
        // ascending.
        c.sort[static_cast<std::size_t>(k)] = {m_sortBy[k]->text(),
                                               m_order[k]->text() == QLatin1String("Descending")};
    }
    return c;
}

// Also called after an add or a remove, to bring the list of unassigned runs up to date. An
// invalid time ends it before anything is touched, so the rows and the count of the last search
// stay.
void RouteRunsWindow::Search_Click() {
    trap(m_ctx, procedure("Search_Click"), [&] {
        if (runs::refuseInvalidTime(m_times)) {
            return;
        }
        ui::WaitCursor wait;
        const std::vector<ListedRouteRun> found = findFreeRuns(*m_ctx.zivavid, readCriteria());
        fillRouteRunList(*m_runList, found);
        m_runsFound->setText(QString::number(found.size()));
    });
}

// The list, m_listed and the count come from one read, so the conflict check works on the same
// runs the user sees.
void RouteRunsWindow::Build_Route_RunList() {
    const std::vector<ListedRouteRun> runs = readRouteRuns(*m_ctx.zivavid, m_intRouteId);
    fillRouteRunList(*m_routeRunList, runs);
    // Emptied first, as the loop appends; without this a rebuild would list the runs twice.
    m_listed.clear();
    for (const ListedRouteRun& r : runs) {
        m_listed.push_back(r.run);
    }
    m_runsInRoute->setText(QString::number(runs.size()));
}

void RouteRunsWindow::Build_WarnList() {
    const auto rows = readRouteWarnings(*m_ctx.zivavid, m_intRouteId);
    fillRouteWarningList(*m_warningList, rows, 8000);
    // The caption tells whether the route has warnings even while another page is shown.
    m_tabs->setCaption(4, warningTabCaption(!rows.empty()));
}

// An empty result means no check was made. A result of 0 means it was made and found nothing: the
// warnings are read again, with no message. With 2, say, the message appears and then the Warnings
// page opens.
void RouteRunsWindow::conflictCheck() {
    // Passes the runs of the last Build_Route_RunList and does not read them itself, so a caller
    // that has changed the route must rebuild the list first.
    const auto stored =
        storeRouteConflicts(*m_ctx.zivavid, m_intRouteId, m_listed, text::isoStamp(sys::now()));
    if (!stored) {
        return;  // the district does not check overlaps: nothing changes
    }
    Build_WarnList();
    if (*stored > 0) {
        sys::showMessage(conflictMessageText(), conflictMessageTitle(), sys::Buttons::Ok,
                         sys::Icon::Information);
        m_tabs->showTab(4);
    }
}

void RouteRunsWindow::AddRun_Click() {
    // A message box takes the activation and hands it back when it closes; without the flag that
    // would rebuild the list in the middle of this handler.
    m_busy = true;
    trap(m_ctx, procedure("AddRun_Click"), [&] {
        const QStringList chosen = selectedRunIds(*m_runList);
        if (!chosen.isEmpty()) {
            // Committed before any message is shown, so no other desktop waits on an open box.
            const auto added = addRunsToRoute(*m_ctx.zivavid, m_intRouteId, chosen);
            const auto route = readRouteByKey(*m_ctx.zivavid, m_intRouteId);
            if (!added || !route) {
                sys::showMessage(
                    QStringLiteral("Oops, the route %1 is no longer on record.  It may have been "
                                   "deleted by another user.  No run was added to it.")
                        .arg(m_selRoute->text()),
                    QStringLiteral("Route Not Found"), sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
            checkRouteRuns(m_ctx, m_intRouteId, route->vehicle, *added);
        }
        // The order counts: the rebuild brings the new runs into m_listed, then the conflict check
        // compares them, and the search afterwards drops them from the unassigned list. All three
        // run even when nothing was selected.
        Build_Route_RunList();
        conflictCheck();
        Search_Click();
    });
    // Stands after trap and not inside the function given to it, so that the early return above
    // clears the flag too.
    m_busy = false;
}

// Makes no new conflict check: removing the runs also removes the warnings that name them, so
// reading the warnings again is enough.
void RouteRunsWindow::DelRun_Click() {
    m_busy = true;
    trap(m_ctx, procedure("DelRun_Click"), [&] {
        const QStringList chosen = selectedRunIds(*m_routeRunList);
        if (!chosen.isEmpty()) {
            removeRunsFromRoute(*m_ctx.zivavid, m_intRouteId, chosen);
        }
        Build_WarnList();
        // The runs just taken off are on no route now and show up here again if they meet the
        // criteria.
        Search_Click();
        Build_Route_RunList();
    });
    m_busy = false;
}

// Checks the runs as last listed. The flag is needed because the check may show a message, whose
// closing activates the window.
void RouteRunsWindow::CheckRuns_Click() {
    m_busy = true;
    trap(m_ctx, procedure("CheckRuns_Click"), [&] { conflictCheck(); });
    m_busy = false;
}

// Opens the run last picked in the route's list, not the whole selection; while none has been
// picked this does nothing.
void RouteRunsWindow::EditRun_Click() {
    trap(m_ctx, procedure("EditRun_Click"), [&] {
        if (m_legdesk.trimmed().isEmpty()) {
            return;
        }
        // The editor calls back later, when this window may have been closed and deleted. The
        // guarded pointer is null by then, where a captured `this` would dangle.
        const QPointer<RouteRunsWindow> self(this);
        openRouteRunEditor(m_ctx, m_state, m_legdesk, this, [self] {
            if (self) {
                self->Build_Route_RunList();
            }
        });
    });
}

void RouteRunsWindow::ExitAddRun_Click() {
    trap(m_ctx, procedure("ExitAddRun_Click"), [&] {
        // The route editor may have closed meanwhile, or be showing another route.
        if (m_editor && m_editor->intRouteId() == m_intRouteId) {
            m_editor->Build_Route_RunList();
        }
    });
    // Stands outside trap and comes last, because WA_DeleteOnClose gives the window up for
    // deletion once it has closed.
    close();
}

void RouteRunsWindow::changeEvent(QEvent* event) {
    // The event comes when the window gains the activation and when it loses it; isActiveWindow
    // lets only the gain through. The list is then read again, since the runs may have been
    // changed in another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_busy) {
        trap(m_ctx, procedure("Form_Activate"), [&] {
            if (m_state.runs.runListNeedsRefresh) {
                m_editRun->setEnabled(false);
            }
            Build_Route_RunList();
        });
    }
    QWidget::changeEvent(event);
}

}  // namespace zv::routes
