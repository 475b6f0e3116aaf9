/*
 * Shows one route in four tabs and saves its header, for a new or an existing route. open() builds
 * the window, fills the drop-downs, then loads the route or starts a blank one, and returns the
 * window without showing it. For an existing route, loading lists the runs, stores conflicts and
 * warnings, and only then lists the warnings. m_routeNew decides between insert and update and
 * holds back what needs a stored route; m_busy keeps activation from re-reading the runs during a
 * load or save. OK_Click checks, saves and then applies the rights again.
 */
#include "routes/editor/route_editor_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
#include "reports/choosers/run_reports.h"
#include "routes/runs/route_runs_window.h"
#include "runs/editor/run_editor_window.h"
#include "runs/rules/run_checks.h"
#include "runs/store/run_stops_store.h"

namespace zv::routes {

namespace {

QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: Route.");
}

QString nowStamp() {
    return text::isoStamp(sys::now());
}

QLineEdit* descBox(const QString& name) {
    auto* box = ui::lockedBox(name);
    box->setMinimumWidth(ui::twipsToPixels(3000));
    return box;
}

// A getter's description, or empty for "NOT FOUND".
QString described(const QString& description) {
    return description == lookups::NotFound ? QString() : description;
}

// Family, location: the description of the code typed or picked.
void wireCodeCombo(QWidget* owner, ui::MultiColumnCombo* combo, QLineEdit* description) {
    // While the typed text matches no row, as halfway through a code, the description is left as
    // it is. Blank text clears it.
    QObject::connect(combo, &QComboBox::editTextChanged, owner, [combo, description](const QString& text) {
        if (text.trimmed().isEmpty()) {
            description->clear();
            return;
        }
        const int row = combo->findRow(text);
        if (row >= 0) {
            description->setText(combo->cell(row, 1));
        }
    });
    QObject::connect(combo, &ui::MultiColumnCombo::rowPicked, owner,
                     [combo, description](int row) { description->setText(combo->cell(row, 1)); });
}

}  // namespace

// List row r must stay runs[r], since the colouring below finds its rows by that index. The cells
// must come in the order of routeRunColumns(), and setRows() runs before the colouring because
// there must be rows to colour.
void fillRouteRunList(ui::MultiColumnList& list, const std::vector<ListedRouteRun>& runs) {
    ui::ListColumns columns;
    for (const auto& [caption, width] : routeRunColumns()) {
        columns.push_back({caption, width});
    }
    list.setColumns(columns);
    ui::ListRows cells;
    cells.reserve(runs.size());
    for (const ListedRouteRun& r : runs) {
        cells.push_back(r.cells);
    }
    list.setRows(std::move(cells));
    const QColor yellow = ui::colourFromValue(65535);
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        if (runs[static_cast<std::size_t>(r)].deadHeadMarked) {
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                list.setCellBackground(r, c, yellow);
            }
        }
    }
}

// Each row must hold its texts in the order of these three columns; the width of the last is the
// caller's, 4500 in the route editor.
void fillRouteWarningList(ui::MultiColumnList& list, const std::vector<QStringList>& rows,
                          int textWidthTwips) {
    list.setColumns({{"Warning Date & Time", 2600}, {"Type", 1000}, {"Warning", textWidthTwips}});
    list.setRows(ui::ListRows(rows.begin(), rows.end()));
}

QString warningTabCaption(bool any) {
    return any ? QStringLiteral(" * Warnings *") : QStringLiteral("No Warnings");
}

// Shows one box per report, so a run with three reports gives three in a row. The result tells
// whether any run had a report at all. Call it only after the commit, as the boxes wait for the
// user.
bool showRouteRunChecks(const std::vector<RouteRunCheck>& checked) {
    bool any = false;
    for (const RouteRunCheck& run : checked) {
        for (const runs::CheckReport& report : run.reports) {
            const runs::CheckMessage m = runs::checkRunMessage(report.check, run.runId.trimmed());
            sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
        }
        any = any || !run.reports.empty();
    }
    return any;
}

bool checkRouteRuns(AppContext& ctx, qint64 intRouteId, const QString& routeVehicle,
                    const QStringList& runIds) {
    // Every run's warnings are committed before the first message, so no desktop waits on an open box.
    db::Transaction tx(*ctx.zivavid);
    // An error here skips both the commit and the messages, so the user is not told of warnings
    // that were not stored.
    const std::vector<RouteRunCheck> checked =
        checkRouteRunsInTransaction(ctx, intRouteId, routeVehicle, runIds, nowStamp());
    tx.commit();
    return showRouteRunChecks(checked);
}

// A top-level window without a parent, which frees itself when closed. The constructor only builds
// the controls; open() is the way to get a window with its fields loaded.
RouteEditorWindow::RouteEditorWindow(AppContext& ctx, RouteProgramState& state)
    : QWidget(nullptr, Qt::Window), m_ctx(ctx), m_state(state) {
    setObjectName(QStringLiteral("Route"));
    setWindowTitle(QStringLiteral("Route"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

RouteRunsWindow* RouteEditorWindow::runsWindow() const {
    return m_runsWindow.data();
}

// The runs window goes first, while this window's members still exist. Deleting a null pointer
// does nothing, so no test is needed when there is no runs window.
RouteEditorWindow::~RouteEditorWindow() {
    delete m_runsWindow.data();
}

RouteEditorWindow* RouteEditorWindow::open(AppContext& ctx, RouteProgramState& state,
                                           const QString& routeId) {
    auto* w = new RouteEditorWindow(ctx, state);
    bool opened = true;
    // Keeps changeEvent() from re-reading the runs until loading is over. It is reset outside the
    // trapped code, so an error in there does not leave it set.
    w->m_busy = true;
    const bool loaded = trap(ctx, procedure("Form_Load"), [&] {
        // The lists come first: openNew() takes its garage from the first row of the garage list,
        // and openExisting() sets its values in combos already filled.
        w->BuildDropDowns();
        if (routeId.trimmed().isEmpty()) {
            w->openNew();
        } else {
            opened = w->openExisting(routeId);
        }
        w->m_tabs->showTab(0);
        w->applyRights();
    });
    w->m_busy = false;
    // The two failures differ: opened is false when the route was not found, which is told here;
    // loaded is false when the trapped code failed, which gets no message at this point.
    if (!opened || !loaded) {
        if (!opened) {
            sys::showMessage(QStringLiteral("Oops, the route %1 is no longer on record.  It may have been "
                                            "deleted by another user.")
                                 .arg(routeId.trimmed()),
                             QStringLiteral("Route Not Found"), sys::Buttons::Ok, sys::Icon::Information);
        }
        // With the attribute off, the window is freed by this delete alone; the caller gets null
        // and has to test for it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
        return nullptr;
    }
    return w;
}

void RouteEditorWindow::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Route"));
    heading->setObjectName(QStringLiteral("Heading"));
    ui::styleHeading(heading);
    top->addWidget(heading);
    top->addStretch();
    m_status = new ui::StatusLine(QStringLiteral("Status"));
    top->addWidget(m_status);
    outer->addLayout(top);

    // The pages are found by position later: 0 General, 1 Runs, 2 Info, 3 Warnings. open() shows
    // tab 0 and Build_WarnList() captions tab 3, so adding or moving a page here affects both.
    m_tabs = new ui::Tabs(QStringLiteral("RouteTab"));
    outer->addWidget(m_tabs, 1);
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("General"), QStringLiteral("General")));
        ui::keepFieldsAtTop(form.page());
        m_routeIdBox = form.text(QStringLiteral("RouteID"), QStringLiteral("Route ID:"), 20);
        m_routeDesc = form.text(QStringLiteral("RouteDesc"), QStringLiteral("Description:"), 50);
        // Builds one line of a combo and its locked description box. The box comes back through
        // desc, which must be written before form.row() uses it.
        auto row = [&](const char* name, const char* label, const char* descName, ui::ListColumns columns,
                       QLineEdit** desc) {
            auto* combo = new ui::MultiColumnCombo(QString::fromLatin1(name));
            combo->setColumns(std::move(columns));
            combo->setMinimumWidth(ui::twipsToPixels(2200));
            *desc = descBox(QString::fromLatin1(descName));
            form.row(QString::fromLatin1(label), {combo, *desc});
            return combo;
        };
        m_cmbPathclan = row("cmbPathclan", "Family:", "FamilyDesc",
                            {{"Route Family", 2000}, {"Description", 3000}}, &m_familyDesc);
        m_cmbAreamark = row("cmbAREAMARK", "Location:", "LocDesc",
                            {{"Location Code", 1500}, {"Description", 3000}}, &m_locDesc);
        m_cmbEmployee = row("cmbEmployee", "Driver:", "EmpName", {}, &m_empName);
        m_cmbVehicle = row("cmbVehicle", "Vehicle:", "VehDescription", {}, &m_vehDescription);
        m_cmbAid = row("cmbAid", "Aid:", "AidName", {}, &m_aidName);
        m_cmbGarage = row("CmbGarage", "Garage:", "GarageDesc", {}, &m_garageDesc);
        wireCodeCombo(this, m_cmbPathclan, m_familyDesc);
        wireCodeCombo(this, m_cmbAreamark, m_locDesc);
        // Driver, vehicle and aid go by the combo's current row instead of findRow() on the text,
        // so the box changes only on a pick, on text while a row is current, or on blank text.
        for (auto [combo, box] :
             {std::pair{m_cmbEmployee, m_empName}, std::pair{m_cmbVehicle, m_vehDescription},
              std::pair{m_cmbAid, m_aidName}}) {
            connect(combo, &ui::MultiColumnCombo::rowPicked, this,
                    [combo, box](int r) { box->setText(combo->cell(r, 1)); });
            connect(combo, &QComboBox::editTextChanged, this, [combo, box](const QString& text) {
                if (text.trimmed().isEmpty()) {
                    box->clear();
                } else if (combo->row() >= 0) {
                    box->setText(combo->rowCell(1));
                }
            });
        }
        // Blank text does not clear the garage's description here, as it does for the other
        // combos; the handler below replaces a blank with the first garage.
        connect(m_cmbGarage, &QComboBox::editTextChanged, this, [this](const QString& text) {
            const int r = m_cmbGarage->findRow(text);
            if (r >= 0) {
                m_garageDesc->setText(m_cmbGarage->cell(r, 1));
            }
        });
        // Waits until editing is finished, so that the field can be emptied to type another
        // garage. After that the field holds a garage again, provided the list has rows.
        connect(m_cmbGarage, &ui::MultiColumnCombo::editingFinished, this, [this] {
            if (m_cmbGarage->text().trimmed().isEmpty()) {
                setFirstGarage();
            }
        });
        connect(m_cmbGarage, &ui::MultiColumnCombo::rowPicked, this,
                [this](int r) { m_garageDesc->setText(m_cmbGarage->cell(r, 1)); });
    }
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Runs"), QStringLiteral("Runs"));
        auto* box = new QVBoxLayout(page);
        auto* label = new QLabel(QStringLiteral("Runs Assigned to the Route:"));
        m_runList = new ui::MultiColumnList(QStringLiteral("Route_RunList"));
        label->setBuddy(m_runList);
        box->addWidget(label);
        box->addWidget(m_runList, 1);
        auto* buttons = new ui::ButtonRow;
        m_addRuns = buttons->add(QStringLiteral("AddRuns"), QStringLiteral("Add / Remove Runs"));
        m_editRun = buttons->add(QStringLiteral("EditRun"), QStringLiteral("Edit Run"));
        m_printRun = buttons->add(QStringLiteral("PrintRun"), QStringLiteral("Print"));
        buttons->addStretch();
        auto* count = new QLabel(QStringLiteral("Runs In Route:"));
        m_runsInRoute = ui::lockedBox(QStringLiteral("RunsInRoute"));
        m_runsInRoute->setMaximumWidth(ui::twipsToPixels(1000));
        m_runsInRoute->setAlignment(Qt::AlignRight);
        count->setBuddy(m_runsInRoute);
        auto* layout = qobject_cast<QHBoxLayout*>(buttons->layout());
        if (layout != nullptr) {
            layout->addWidget(count);
            layout->addWidget(m_runsInRoute);
        }
        box->addWidget(buttons);
        connect(m_addRuns, &QPushButton::clicked, this, &RouteEditorWindow::AddRuns_Click);
        connect(m_editRun, &QPushButton::clicked, this, &RouteEditorWindow::EditRun_Click);
        connect(m_printRun, &QPushButton::clicked, this, &RouteEditorWindow::PrintRun_Click);
        // A click and a change of the current row, as by the arrow keys, both choose the run.
        // Where one click raises both signals the handler runs twice for the same row, so it must
        // stay harmless to repeat.
        connect(m_runList, &ui::MultiColumnList::rowClicked, this, &RouteEditorWindow::Route_RunList_Click);
        connect(m_runList, &ui::MultiColumnList::currentRowChanged, this,
                &RouteEditorWindow::Route_RunList_Click);
        // Chooses the row first, because EditRun_Click() opens whatever run m_legdesk holds.
        connect(m_runList, &ui::MultiColumnList::rowDoubleClicked, this, [this](int row) {
            Route_RunList_Click(row);
            if (mayEditRuns()) {
                EditRun_Click();
            }
        });
    }
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("Info"), QStringLiteral("Info")));
        m_comment = form.field(QStringLiteral("Comment:"), new QPlainTextEdit);
        m_comment->setObjectName(QStringLiteral("Comment"));
        m_comment->setTabChangesFocus(true);
        m_active = form.check(QStringLiteral("Active"), QStringLiteral("Active:"));
        m_active->setTickedByCode(true);
        m_statusDate = form.locked(QStringLiteral("StatusDate"), QStringLiteral("Status Change Date:"));
        m_createdBy = form.locked(QStringLiteral("CreatedBy"), QStringLiteral("Created By:"));
        m_createDate = form.locked(QStringLiteral("CreateDate"), QStringLiteral("Create Date:"));
        m_changedBy = form.locked(QStringLiteral("ChangedBy"), QStringLiteral("Last Changed By:"));
        m_changeDate = form.locked(QStringLiteral("ChangeDate"), QStringLiteral("Last Change Date:"));
    }
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Warnings"), warningTabCaption(false));
        auto* box = new QVBoxLayout(page);
        auto* label = new QLabel(QStringLiteral("Warnings Given to the Route:"));
        m_warningList = new ui::MultiColumnList(QStringLiteral("WarningList"));
        label->setBuddy(m_warningList);
        box->addWidget(label);
        box->addWidget(m_warningList, 1);
    }

    auto* buttons = new ui::ButtonRow;
    m_ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    outer->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(exit, &QPushButton::clicked, this, &RouteEditorWindow::Exit_Click);
    ui::setDefaultButton(m_ok);
    ui::setCancelButton(exit);
    resize(ui::twipsToPixels(18500), ui::twipsToPixels(9000));
}

void RouteEditorWindow::BuildDropDowns() {
    lookups::Load_cmbPathclan(m_ctx, *this);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbEmployee(m_ctx, *this);
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbAid(m_ctx, *this);
    lookups::Load_cmbGarage(m_ctx, *this);
}

// Column 0 goes in the garage field, column 1 in its description. With an empty list both fields
// are left as they are.
void RouteEditorWindow::setFirstGarage() {
    if (m_cmbGarage->rowCount() > 0) {
        m_cmbGarage->setText(m_cmbGarage->cell(0, 0));
        m_garageDesc->setText(m_cmbGarage->cell(0, 1));
    }
}

void RouteEditorWindow::openNew() {
    m_routeNew = true;
    // While this flag is set, activation leaves the run list alone; EditRun_Click() clears it.
    m_newRunFlag = true;
    m_routeIdBox->setReadOnly(false);
    setFirstGarage();
    m_active->setTickedByCode(true);
    // The single blank is trimmed away by routeSave(), so an untouched comment is stored as an
    // empty text.
    m_comment->setPlainText(QStringLiteral(" "));
    m_activeAtLoad = false;
}

bool RouteEditorWindow::openExisting(const QString& routeId) {
    // Read before any control is set, so for a route that is gone the window is still blank when
    // open() discards it.
    const auto route = readRoute(*m_ctx.zivavid, routeId);
    if (!route) {
        return false;
    }
    m_routeNew = false;
    m_intRouteId = route->intRouteId;
    m_routeIdBox->setText(route->routeId);
    // An existing route's id is shown locked, on grey; only a new route's id is typed.
    m_routeIdBox->setReadOnly(true);
    m_routeIdBox->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    m_routeDesc->setText(route->routeName);
    m_cmbPathclan->setText(route->pathclan);
    m_cmbAreamark->setText(route->areamark);
    m_cmbVehicle->setValue(route->vehicle);
    m_cmbAid->setValue(route->aidEmpNum);
    m_cmbEmployee->setValue(route->empNum);
    const QString garage = lookups::GetStopId_WithName(m_ctx, route->garageStopId);
    if (!garage.isEmpty()) {
        // Splits at the first comma: "12,North Yard" gives 12 and North Yard. Without a comma
        // indexOf() gives -1, and left(-1) and mid(0) both return the whole text.
        const int comma = garage.indexOf(QLatin1Char(','));
        m_cmbGarage->setText(garage.left(comma));
        m_garageDesc->setText(garage.mid(comma + 1));
    }
    m_comment->setPlainText(route->comment);
    m_statusDate->setText(text::stampText(route->statusChangeDate));
    m_createdBy->setText(route->createdBy);
    m_createDate->setText(text::stampText(route->createDate));
    m_changedBy->setText(route->changedBy);
    m_changeDate->setText(text::stampText(route->changeDate));
    m_active->setTickedByCode(route->active);
    m_activeAtLoad = route->active;
    // Set after the combos, whose change signals write these boxes too; a code that is not on file
    // shows an empty description.
    m_familyDesc->setText(described(lookups::GetPathclan(m_ctx, route->pathclan)));
    m_locDesc->setText(described(lookups::GetAreamark(m_ctx, route->areamark)));
    m_empName->setText(described(lookups::GetEmployee(m_ctx, route->empNum)));
    m_vehDescription->setText(described(lookups::GetVehicle(m_ctx, route->vehicle)));
    m_aidName->setText(described(lookups::GetEmployee(m_ctx, route->aidEmpNum)));
    // This order is needed: the run list fills m_listed, the checks go through m_listed and store
    // warnings, and the warning list then reads them back. The vehicle combo is set further up
    // because the checks take the vehicle from its text.
    Build_Route_RunList();
    checkOnOpening();
    Build_WarnList();
    return true;
}

// All three rights are needed; one missing bars editing a run and also Add / Remove Runs.
bool RouteEditorWindow::mayEditRuns() const {
    return HasRight(m_ctx, QStringLiteral("RTG160"), false) &&
           HasRight(m_ctx, QStringLiteral("RTG220"), false) &&
           HasRight(m_ctx, QStringLiteral("RTG240"), false);
}

// Called after loading and again after each save, since the first save turns m_routeNew off and so
// frees Add / Remove Runs and Print.
void RouteEditorWindow::applyRights() {
    const bool save = HasRight(m_ctx, QStringLiteral("RTG160"), false);
    m_ok->setEnabled(save);
    // The runs of a route need its internal id: "Add / Remove Runs" waits for the first save.
    m_addRuns->setEnabled(mayEditRuns() && !m_routeNew);
    m_editRun->setEnabled(false);
    m_printRun->setEnabled(HasRight(m_ctx, QStringLiteral("RTG200"), false) && !m_routeNew);
}

QString RouteEditorWindow::routeId() const {
    return m_routeIdBox->text();
}

QString RouteEditorWindow::routeDescription() const {
    return m_routeDesc->text();
}

RouteHeaderInput RouteEditorWindow::headerInput() const {
    RouteHeaderInput h;
    h.routeId = m_routeIdBox->text();
    h.routeDesc = m_routeDesc->text();
    h.pathclan = m_cmbPathclan->text();
    h.areamark = m_cmbAreamark->text();
    // The combo's value wins when it has one; otherwise the typed text goes on, and for driver and
    // vehicle the check then decides whether it is known. The aid is not checked.
    h.employee = m_cmbEmployee->value().isEmpty() ? m_cmbEmployee->text() : m_cmbEmployee->value();
    h.vehicle = m_cmbVehicle->value().isEmpty() ? m_cmbVehicle->text() : m_cmbVehicle->value();
    h.aid = m_cmbAid->value().isEmpty() ? m_cmbAid->text() : m_cmbAid->value();
    h.comment = m_comment->toPlainText();
    h.garageStopId = lookups::GetStopIntId(m_ctx, m_cmbGarage->text());
    h.active = m_active->isTicked();
    return h;
}

QWidget* RouteEditorWindow::fieldControl(RouteField field) const {
    switch (field) {
        case RouteField::RouteID:
            return m_routeIdBox;
        case RouteField::Pathclan:
            return m_cmbPathclan;
        case RouteField::Areamark:
            return m_cmbAreamark;
        case RouteField::Employee:
            return m_cmbEmployee;
        case RouteField::Vehicle:
            return m_cmbVehicle;
    }
    return m_routeIdBox;
}

void RouteEditorWindow::showProblem(const RouteProblem& problem) {
    QWidget* control = fieldControl(problem.field);
    ui::markInvalid(control);
    ui::focusControl(control);
    sys::showMessage(problem.text, problem.title, sys::Buttons::Ok, sys::Icon::Information);
}

// Gives true only when the route was written; a failed check, a vanished route or an error gives
// false. The returns inside leave only the trapped code, so m_busy is reset after them too.
bool RouteEditorWindow::OK_Click() {
    bool saved = false;
    m_busy = true;
    trap(m_ctx, procedure("OK_Click"), [&] {
        // Marks from an earlier try go first; otherwise a field that has since been corrected
        // would stay marked.
        for (QWidget* w : {static_cast<QWidget*>(m_routeIdBox), static_cast<QWidget*>(m_routeDesc),
                           static_cast<QWidget*>(m_comment), static_cast<QWidget*>(m_cmbPathclan),
                           static_cast<QWidget*>(m_cmbAreamark), static_cast<QWidget*>(m_cmbEmployee),
                           static_cast<QWidget*>(m_cmbVehicle)}) {
            ui::clearInvalid(w);
        }
        const RouteHeaderInput input = headerInput();
        RouteLookups lookups;
        lookups.otherRoute = [this](const QString& id) {
            // A stored route must not clash with its own id, so its internal id is passed to be
            // left out of the search; a new route has none yet and passes 0.
            return otherRouteWithId(*m_ctx.zivavid, id, m_routeNew ? 0 : m_intRouteId);
        };
        lookups.pathclanKnown = [this](const QString& c) {
            return lookups::GetPathclan(m_ctx, c) != lookups::NotFound;
        };
        lookups.areamarkKnown = [this](const QString& c) {
            return lookups::GetAreamark(m_ctx, c) != lookups::NotFound;
        };
        lookups.employeeKnown = [this](const QString& c) {
            return lookups::GetEmployee(m_ctx, c) != lookups::NotFound;
        };
        lookups.vehicleKnown = [this](const QString& c) {
            return lookups::GetVehicle(m_ctx, c) != lookups::NotFound;
        };
        if (const auto problem = checkRouteHeader(input, lookups)) {
            showProblem(*problem);
            return;
        }
        const QString now = nowStamp();
        if (m_routeNew) {
            // There is no stored state to compare with, so the box itself serves as the change:
            // ticked assigns active as true, unticked leaves it unassigned.
            m_intRouteId = insertRoute(*m_ctx.zivavid, routeSave(input, input.active), m_ctx.userId, now);
        } else {
            // Read again at each save: it shows whether the route still exists, and it lets the
            // box be compared with what is stored now, not with what was loaded. Stored true and a
            // ticked box make no change, so active is not assigned.
            const std::optional<bool> stored = storedActive(*m_ctx.zivavid, m_intRouteId);
            if (!stored) {
                sys::showMessage(
                    QStringLiteral("Oops, the route %1 is no longer on record.  It may have been "
                                   "deleted by another user.  Nothing was saved.")
                        .arg(input.routeId.trimmed()),
                    QStringLiteral("Route Not Found"), sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
            updateRoute(*m_ctx.zivavid, m_intRouteId, routeSave(input, *stored != input.active), m_ctx.userId,
                        now);
        }
        m_routeIdBox->setText(input.routeId.trimmed());
        m_state.runs.runListNeedsRefresh = true;
        ui::paintDone(*m_status);
        m_status->flash(QStringLiteral("Route ") + input.routeId.trimmed() + QStringLiteral(" saved."), 3);
        // Cleared only after the insert went through: if the insert fails the route stays new, and
        // the next OK inserts again. Once cleared, OK updates the row under m_intRouteId.
        m_routeNew = false;
        applyRights();
        saved = true;
    });
    m_busy = false;
    return saved;
}

void RouteEditorWindow::Build_Route_RunList() {
    const std::vector<ListedRouteRun> runs = readRouteRuns(*m_ctx.zivavid, m_intRouteId);
    fillRouteRunList(*m_runList, runs);
    // m_listed is rebuilt from the same rows as the list, so the checks cover the runs the user
    // sees.
    m_listed.clear();
    m_listed.reserve(runs.size());
    for (const ListedRouteRun& r : runs) {
        m_listed.push_back(r.run);
    }
    m_runsInRoute->setText(QString::number(runs.size()));
}

void RouteEditorWindow::Build_WarnList() {
    const auto rows = readRouteWarnings(*m_ctx.zivavid, m_intRouteId);
    fillRouteWarningList(*m_warningList, rows, 4500);
    m_tabs->setCaption(3, warningTabCaption(!rows.empty()));
}

void RouteEditorWindow::CheckRuns() {
    const auto stored = storeRouteConflicts(*m_ctx.zivavid, m_intRouteId, m_listed, nowStamp());
    if (stored && *stored > 0) {
        sys::showMessage(conflictMessageText(), conflictMessageTitle(), sys::Buttons::Ok,
                         sys::Icon::Information);
    }
}

void RouteEditorWindow::checkOnOpening() {
    // CheckRuns, then CheckRunWarnings, written in one transaction; their messages follow the commit.
    QStringList runIds;
    for (const ListedRun& r : m_listed) {
        runIds << r.runId;
    }
    const QString now = nowStamp();
    db::Transaction tx(*m_ctx.zivavid);
    const std::optional<int> conflicts = storeRouteConflicts(*m_ctx.zivavid, m_intRouteId, m_listed, now);
    const std::vector<RouteRunCheck> checked =
        checkRouteRunsInTransaction(m_ctx, m_intRouteId, m_cmbVehicle->text(), runIds, now);
    tx.commit();
    if (conflicts && *conflicts > 0) {
        sys::showMessage(conflictMessageText(), conflictMessageTitle(), sys::Buttons::Ok,
                         sys::Icon::Information);
    }
    showRouteRunChecks(checked);
}

bool RouteEditorWindow::CheckRunWarnings() {
    QStringList runs;
    for (const ListedRun& r : m_listed) {
        runs << r.runId;
    }
    return checkRouteRuns(m_ctx, m_intRouteId, m_cmbVehicle->text(), runs);
}

void RouteEditorWindow::Route_RunList_Click(int row) {
    // Guards against a report of no current row, such as -1, and against an empty one; the run
    // chosen before then stays in m_legdesk.
    if (row < 0 || m_runList->text(row).isEmpty()) {
        return;
    }
    m_legdesk = m_runList->text(row);
    // The same three rights as at loading: a click does not get round them.
    m_editRun->setEnabled(mayEditRuns());
}

void RouteEditorWindow::EditRun_Click() {
    trap(m_ctx, procedure("EditRun_Click"), [&] {
        if (!mayEditRuns() || m_legdesk.trimmed().isEmpty()) {
            return;
        }
        // From now on activating this window re-reads the runs, as the run editor may have changed
        // them.
        m_newRunFlag = false;
        // The callback may come after this window is gone; the QPointer turns null when the window
        // is deleted, and the callback then does nothing.
        const QPointer<RouteEditorWindow> self(this);
        openRouteRunEditor(m_ctx, m_state, m_legdesk, this, [self] {
            if (self) {
                self->Build_Route_RunList();
            }
        });
    });
}

void RouteEditorWindow::AddRuns_Click() {
    trap(m_ctx, procedure("AddRuns_Click"), [&] {
        if (m_routeNew) {
            return;
        }
        // One runs window per route window: another click brings the existing one to the front
        // instead of opening a second.
        if (!m_runsWindow) {
            m_runsWindow = new RouteRunsWindow(m_ctx, m_state, this);
        }
        m_runsWindow->show();
        m_runsWindow->raise();
        m_runsWindow->activateWindow();
    });
}

void RouteEditorWindow::PrintRun_Click() {
    trap(m_ctx, procedure("PrintRun_Click"), [&] {
        if (m_routeNew) {
            return;
        }
        const RouteRunSelection selection = routeRunSelection(m_routeIdBox->text());
        // The selection is put in the shared context, but the chooser gets its own copy through
        // the lambda, so a later search that replaces the shared one does not change what this
        // chooser is given.
        m_ctx.runSelectionSql = selection.selection;
        m_state.runs.runSelectionSchool = selection.schoolSelection;
        reports::showRunListReportChooser(m_ctx, this, [selection] {
            return reports::RunSelection{selection.selection, selection.schoolSelection};
        });
    });
}

void RouteEditorWindow::Exit_Click() {
    close();
}

void RouteEditorWindow::closeEvent(QCloseEvent* event) {
    // Exit and the title bar both lead back to the search window, which shows itself again.
    if (m_runsWindow) {
        m_runsWindow->close();
    }
    event->accept();
    // Sent while the object still exists; with WA_DeleteOnClose set, Qt deletes the window after
    // the accepted close, so a receiver must not go on using a plain pointer to it.
    Q_EMIT closed();
}

void RouteEditorWindow::changeEvent(QEvent* event) {
    // ActivationChange comes on losing activation as well as on gaining it; isActiveWindow() picks
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_busy) {
        // The list may be rebuilt below, so a run has to be chosen again before it can be edited.
        m_editRun->setEnabled(false);
        if (!m_newRunFlag && !m_routeNew) {
            trap(m_ctx, procedure("Form_Activate"), [&] { Build_Route_RunList(); });
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace zv::routes
