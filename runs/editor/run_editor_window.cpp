/*
 * Shows one run in a tabbed window, lets the user edit its header and shows its stops, warnings,
 * directions and special needs from the database. A window is made through open(), which fills the
 * drop-downs, loads the run and then sets the buttons by the user's rights. Saving goes through
 * OK_Click: check the header, write it, rebuild the stop list. That rebuild also sets the totals
 * and decides whether the map may be used. The role methods near the end let the stops windows and
 * the map hand-off drive the same saving, timing and rebuilding steps.
 */
#include "runs/editor/run_editor_window.h"

#include <QPointer>

#include "reports/choosers/run_reports.h"
#include "reports/choosers/run_warnings_report.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/file_dialog.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/rights.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_header_rules.h"
#include "runs/groups/merge_runs_window.h"
#include "runs/groups/run_log_inquiry_window.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/rules/run_checks.h"
#include "runs/rules/time_of_day.h"
#include "runs/stops/stops_windows.h"
#include "runs/stops/work_with_stops_window.h"
#include "runs/store/run_stops_store.h"

namespace zv::runs {

namespace {

// Lookup answers are compared with this text to tell an unknown code from a description, so it has
// to match what the lookups return, letter for letter.
const QString NotFound = QStringLiteral("NOT FOUND");
// This is both an entry of the time drop-down and the text compared to decide which time box
// leads. The chosen entry is stored with the run, so a new wording would no longer match runs
// already saved.
const QString StartTimeText = QStringLiteral("Start Time");

// Builds the place name handed to trap: procedure("OK_Click") gives "OK_Click of Module: Run.".
QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: Run.");
}

QString nowStamp() {
    return text::isoStamp(sys::now());
}

// No time and midnight stay apart: an empty value gives one space, while 0 seconds gives the text
// for midnight.
QString listTime(const std::optional<int>& seconds) {
    return seconds ? text::shortTimeText(timeOfDay(*seconds)) : QStringLiteral(" ");
}

// Text of nothing but blanks becomes one space; other text comes back as it is, with its outer
// blanks kept, so callers that need a clean code trim it themselves.
QString noNull(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

// A stored date and time as users read it: "9/2/2025 7:05:00 AM"; one space for none.
QString stampText(const QString& stored) {
    return noNull(text::stampText(stored));
}

QString number(double value) {
    return text::singleText(value);
}

// A box's colour while it can be used: a disabled box keeps the look of one, whatever it is marked.
void markBox(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    // Active and Inactive are both set, so a mark stays visible when another window, such as the
    // message box about the field, has the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, colour);
        p.setColor(group, QPalette::Text, ui::readableTextOn(colour));
    }
    w->setPalette(p);
}

QLineEdit* descBox(const QString& name) {
    auto* box = ui::lockedBox(name);
    box->setMinimumWidth(ui::twipsToPixels(3000));
    return box;
}

// The fields of a form page stand at its top; the room left over goes below them.
void topAligned(QWidget* page) {
    // The last item loses its stretch before the new one is added; otherwise it would go on
    // sharing the spare height with the empty space. A page without a box layout, or with an empty
    // one, is left as it is.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()); box != nullptr && box->count() > 0) {
        box->setStretch(box->count() - 1, 0);
        box->addStretch(1);
    }
}

}  // namespace

// The group chooses the reports offered and the name an error is logged under: "RUNS" comes from
// the stops page, "RUNDIR" from the directions page.
void RunEditorWindow::printOpenRun(const QString& group) {
    trap(m_ctx, procedure(group == QLatin1String("RUNS") ? "PrintStops_Click" : "PrintDir_Click"), [&] {
        // The chooser outlives a Print: it asks for the open run at each of its own, and is refused
        // once this window holds no saved run or has closed.
        const QPointer<RunEditorWindow> editor(this);
        reports::showOpenRunReports(
            m_ctx, this, group,
            [editor]() -> std::optional<reports::OpenRun> {
                if (!editor || editor->m_isNew) {
                    return std::nullopt;
                }
                // The counts come from the locked total boxes, so the chooser gets the figures
                // last shown there, as they stand when it asks and not as they stood when it was
                // opened.
                return reports::OpenRun{editor->runId(), editor->m_pickup->isChecked(),
                                        editor->m_totalStops->text().toLongLong(),
                                        editor->m_totalPass->text().toLongLong()};
            },
            [editor]() {
                return editor ? reports::RunSelection{editor->m_ctx.runSelectionSql,
                                                      editor->m_state.runSelectionSchool}
                              : reports::RunSelection{};
            });
    });
}

RunEditorWindow::RunEditorWindow(AppContext& ctx, RunProgramState& state, const RunEditorOptions& options,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_state(state), m_options(options) {
    setObjectName(QStringLiteral("frmRun"));
    setWindowTitle(QStringLiteral("Run"));
    // Closing the window also deletes it, so code that keeps the pointer from open() needs a
    // QPointer or has to drop it on the closed signal.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

RunEditorWindow::~RunEditorWindow() = default;

// Returns the loaded window, or null after a message when the run is no longer on record. The
// window is returned without being shown; that is left to the caller.
RunEditorWindow* RunEditorWindow::open(AppContext& ctx, RunProgramState& state, const QString& runId,
                                       QWidget* parent, const RunEditorOptions& options) {
    auto* w = new RunEditorWindow(ctx, state, options, parent);
    bool opened = true;
    trap(ctx, procedure("Form_Load"), [&] {
        // The refresh interval is also copied to the shared state, where it outlives this window.
        // The run cost stays here until a map hand-off sends it along.
        const DistrictRunValues district = readDistrictRunValues(*ctx.zivavid);
        w->m_refreshSeconds = district.refreshSeconds;
        w->m_runCost = district.runCost;
        state.runRefreshSeconds = district.refreshSeconds;
        // The drop-downs are filled before the run is loaded, because setting a code looks for its
        // row to find the description. With empty lists no row would match.
        w->buildDropDowns();
        if (runId.trimmed().isEmpty()) {
            w->openNew();
        } else {
            opened = w->openExisting(runId);
        }
        w->m_tabs->showTab(0);
        // Rights come last because they depend on what loading has settled: whether the run is new
        // and whether its stops allow the map.
        w->applyRights();
    });
    if (!opened) {
        sys::showMessage(
            QStringLiteral("Oops, the run %1 is no longer on record.  It may have been deleted by "
                           "another user.")
                .arg(runId.trimmed()),
            QStringLiteral("Run Not Found"), sys::Buttons::Ok, sys::Icon::Information);
        // This window was not shown, so it is deleted directly rather than closed. Clearing the
        // attribute first leaves the delete below as the one place that frees it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
        return nullptr;
    }
    return w;
}

// Creates the controls and connects them, without reading any run. The object names matter beyond
// styling: showProblem finds the field to mark by the name a failed header check reports, so
// renaming a control here means changing that check too.
void RunEditorWindow::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* marks = new QHBoxLayout;
    // The heading shares its row with the run's marks and the status line, so that the stops keep
    // their height.
    marks->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Run"), this));
    m_mapitText = new QLabel(QStringLiteral("Need to Resolve Run On Map!"));
    m_mapitText->setObjectName(QStringLiteral("MapitText"));
    m_mapitText->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_begDead = new QLabel(QStringLiteral("Beginning Stop not found in dead head search."));
    m_begDead->setObjectName(QStringLiteral("BegDead_NotFound"));
    m_endDead = new QLabel(QStringLiteral("Ending Stop not found in dead head search."));
    m_endDead->setObjectName(QStringLiteral("EndDead_NotFound"));
    for (QLabel* l : {m_begDead, m_endDead}) {
        l->setStyleSheet(QStringLiteral("color: #c06000;"));
    }
    m_stopNotFound = new QLabel(QStringLiteral("At least one stop not found on map!"));
    m_stopNotFound->setObjectName(QStringLiteral("StopNotFound"));
    m_stopNotFound->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    for (QLabel* l : {m_mapitText, m_begDead, m_endDead, m_stopNotFound}) {
        l->hide();
        marks->addWidget(l);
    }
    marks->addStretch();
    m_status = new ui::StatusLine(QStringLiteral("Status"));
    marks->addWidget(m_status);
    outer->addLayout(marks);

    m_tabs = new ui::Tabs(QStringLiteral("RunTab"));
    outer->addWidget(m_tabs, 1);

    // General
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("General"), QStringLiteral("General")));
        topAligned(form.page());
        m_runIdBox = form.text(QStringLiteral("RunID"), QStringLiteral("Run ID:"), RunIdLength);
        m_runDesc = form.text(QStringLiteral("RunDesc"), QStringLiteral("Description:"), 50);
        // Makes a code box with its locked description beside it and hands the description box
        // back through desc. The description has to be the second column, since wireCodeCombo
        // copies cell 1 of the matching row.
        auto codeRow = [&](const char* name, const char* label, const char* descName, ui::ListColumns cols,
                           QLineEdit** desc) {
            auto* combo = new ui::MultiColumnCombo(QString::fromLatin1(name));
            combo->setColumns(std::move(cols));
            combo->setMinimumWidth(ui::twipsToPixels(2200));
            *desc = descBox(QString::fromLatin1(descName));
            form.row(QString::fromLatin1(label), {combo, *desc});
            return combo;
        };
        m_cmbLegclan = codeRow("cmbLegclan", "Family:", "FamilyDesc",
                               {{"Run Family", 2000}, {"Description", 3000}}, &m_familyDesc);
        m_cmbSchool =
            codeRow("cmbSchool", "School:", "SchoolDesc", {{"School", 2000}, {"Name", 3000}}, &m_schoolDesc);
        m_cmbRidekind = codeRow("cmbRidekind", "Trip Type:", "RidekindDesc",
                                {{"Trip Type", 2000}, {"Description", 3000}}, &m_ridekindDesc);
        m_cmbAreamark = codeRow("cmbAREAMARK", "Location:", "LocDesc",
                                {{"Location Code", 1500}, {"Description", 3000}}, &m_locDesc);
        // These eight columns stand in the same order as the SELECT that buildDropDowns runs for
        // vehicle types. The two have to be changed together, or capacities would appear under the
        // wrong headings.
        m_cmbFleetkind = codeRow("cmbFLEETKIND", "Expected Vehicle Type:", "FleetkindDesc",
                                 {{"Vehicle Type", 2000},
                                  {"Description", 3000},
                                  {"High Capacity", 1400},
                                  {"Med Capacity", 1400},
                                  {"Low Capacity", 1400},
                                  {"High OverFill", 1400},
                                  {"Med OverFill", 1400},
                                  {"Low OverFill", 1400}},
                                 &m_fleetkindDesc);
        m_cmbCapacity = form.combo(QStringLiteral("cmbCapacity"), QStringLiteral("Vehicle Capacity:"),
                                   {{"Vehicle Capacity", 2000}});
        m_cmbCapacity->setRows(
            {{QStringLiteral("High")}, {QStringLiteral("Medium")}, {QStringLiteral("Low")}});
        m_overFill = form.text(QStringLiteral("OverFill"), QStringLiteral("Vehicle Capacity Overfill:"), 6);
        m_overFill->setAlignment(Qt::AlignRight);
        m_overFill->setText(QStringLiteral("0"));
        m_bellTime = form.time(QStringLiteral("BellTime"), QStringLiteral("Bell Time:"));
        // The order matters: index 0 is Monday and 4 is Friday, and showHeader and readHeader copy
        // the boxes to and from the record's weekdays by the same index.
        const char* dayNames[] = {"chkMonday", "chkTuesday", "chkWednesday", "chkThursday", "chkFriday"};
        const char* dayCaptions[] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
        for (int i = 0; i < 5; ++i) {
            m_days[i] =
                new ui::CheckBox(QString::fromLatin1(dayNames[i]), QString::fromLatin1(dayCaptions[i]));
            m_days[i]->setChecked(true);
        }
        form.row(QStringLiteral("Days:"), {m_days[0], m_days[1], m_days[2], m_days[3], m_days[4]});
        for (auto [combo, desc] :
             {std::pair{m_cmbLegclan, m_familyDesc}, std::pair{m_cmbSchool, m_schoolDesc},
              std::pair{m_cmbRidekind, m_ridekindDesc}, std::pair{m_cmbAreamark, m_locDesc},
              std::pair{m_cmbFleetkind, m_fleetkindDesc}}) {
            wireCodeCombo(combo, desc);
        }
        connect(m_cmbCapacity, &ui::MultiColumnCombo::rowPicked, this, [this](int) { cmbCapacity_Click(); });
    }
    // Stops /Times
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("StopsTimes"), QStringLiteral("Stops /Times"));
        auto* v = new QVBoxLayout(page);
        auto* caption = new QLabel(QStringLiteral("Stops Assigned to the Run:"));
        v->addWidget(caption);
        m_stopList = new ui::MultiColumnList(QStringLiteral("StopList"));
        caption->setBuddy(m_stopList);
        v->addWidget(m_stopList, 1);
        auto* grid = new QGridLayout;
        m_startTime = new ui::TimeEdit(QStringLiteral("StartTime"));
        m_endTime = new ui::TimeEdit(QStringLiteral("EndTime"));
        m_timeToUse = new QComboBox;
        m_timeToUse->setObjectName(QStringLiteral("TimeToUse"));
        m_timeToUse->addItems({StartTimeText, QStringLiteral("End Time")});
        m_calcTimes = new QPushButton(QStringLiteral("Calculate Times"));
        m_calcTimes->setObjectName(QStringLiteral("CalcTimes"));
        m_pickup = new QRadioButton(QStringLiteral("Pick Up Run"));
        m_pickup->setObjectName(QStringLiteral("Pickup"));
        m_pickup->setChecked(true);
        m_dropOff = new QRadioButton(QStringLiteral("Drop Off Run"));
        m_dropOff->setObjectName(QStringLiteral("DropOff"));
        m_stopEdit = new QPushButton(QStringLiteral("Edit Stop"));
        m_stopEdit->setObjectName(QStringLiteral("StopEdit"));
        m_printStops = new QPushButton(QStringLiteral("Print"));
        m_printStops->setObjectName(QStringLiteral("PrintStops"));
        auto label = [](const char* text, QWidget* buddy) {
            auto* l = new QLabel(QString::fromLatin1(text));
            l->setBuddy(buddy);
            return l;
        };
        grid->addWidget(label("&Start:", m_startTime), 0, 0);
        grid->addWidget(m_startTime, 0, 1);
        grid->addWidget(label("E&nd:", m_endTime), 0, 2);
        grid->addWidget(m_endTime, 0, 3);
        grid->addWidget(label("Time To Calculate From:", m_timeToUse), 0, 4);
        grid->addWidget(m_timeToUse, 0, 5);
        grid->addWidget(m_calcTimes, 0, 6);
        grid->addWidget(m_pickup, 1, 1);
        grid->addWidget(m_dropOff, 1, 3);
        grid->addWidget(m_stopEdit, 1, 5);
        grid->addWidget(m_printStops, 1, 6);
        grid->setColumnStretch(7, 1);
        v->addLayout(grid);
        // QComboBox emits activated for a choice made by the user, not for setCurrentText. Code
        // that changes the entry itself therefore calls TimeToUse_Click afterwards, as
        // retimeFromStop does.
        connect(m_timeToUse, &QComboBox::activated, this, [this](int) { TimeToUse_Click(); });
        connect(m_calcTimes, &QPushButton::clicked, this, &RunEditorWindow::CalcTimes_Click);
        connect(m_stopList, &ui::MultiColumnList::rowClicked, this, &RunEditorWindow::StopList_ClickItem);
        // The clicked row is taken as the selection first, so the edit opens on that row and not
        // on an earlier one. The button's state then decides, which keeps a user without the edit
        // right out of this way in as well.
        connect(m_stopList, &ui::MultiColumnList::rowDoubleClicked, this, [this](int row) {
            StopList_ClickItem(row);
            if (m_stopEdit->isEnabled()) {
                StopEdit_Click();
            }
        });
        connect(m_stopEdit, &QPushButton::clicked, this, &RunEditorWindow::StopEdit_Click);
        connect(m_printStops, &QPushButton::clicked, this, [this] { printOpenRun(QStringLiteral("RUNS")); });
    }
    // Route/Counts
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("RouteCounts"), QStringLiteral("Route/Counts"));
        ui::FormBuilder form(page);
        m_totalStops = form.locked(QStringLiteral("TotalStops"), QStringLiteral("Total Stops:"));
        m_totalPass = form.locked(QStringLiteral("TotalPass"), QStringLiteral("Total Passengers:"));
        m_totalRideTime = form.locked(QStringLiteral("TotalRideTime"), QStringLiteral("Total Ride Time:"));
        m_totalDistance = form.locked(QStringLiteral("TotalDistance"), QStringLiteral("Total Distance:"));
        // The boxes start at "0" so that a new run, whose stops have not been read yet, is saved
        // with zero totals.
        for (QLineEdit* box : {m_totalStops, m_totalPass, m_totalRideTime, m_totalDistance}) {
            box->setText(QStringLiteral("0"));
        }
        m_routeId = ui::lockedBox(QStringLiteral("RouteID"));
        m_routeName = ui::lockedBox(QStringLiteral("RouteName"));
        form.row(QStringLiteral("Route:"), {m_routeId, m_routeName});
        m_vehicleBox = form.locked(QStringLiteral("Vehicle"), QStringLiteral("Route Vehice:"));
        m_empName = form.locked(QStringLiteral("EmpName"), QStringLiteral("Route Driver:"));
        m_aidName = form.locked(QStringLiteral("AidName"), QStringLiteral("Route Aid:"));
        // The box is locked against typing; its text changes through Browse, Clear or the loading
        // of a run.
        m_closedStreet = ui::lockedBox(QStringLiteral("GIS_CLOSEDSTREETFILENAME"));
        m_closedStreet->setMaxLength(100);
        auto* browse = new QPushButton(QStringLiteral("Browse"));
        browse->setObjectName(QStringLiteral("Closed_Browse"));
        auto* clear = new QPushButton(QStringLiteral("Clear"));
        clear->setObjectName(QStringLiteral("Closed_Clear"));
        form.row(QStringLiteral("Closed Street File:"), {m_closedStreet, browse, clear});
        auto* needsCaption = form.wide(new QLabel(QStringLiteral("Special Needs Statistics:")));
        m_spNeedsList = form.wide(new ui::MultiColumnList(QStringLiteral("SpNeedsList")));
        needsCaption->setBuddy(m_spNeedsList);
        connect(browse, &QPushButton::clicked, this, [this] {
            trap(m_ctx, procedure("Closed_Browse_Click"), [&] {
                cFileDialog dialog;
                dialog.DefaultExt = QStringLiteral("shp");
                dialog.DialogTitle = QStringLiteral("Grade Group Closed Street File Selection");
                dialog.Filter = QStringLiteral("Shape files (*.shp)|*.shp|All Files (*.*)|*.*");
                dialog.FilterIndex = 0;
                dialog.Flags = 12292;
                dialog.MaxFileSize = 255;
                dialog.InitialDir = m_ctx.paths.progPath;
                // A dialog left without a choice answers false, and the file already shown is
                // kept.
                if (dialog.Show(true)) {
                    m_closedStreet->setText(dialog.FileName);
                }
            });
        });
        // One space is the form in which "no file" is stored; readHeader and handOffValues turn a
        // blank box into the same value.
        connect(clear, &QPushButton::clicked, this, [this] { m_closedStreet->setText(QStringLiteral(" ")); });
    }
    // Warnings
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Warnings"), QStringLiteral("Warnings "));
        auto* v = new QVBoxLayout(page);
        v->addWidget(new QLabel(QStringLiteral("Warnings Given to the Run:")));
        m_warningList = new ui::MultiColumnList(QStringLiteral("WarningList"));
        v->addWidget(m_warningList, 1);
        m_printWarn = new QPushButton(QStringLiteral("Print"));
        m_printWarn->setObjectName(QStringLiteral("PrintWarn"));
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_printWarn);
        v->addLayout(row);
        connect(m_printWarn, &QPushButton::clicked, this, [this] {
            trap(m_ctx, procedure("PrintWarn_Click"), [&] {
                // Warnings are looked up by run id. For an unsaved run the id typed so far could
                // be that of another run, so nothing is opened.
                if (isSaved()) {
                    reports::showRunWarnings(m_ctx, this, runId());
                }
            });
        });
    }
    // Info
    {
        ui::FormBuilder form(m_tabs->addPage(QStringLiteral("Info"), QStringLiteral("Info")));
        m_createdBy = form.locked(QStringLiteral("CreatedBy"), QStringLiteral("Created By:"));
        m_createDate = form.locked(QStringLiteral("CreateDate"), QStringLiteral("Create Date:"));
        m_changedBy = form.locked(QStringLiteral("ChangedBy"), QStringLiteral("Last Changed By:"));
        m_changeDate = form.locked(QStringLiteral("ChangeDate"), QStringLiteral("Last Change Date:"));
        m_statusDate = form.locked(QStringLiteral("StatusDate"), QStringLiteral("Status Change Date:"));
        m_active = form.check(QStringLiteral("Active"), QStringLiteral("Active:"));
        m_active->setChecked(true);
        m_comment = new QPlainTextEdit;
        m_comment->setObjectName(QStringLiteral("Comment"));
        form.field(QStringLiteral("Comment:"), m_comment);
        m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Directions
    {
        QWidget* page = m_tabs->addPage(QStringLiteral("Directions"), QStringLiteral("Directions"));
        auto* v = new QVBoxLayout(page);
        v->addWidget(new QLabel(QStringLiteral("Driver Directions of Run:")));
        m_dirList = new ui::MultiColumnList(QStringLiteral("DirList"));
        v->addWidget(m_dirList, 1);
        auto* row = new QHBoxLayout;
        m_cmbDirType = new QComboBox;
        m_cmbDirType->setObjectName(QStringLiteral("cmbDirType"));
        m_cmbDirType->addItems(
            {QStringLiteral("Very Brief"), QStringLiteral("Brief"), QStringLiteral("Detailed")});
        auto* l = new QLabel(QStringLiteral("Directions Appearance:"));
        l->setBuddy(m_cmbDirType);
        row->addWidget(l);
        row->addWidget(m_cmbDirType);
        row->addStretch();
        m_printDir = new QPushButton(QStringLiteral("Print"));
        m_printDir->setObjectName(QStringLiteral("PrintDir"));
        row->addWidget(m_printDir);
        v->addLayout(row);
        connect(m_printDir, &QPushButton::clicked, this, [this] { printOpenRun(QStringLiteral("RUNDIR")); });
        // A change of appearance rereads the directions alone, since the other lists do not depend
        // on it.
        connect(m_cmbDirType, &QComboBox::activated, this,
                [this](int) { trap(m_ctx, procedure("cmbDirType_Click"), [&] { Build_DirList(); }); });
    }

    auto* buttons = new ui::ButtonRow;
    m_ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_mapIt = buttons->add(QStringLiteral("MapIt"), QStringLiteral("Work with Map"));
    m_getStops = buttons->add(QStringLiteral("GetStops"), QStringLiteral("Select Stops"));
    m_addStops = buttons->add(QStringLiteral("AddStops"), QStringLiteral("Work with Stops in Run"));
    m_remove = buttons->add(QStringLiteral("Remove"), QStringLiteral("Remove all Stops"));
    m_merge = buttons->add(QStringLiteral("Merge"), QStringLiteral("Merge With Another Run"));
    m_log = buttons->add(QStringLiteral("Log"), QStringLiteral("Log"));
    buttons->addStretch();
    m_exit = buttons->add(QStringLiteral("Exit_Run"), QStringLiteral("Exit"));
    outer->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(m_remove, &QPushButton::clicked, this, &RunEditorWindow::Remove_Click);
    connect(m_exit, &QPushButton::clicked, this, &RunEditorWindow::Exit_Run_Click);
    // Enter presses OK and Esc presses Exit, so Esc leaves the editor without saving the header.
    ui::setDefaultButton(m_ok);  // OK saves the header and the editor stays open
    ui::setCancelButton(m_exit);
    connect(m_addStops, &QPushButton::clicked, this, &RunEditorWindow::AddStops_Click);
    connect(m_getStops, &QPushButton::clicked, this, &RunEditorWindow::GetStops_Click);
    connect(m_mapIt, &QPushButton::clicked, this, &RunEditorWindow::MapIt_Click);
    connect(m_merge, &QPushButton::clicked, this, &RunEditorWindow::Merge_Click);
    connect(m_log, &QPushButton::clicked, this, &RunEditorWindow::Log_Click);
    // The button needs a selected stop, so it stays off until a row of the stop list is clicked.
    m_stopEdit->setEnabled(false);
    // When opened for route building, merging, the map and the stop search are hidden. The same
    // option also switches off moving stops to the ends and the recalculation choices in the
    // windows opened later, and it changes how directions are read.
    if (m_options.routeBuild) {
        for (QPushButton* b : {m_merge, m_mapIt, m_getStops}) {
            b->hide();
        }
    }
    resize(ui::twipsToPixels(11000), ui::twipsToPixels(8000));
}

// Keeps the description in step with its code in three ways: while the text changes, whether typed
// or set by showHeader; when a row is picked; and when editing ends on a blank box. The last is
// needed because a box holding just spaces is not empty to the first handler.
void RunEditorWindow::wireCodeCombo(ui::MultiColumnCombo* combo, QLineEdit* description) {
    connect(combo, &QComboBox::editTextChanged, this, [combo, description](const QString& text) {
        if (text.isEmpty()) {
            description->clear();
            return;
        }
        const int row = combo->findRow(text);
        // A negative row means the text matches no entry, which is usual while a code is still
        // being typed.
        if (row >= 0) {
            description->setText(combo->cell(row, 1));
        }
    });
    connect(combo, &ui::MultiColumnCombo::rowPicked, this,
            [combo, description](int row) { description->setText(combo->cell(row, 1)); });
    connect(combo, &ui::MultiColumnCombo::editingFinished, this, [combo, description] {
        if (combo->text().trimmed().isEmpty()) {
            description->clear();
        }
    });
}

void RunEditorWindow::buildDropDowns() {
    // Copies the first `columns` fields of each record into a row of the drop-down, in SELECT
    // order, so the number passed must not exceed the fields the statement returns.
    auto fill = [](ui::MultiColumnCombo* combo, db::Connection& c, const char* sql, int columns) {
        ui::ListRows rows;
        c.forEach(db::Sql(sql), [&](const db::Row& row) {
            QStringList cells;
            for (int i = 0; i < columns; ++i) {
                cells << NoNullString(row.at(i));
            }
            rows.push_back(cells);
        });
        combo->setRows(std::move(rows));
    };
    fill(m_cmbSchool, *m_ctx.zivavid, "SELECT SCHOOL, SCHOOLNAME FROM SCHOOL ORDER BY SCHOOL", 2);
    fill(m_cmbRidekind, *m_ctx.zivavid, "SELECT RIDEKIND, DESCRIPTION FROM RIDEKIND ORDER BY RIDEKIND", 2);
    fill(m_cmbLegclan, *m_ctx.zivavid, "SELECT LEGCLAN, DESCRIPTION FROM LEGCLAN ORDER BY LEGCLAN", 2);
    // Vehicle types come from the trip connection, unlike the three lists above. Missing
    // capacities and overfills are read as 0, so the columns show a figure and not a blank.
    fill(m_cmbFleetkind, *m_ctx.trip,
         "SELECT FLEETKIND, VTYPDESC, COALESCE(HIGH, 0), COALESCE(MEDIUM, 0), COALESCE(LOW, 0), "
         "COALESCE(HIGHOVERFILL, 0), COALESCE(MEDIUMOVERFILL, 0), COALESCE(LOWOVERFILL, 0) FROM FLEETKIND "
         "ORDER BY FLEETKIND",
         8);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
}

// Prepares an empty run. The id can be typed until the first successful save, the three times
// start at midnight, and the closed street file starts with the district's own.
void RunEditorWindow::openNew() {
    setWindowTitle(QStringLiteral("Run"));
    m_isNew = true;
    // The Active box starts ticked, so this matches what a new run shows.
    m_activeAtOpening = true;
    m_runIdBox->setReadOnly(false);
    markBox(m_runIdBox, Qt::white);
    m_startTime->setTime(QTime(0, 0));
    m_endTime->setTime(QTime(0, 0));
    m_bellTime->setTime(QTime(0, 0));
    m_closedStreet->setText(lookups::GetDistrictClosedStreet(m_ctx));
    m_comment->setPlainText(QStringLiteral(" "));
    // Enables the start or end time box to match the drop-down, which nothing else has done for a
    // new run.
    TimeToUse_Click();
}

// Loads a stored run; false means it is not on record, and no control has been changed by then.
// The steps build on each other: the header gives the route, the route can change the vehicle
// type, and the checks need that type.
bool RunEditorWindow::openExisting(const QString& runId) {
    const auto run = readRun(*m_ctx.zivavid, runId);
    if (!run) {
        return false;
    }
    m_isNew = false;
    showHeader(*run);
    // An unknown code leaves its description empty instead of showing the lookup's answer. This
    // runs after showHeader, because setting the codes there writes descriptions of its own.
    auto describe = [](QLineEdit* box, const QString& answer) {
        box->setText(answer == NotFound ? QString() : answer);
    };
    describe(m_schoolDesc, lookups::GetSchool(m_ctx, run->school));
    describe(m_ridekindDesc, lookups::GetRidekind(m_ctx, run->ridekind));
    describe(m_familyDesc, lookups::GetLegclan(m_ctx, run->legclan));
    describe(m_locDesc, lookups::GetAreamark(m_ctx, run->areamark));
    // The type in effect starts as the run's own and gives way to that of the route's vehicle. A
    // run expecting type A on a route whose vehicle is of type B is checked as B; if the vehicle
    // or its type cannot be found, it stays A.
    m_effectiveFleetkind = run->fleetkind;
    // Zero means the run is on no route, so the route boxes stay blank.
    if (m_intRouteId != 0) {
        const lookups::RouteInfo route = lookups::GetRouteInfo(m_ctx, m_intRouteId);
        if (route.found()) {
            m_routeId->setText(route.routeId);
            m_routeName->setText(route.routeName);
            // Not every route has a driver or an aid; a blank number is skipped so that the
            // lookup's "not found" answer does not appear as a name.
            if (!route.empNum.trimmed().isEmpty()) {
                m_empName->setText(lookups::GetEmployee(m_ctx, route.empNum));
            }
            m_vehicleBox->setText(route.vehicle);
            if (!route.aidEmpNum.trimmed().isEmpty()) {
                m_aidName->setText(lookups::GetEmployee(m_ctx, route.aidEmpNum));
            }
            if (!route.vehicle.trimmed().isEmpty()) {
                const QString type = lookups::GetVehicle_Fleetkind(m_ctx, route.vehicle);
                if (type != NotFound && !type.trimmed().isEmpty()) {
                    m_effectiveFleetkind = type.trimmed();
                }
            }
        }
    }
    setFleetkindVar(m_effectiveFleetkind);
    // A run still marked to be traced is not checked on opening. For the others the check has to
    // wait until here, since it uses the vehicle type settled just above.
    if (!m_regenerate) {
        runCheckRun();
    }
    auto deadLabel = [](QLabel* label, const std::optional<double>& value, const char* notFound,
                        const char* offNetwork) {
        // The dead head value doubles as a code: -1 and -2 mean the stop was not found in the
        // search, -3 that it is not on the street network. A real value such as 12.5, or none at
        // all, hides the label.
        if (value && (*value == -1.0 || *value == -2.0)) {
            label->setText(QString::fromLatin1(notFound));
            label->show();
        } else if (value && *value == -3.0) {
            label->setText(QString::fromLatin1(offNetwork));
            label->show();
        } else {
            label->hide();
        }
    };
    deadLabel(m_begDead, run->deadheadBefore, "Beginning Stop not found in dead head search.",
              "Beginning Stop NOT found on Street Network.  No Dead Head time could be calculated!");
    deadLabel(m_endDead, run->deadheadAfter, "Ending Stop not found in dead head search.",
              "Ending Stop NOT found on Street Network.  No Dead Head time could be calculated!");
    // While this flag is set, TimeToUse_Click sets the two time boxes without pulling the focus to
    // one of them.
    m_loading = true;
    TimeToUse_Click();
    m_loading = false;
    rebuildLists();
    m_mapitText->setVisible(m_regenerate);
    return true;
}

// Copies a stored run into the controls. The caption joins id and description and trims the
// result: "12" with a blank description gives "Run - 12", and if both are blank the caption is
// plain "Run".
void RunEditorWindow::showHeader(const RunRecord& run) {
    // The caption names the run that is open, as the task bar shows it.
    const QString named = QStringList{run.run.trimmed(), run.description.trimmed()}.join(u' ').trimmed();
    setWindowTitle(named.isEmpty() ? QStringLiteral("Run") : QStringLiteral("Run - ") + named);
    m_runIdBox->setText(run.run);
    // A stored run's id is its key for later updates, so the box is locked and coloured like a
    // button to show it.
    m_runIdBox->setReadOnly(true);
    markBox(m_runIdBox, palette().color(QPalette::Button));
    m_runDesc->setText(noNull(run.description));
    m_cmbSchool->setText(noNull(run.school).trimmed());
    m_cmbRidekind->setText(run.ridekind);
    m_cmbLegclan->setText(run.legclan);
    m_cmbAreamark->setText(run.areamark);
    m_cmbFleetkind->setText(run.fleetkind);
    m_cmbCapacity->setText(run.capacity);
    m_totalStops->setText(QString::number(run.totalStops));
    m_totalPass->setText(QString::number(run.totalStudents));
    m_totalDistance->setText(number(run.totalMiles));
    m_totalRideTime->setText(number(run.totalTime));
    // A run without a bell time shows an empty box, and the bell checks are then skipped.
    m_bellTime->setTime(run.bellTime ? std::optional<QTime>(timeOfDay(*run.bellTime)) : std::nullopt);
    m_overFill->setText(QString::number(run.overfill));
    (run.pickup ? m_pickup : m_dropOff)->setChecked(true);
    m_timeToUse->setCurrentText(run.timeToUse);
    if (m_timeToUse->currentText() != run.timeToUse) {
        m_timeToUse->setEditable(true);
        m_timeToUse->setEditText(run.timeToUse);
        m_timeToUse->setEditable(false);
    }
    // Unlike the bell time, a missing start or end is shown as 0 seconds, which is midnight.
    m_startTime->setTime(timeOfDay(run.startTime.value_or(0)));
    m_endTime->setTime(timeOfDay(run.endTime.value_or(0)));
    m_comment->setPlainText(noNull(run.comment));
    // The mark has no box of its own. It is held in this member, shown through the red heading
    // label and written back by readHeader.
    m_regenerate = run.regenerate;
    m_statusDate->setText(stampText(run.statusChangeDate));
    m_createdBy->setText(noNull(run.createdBy));
    m_createDate->setText(stampText(run.createdDate));
    m_changedBy->setText(noNull(run.changedBy));
    m_changeDate->setText(stampText(run.changedDate));
    m_closedStreet->setText(run.closedStreetFile);
    for (int i = 0; i < 5; ++i) {
        m_days[i]->setChecked(run.weekdays[static_cast<size_t>(i)]);
    }
    m_active->setChecked(run.active);
    // Kept beside the tick box so that a save can tell updateRun whether the run's active state
    // differs from the one it was opened with.
    m_activeAtOpening = run.active;
    // Kept for handOffValues, which looks the route up again at each hand-off.
    m_intRouteId = run.intRouteId;
}

// RTG220 is the right to edit and RTG270 the right to print the stops. The method runs once, after
// loading; Build_StopList, OK_Click and StopList_ClickItem later set buttons of their own and test
// RTG220 again, so a change to the rule has to reach them too.
void RunEditorWindow::applyRights() {
    const bool edit = HasRight(m_ctx, QStringLiteral("RTG220"), false);
    m_ok->setEnabled(edit);
    m_calcTimes->setEnabled(edit);
    m_remove->setEnabled(edit);
    m_addStops->setEnabled(edit && !m_isNew);
    m_getStops->setEnabled(edit);
    m_merge->setEnabled(edit);
    // The map permission already includes the edit right and the state of the stops, so it is used
    // as it stands.
    m_mapIt->setEnabled(m_mapAllowed);
    if (!edit) {
        m_stopEdit->setEnabled(false);
    }
    if (!HasRight(m_ctx, QStringLiteral("RTG270"), false)) {
        m_printStops->setEnabled(false);
    }
}

// The common condition for actions that write by run id: the run is stored and the user may edit.
// Before the first save, the typed id could belong to someone else's run.
bool RunEditorWindow::canAct() const {
    return !m_isNew && HasRight(m_ctx, QStringLiteral("RTG220"), false);
}

// Loads the seats and overfills of a vehicle type into m_vehicle. The capacity and overfill
// calculations read that member, so this has to be called before them whenever the type may have
// changed.
void RunEditorWindow::setFleetkindVar(const QString& fleetkind) {
    trap(m_ctx, procedure("SetFleetkindVar"), [&] {
        QString description;
        m_vehicle = readVehicleType(*m_ctx.trip, fleetkind, &description);
        // A type not on record has no seats: no values of an earlier type are carried over.
        m_fleetkindDesc->setText(m_vehicle ? description : NotFound);
    });
}

void RunEditorWindow::runCheckRun() {
    // The type in effect is passed separately when it differs from the run's own. With own type A
    // and effective type A nothing extra is passed; with own type A and effective type B, B goes
    // along as the second argument.
    const QString vehicleType = checkedVehicleType(
        m_cmbFleetkind->text().trimmed(), m_effectiveFleetkind.trimmed() == m_cmbFleetkind->text().trimmed()
                                              ? std::nullopt
                                              : std::optional<QString>(m_effectiveFleetkind));
    const auto reports =
        checkRun(*m_ctx.zivavid, *m_ctx.trip, runId(), vehicleType, QStringLiteral("Y"), nowStamp());
    // Each finding gets its own message, so a run with three findings shows three boxes in turn.
    for (const CheckReport& report : reports) {
        const CheckMessage m = checkRunMessage(report.check, runId());
        sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    }
}

// Hands over the boxes' raw text, unconverted, so that the header check can tell a blank entry
// from one that cannot be read. readHeader makes the typed values once the check has passed.
RunHeaderInput RunEditorWindow::headerInput() const {
    RunHeaderInput h;
    h.isNew = m_isNew;
    h.runId = m_runIdBox->text();
    h.legclan = m_cmbLegclan->text();
    h.school = m_cmbSchool->text();
    h.ridekind = m_cmbRidekind->text();
    h.areamark = m_cmbAreamark->text();
    h.fleetkind = m_cmbFleetkind->text();
    h.overfill = m_overFill->text();
    h.bellTime = m_bellTime->text();
    h.startTime = m_startTime->text();
    h.endTime = m_endTime->text();
    return h;
}

// Turns the controls into a record for storing. OK_Click calls it after the header check, so the
// fallbacks here are not meant to catch bad entries.
RunRecord RunEditorWindow::readHeader() const {
    RunRecord r;
    r.run = m_runIdBox->text().trimmed();
    r.description = m_runDesc->text();
    r.school = m_cmbSchool->text();
    r.ridekind = m_cmbRidekind->text();
    r.legclan = m_cmbLegclan->text();
    r.areamark = m_cmbAreamark->text();
    r.fleetkind = m_cmbFleetkind->text();
    r.capacity = m_cmbCapacity->text();
    r.overfill = overfillValue(m_overFill->text()).value_or(0);
    // A box without a valid time gives an empty value rather than 0, so it is not stored as
    // midnight.
    auto seconds = [](const ui::TimeEdit* box) -> std::optional<int> {
        const auto t = box->time();
        return t ? std::optional<int>(secondsOfDay(*t)) : std::nullopt;
    };
    r.bellTime = seconds(m_bellTime);
    r.startTime = seconds(m_startTime);
    r.endTime = seconds(m_endTime);
    r.pickup = m_pickup->isChecked();
    r.timeToUse = m_timeToUse->currentText();
    r.comment = m_comment->toPlainText();
    // The totals are read back from the locked boxes, so the save stores the figures shown at that
    // moment.
    r.totalStops = m_totalStops->text().toLongLong();
    r.totalStudents = m_totalPass->text().toLongLong();
    r.totalMiles = text::leadingNumber(m_totalDistance->text());
    r.totalTime = text::leadingNumber(m_totalRideTime->text());
    r.closedStreetFile = noNull(m_closedStreet->text());
    for (int i = 0; i < 5; ++i) {
        r.weekdays[static_cast<size_t>(i)] = m_days[i]->isTicked();
    }
    r.regenerate = m_regenerate;
    // Tells the store that this save follows a trace from the map. takeOverTracedRun sets the
    // flag, and a successful save clears it.
    r.traceTakenIn = m_traceTakenIn;
    r.active = m_active->isTicked();
    return r;
}

// Removes the red left by an earlier refused save, so that after the next check just the current
// problem is marked. A field that a header check can report needs to be in this list.
void RunEditorWindow::clearMarks() {
    for (QWidget* w : std::initializer_list<QWidget*>{m_runDesc, m_cmbLegclan, m_cmbSchool, m_cmbRidekind,
                                                      m_cmbFleetkind, m_cmbAreamark, m_cmbCapacity, m_comment,
                                                      m_bellTime, m_startTime, m_endTime, m_overFill}) {
        markBox(w, Qt::white);
    }
    // Once saved, the id box is locked and keeps its button colour; white would make it look open
    // for typing.
    if (m_isNew) {
        markBox(m_runIdBox, Qt::white);
    }
}

// Marks the field red, brings its page to the front, puts the focus in it and then shows the
// message. The page has to change before the focus is set, because a field on a hidden page cannot
// receive it at once.
void RunEditorWindow::showProblem(const HeaderProblem& problem) {
    auto* field = ui::find<QWidget>(this, problem.control);
    markBox(field, Qt::red);
    // A control does not know its page, so the pages are searched for the one that contains it. A
    // field outside the tabs leaves the current page as it is.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(field)) {
            m_tabs->showTab(i);
        }
    }
    field->setFocus();
    sys::showMessage(problem.text, problem.title, sys::Buttons::Ok, sys::Icon::Information);
}

// Saves the header and answers whether it was stored. The result turns true in the last step, so
// no earlier way out of the body can report success; callers rely on that before they go on to the
// map or to the next timing pass.
bool RunEditorWindow::OK_Click() {
    bool saved = false;
    trap(m_ctx, procedure("OK_Click"), [&] {
        clearMarks();
        // The header check names a table and a code, and this function picks the matching lookup.
        // Vehicle types have no test of their own: a table name not listed here ends in the last
        // lookup, so a new table needs its own branch.
        const auto problem = checkRunHeader(headerInput(), [this](const QString& table, const QString& code) {
            using namespace lookups;
            if (table == QLatin1String("Run"))
                return GetRun(m_ctx, code);
            if (table == QLatin1String("Legclan"))
                return GetLegclan(m_ctx, code);
            if (table == QLatin1String("School"))
                return GetSchool(m_ctx, code);
            if (table == QLatin1String("Ridekind"))
                return GetRidekind(m_ctx, code);
            if (table == QLatin1String("Areamark"))
                return GetAreamark(m_ctx, code);
            return GetFleetkind(m_ctx, code);
        });
        if (problem) {
            showProblem(*problem);
            return;
        }
        const RunRecord run = readHeader();
        const QString now = nowStamp();
        // A new run is inserted; a stored one is updated by its id. The update answers false when
        // the row has gone, and the editor then keeps its entries and reports the save as refused.
        if (m_isNew) {
            insertRun(*m_ctx.zivavid, run, m_ctx.userId, now);
        } else {
            if (!updateRun(*m_ctx.zivavid, run, run.active != m_activeAtOpening, m_ctx.userId, now)) {
                sys::showMessage(
                    QStringLiteral("Oops, the run %1 is no longer on record.  It may have been deleted "
                                   "by another user, so your changes were not saved.")
                        .arg(run.run),
                    QStringLiteral("Run Not Found"), sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
        }
        // Cleared after the write has succeeded, so a refused save keeps the flag for the next
        // attempt.
        m_traceTakenIn = false;
        // The flag lies in the state shared with the rest of the run program, so the run list can
        // pick up the change without this window knowing it.
        m_state.runListNeedsRefresh = true;
        m_status->setStyleSheet(QStringLiteral("background-color: #00ff00; color: black;"));
        m_status->flash(QStringLiteral("Run %1 saved.").arg(run.run), 5);
        // This has to precede Build_StopList, which treats a new run as having no stops and does
        // not allow the map for it.
        m_isNew = false;
        m_addStops->setEnabled(HasRight(m_ctx, QStringLiteral("RTG220"), false));
        Build_StopList();  // the map button follows the saved run's stops
        // The id is the row's key from now on.
        m_runIdBox->setReadOnly(true);
        markBox(m_runIdBox, palette().color(QPalette::Button));
        saved = true;
    });
    return saved;
}

// Enables the time the run is calculated from and disables the other, which CalcTimes_Click fills
// in. Any entry other than "Start Time" counts as the end time.
void RunEditorWindow::TimeToUse_Click() {
    const bool start = m_timeToUse->currentText() == StartTimeText;
    ui::TimeEdit* on = start ? m_startTime : m_endTime;
    ui::TimeEdit* off = start ? m_endTime : m_startTime;
    on->setEnabled(true);
    off->setEnabled(false);
    // The focus follows the user's choice, but not while a run is being loaded or before the
    // window is on screen.
    if (!m_loading && isVisible()) {
        on->setFocus();
    }
}

// Picking a capacity level replaces the overfill with that level's figure for the vehicle type in
// the box, even if the user had typed another. The type is loaded afresh first, since m_vehicle
// may hold the type of the route's vehicle.
void RunEditorWindow::cmbCapacity_Click() {
    trap(m_ctx, procedure("cmbCapacity_Click"), [&] {
        setFleetkindVar(m_cmbFleetkind->text());
        m_overFill->setText(
            QString::number(static_cast<int>(overfillForLevel(m_vehicle, m_cmbCapacity->text().trimmed()))));
    });
}

// Times the stored stops from the chosen end and fills in the other end. With "Start Time" and
// 7:05:00 AM, 25500 seconds are passed on and the result goes into the end box. The header itself
// is not saved here.
void RunEditorWindow::CalcTimes_Click() {
    trap(m_ctx, procedure("CalcTimes_Click"), [&] {
        if (m_isNew) {
            return;  // nothing of an unsaved run is on record to time
        }
        const bool start = m_timeToUse->currentText().trimmed() == StartTimeText;
        ui::TimeEdit* from = start ? m_startTime : m_endTime;
        const auto time = from->time();
        // An unreadable time is shown in the same way as a failed header check, and nothing is
        // calculated.
        if (!time) {
            const QString name = start ? QStringLiteral("Start") : QStringLiteral("End");
            showProblem(
                {8, from->objectName(), QStringLiteral("Invalid %1 Time").arg(name),
                 QStringLiteral("Oops, you have entered an Invalid %1 Time.  Please reenter the time, making "
                                "sure to include the ':' to seperate the hour from minutes (hh:mm:ss AM "
                                "format).")
                     .arg(name)});
            return;
        }
        const auto result = calcRunTimes(*m_ctx.zivavid, runId(), start ? TimeMode::Start : TimeMode::End,
                                         secondsOfDay(*time));
        // Without a result both boxes keep their times; the lists below are refreshed in either
        // case.
        if (result) {
            (start ? m_endTime : m_startTime)
                ->setTime(timeOfDay(result->otherEnd(start ? TimeMode::Start : TimeMode::End)));
        }
        // The stop list is reread because the times are worked out on the stored stops. The
        // warnings come last, after the bell check has run.
        Build_StopList();
        showChecks();
        Build_WarnList();
    });
}

// A drop-off run is checked for times too early for the bell, a pick-up run for times too late. An
// empty answer means there is nothing to report, and no message appears.
void RunEditorWindow::showChecks() {
    const QString result = m_dropOff->isChecked() ? Check_Run_EarlyBellTime() : Check_Run_LateBellTime();
    if (!result.trimmed().isEmpty()) {
        const CheckMessage m = bellMessage(m_dropOff->isChecked());
        sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    }
}

// Without a valid bell time there is nothing to compare with, so the check is skipped and the
// answer stays empty, which showChecks reads as no finding. The true passed on selects the early
// check for drop-off runs.
QString RunEditorWindow::Check_Run_EarlyBellTime() {
    QString result;
    trap(m_ctx, procedure("Check_Run_EarlyBellTime"), [&] {
        if (const auto bell = m_bellTime->time()) {
            result = checkRunBellTimes(*m_ctx.zivavid, runId(), true, secondsOfDay(*bell),
                                       noNull(m_bellTime->text()), nowStamp());
        }
    });
    return result;
}

// The counterpart for pick-up runs: the same call with false, so a change to one of the two
// usually belongs in the other as well.
QString RunEditorWindow::Check_Run_LateBellTime() {
    QString result;
    trap(m_ctx, procedure("Check_Run_LateBellTime"), [&] {
        if (const auto bell = m_bellTime->time()) {
            result = checkRunBellTimes(*m_ctx.zivavid, runId(), false, secondsOfDay(*bell),
                                       noNull(m_bellTime->text()), nowStamp());
        }
    });
    return result;
}

// Takes effect in the database as soon as the user confirms, without waiting for OK. An answer
// other than Yes changes nothing; afterwards the four lists are reread, since they all hang on the
// stops.
void RunEditorWindow::Remove_Click() {
    trap(m_ctx, procedure("Remove_Click"), [&] {
        if (!canAct()) {
            return;  // an unsaved id may name another run
        }
        if (sys::showMessage(QStringLiteral("Are you sure you want to remove all the stops from this run?"),
                             QStringLiteral("Please Confirm Removal of All Stops to this Run"),
                             sys::Buttons::YesNo, sys::Icon::Question) != sys::Answer::Yes) {
            return;
        }
        removeAllStops(*m_ctx.zivavid, runId(), m_ctx.userId, nowStamp());
        rebuildLists();
    });
}

// Does more than fill the list: it also sets the totals, the "not found on map" mark and the
// permission for the map. Whatever changes the stored stops therefore has to call it, or the map
// button would follow old data.
void RunEditorWindow::Build_StopList() {
    trap(m_ctx, procedure("Build_StopList"), [&] {
        // A new run gets an empty list without a query, since its typed id may match a run that is
        // already stored.
        const auto stops = m_isNew ? std::vector<RunStopLine>{} : readRunStops(*m_ctx.zivavid, runId());
        m_stopList->clear();
        // Other code addresses these columns by position: StopList_ClickItem reads 0, 4, 15 and
        // 16, and the colouring below counts 17. The rows built further down must keep the same
        // order too.
        m_stopList->setColumns({{"Stop ID", 2000},
                                {"Location", 3000},
                                {"Time At Stop", 1300},
                                {"Passengers", 1250},
                                {"Trip Type", 2000},
                                {"Stop Type"},
                                {"School", 2000},
                                {"Description", 2440},
                                {"Time to Stop"},
                                {"Distance to Stop"},
                                {"Load Time"},
                                {"Cum. Time"},
                                {"Cum. Distance"},
                                {"Run ID"},
                                {"Sequence"},
                                {"Int. ID"},
                                {"Int. Stop Ridekind ID"}});
        ui::ListRows rows;
        rows.reserve(stops.size());
        for (const RunStopLine& s : stops) {
            rows.push_back({s.stopId, noNull(s.address), listTime(s.timeAtStop),
                            s.numStudents ? QString::number(*s.numStudents) : QStringLiteral(" "),
                            noNull(s.ridekind), noNull(s.stopType), noNull(s.school), noNull(s.description),
                            number(s.timeToStop), number(s.distToStop), number(s.loadTime), number(s.cumTime),
                            number(s.cumMiles), noNull(s.run), QString::number(s.runSeq),
                            QString::number(s.intStopId), QString::number(s.id)});
        }
        m_stopList->setRows(std::move(rows));
        const QColor red = ui::colourFromValue(255);
        // Row r of the list is stops[r], because the rows were added in that order and have just
        // been set. All 17 cells of a stop that is off the map are coloured, so it stands out
        // wherever the list is scrolled.
        for (int r = 0; r < static_cast<int>(stops.size()); ++r) {
            if (stops[static_cast<size_t>(r)].offMap) {
                for (int c = 0; c < 17; ++c) {
                    m_stopList->setCellBackground(r, c, red);
                }
            }
        }
        const RunStopTotals totals = totalsOf(stops);
        m_stopNotFound->setVisible(totals.anyOffMap);
        // One stop off the map is enough to close the way to it: with 12 stops of which 1 is
        // missing, the button stays off until that stop is placed and the list is rebuilt.
        m_mapAllowed = !m_isNew && !totals.anyOffMap && HasRight(m_ctx, QStringLiteral("RTG220"), false);
        m_mapIt->setEnabled(m_mapAllowed);
        m_totalStops->setText(QString::number(totals.stops));
        m_totalPass->setText(QString::number(totals.passengers));
        m_totalRideTime->setText(number(totals.rideTime));
        m_totalDistance->setText(number(totals.distance));
    });
}

// Refills the warnings and lets the page's caption show whether there are any, so the user sees it
// without opening the page.
void RunEditorWindow::Build_WarnList() {
    trap(m_ctx, procedure("Build_WarnList"), [&] {
        const auto warnings = readRunWarnings(*m_ctx.zivavid, runId());
        m_warningList->clear();
        m_warningList->setColumns({{"Warning Date & Time", 2000}, {"Type", 1100}, {"Warning", 4900}});
        ui::ListRows rows;
        for (const RunWarningLine& w : warnings) {
            rows.push_back({stampText(w.dateTime), noNull(w.type), noNull(w.text)});
        }
        m_warningList->setRows(std::move(rows));
        // 3 is the position of the Warnings page, counted from 0 in the order buildLayout adds
        // them: General, Stops, Route/Counts, Warnings. A page inserted before it would shift this
        // number.
        m_tabs->setCaption(
            3, warnings.empty() ? QStringLiteral("No Warnings") : QStringLiteral(" * Warnings *"));
    });
}

// The chosen appearance decides both the reading and the shape of the list. Detailed directions
// have one column, the briefer ones add the distance, so columns and rows have to be built from
// the same value.
void RunEditorWindow::Build_DirList() {
    trap(m_ctx, procedure("Build_DirList"), [&] {
        const DirectionAppearance appearance = directionAppearance(m_cmbDirType->currentText());
        const auto lines = readDirections(*m_ctx.zivavid, runId(), appearance, !m_options.routeBuild);
        m_dirList->clear();
        if (appearance == DirectionAppearance::Detailed) {
            m_dirList->setColumns({{"Direction", 8000}});
        } else {
            m_dirList->setColumns({{"Direction", 6000}, {"Distance", 2000}});
        }
        ui::ListRows rows;
        for (const DirectionLine& l : lines) {
            rows.push_back(appearance == DirectionAppearance::Detailed
                               ? QStringList{l.direction}
                               : QStringList{l.direction, l.distance});
        }
        m_dirList->setRows(std::move(rows));
    });
}

// Fills the special needs statistics on the Route/Counts page, with one row and its count for each
// need read for the run.
void RunEditorWindow::Build_CareflagList() {
    trap(m_ctx, procedure("Build_CareflagList"), [&] {
        const auto needs = readRunNeeds(*m_ctx.zivavid, runId());
        m_spNeedsList->clear();
        m_spNeedsList->setColumns({{"Special Need", 2000}, {"Description", 2000}, {"Count", 2000}});
        ui::ListRows rows;
        for (const NeedLine& n : needs) {
            rows.push_back({n.code, n.description, QString::number(n.count)});
        }
        m_spNeedsList->setRows(std::move(rows));
    });
}

void RunEditorWindow::rebuildLists() {
    Build_StopList();
    Build_WarnList();
    Build_DirList();
    Build_CareflagList();
}

// Remembers the clicked stop by value, so the selection outlives a rebuild of the list. Column 16
// holds the id of the stop's trip type row and 15 the id of the stop itself; swapping them would
// make later edits address the wrong record.
void RunEditorWindow::StopList_ClickItem(int row) {
    // Guards the cell reads below against a row that is not in the list, such as -1 for no row.
    if (row < 0 || row >= m_stopList->rowCount()) {
        return;
    }
    m_selectedStop = RunStopRow{m_stopList->cell(row, 16).toLongLong(), m_stopList->cell(row, 15).toInt(),
                                m_stopList->cell(row, 0), m_stopList->cell(row, 4)};
    m_stopEdit->setEnabled(HasRight(m_ctx, QStringLiteral("RTG220"), false));
}

void RunEditorWindow::StopEdit_Click() {
    trap(m_ctx, procedure("StopEdit_Click"), [&] {
        // The right is tested again here, so the handler does not depend on the button's state
        // alone.
        if (!m_selectedStop || !HasRight(m_ctx, QStringLiteral("RTG220"), false)) {
            return;
        }
        // The editor is passed twice: first as the role through which the window asks for saving
        // and retiming, and last as the parent widget.
        runStopTripType(
            m_ctx, this,
            {m_selectedStop->id, m_selectedStop->intStopId, m_selectedStop->stopId, m_selectedStop->rideKind},
            {.showAllowRecalc = !m_options.routeBuild, .recalcButton = !m_options.routeBuild}, this);
    });
}

void RunEditorWindow::GetStops_Click() {
    trap(m_ctx, procedure("GetStops_Click"), [&] {
        if (!HasRight(m_ctx, QStringLiteral("RTG220"), false)) {
            return;
        }
        const StopSearchOutcome found = runStopSearch(m_ctx, {StopSearchMode::Run}, this);
        // A search that yields nothing leaves the previous one in place. The stored search is what
        // MapIt_Click later hands to the map with the run.
        if (found.lastStopSearch) {
            m_state.lastStopSearch = found.lastStopSearch;
        }
    });
}

void RunEditorWindow::AddStops_Click() {
    if (!canAct()) {
        return;
    }
    // One stops window at a time: a second click brings the open one to the front, so two windows
    // do not work on the same run's stops.
    if (m_stopsWindow) {
        m_stopsWindow->raise();
        return;
    }
    m_stopsWindow = openWorkWithStops(m_ctx, *this, {.moveToEnds = !m_options.routeBuild}, this);
}

void RunEditorWindow::Merge_Click() {
    trap(m_ctx, procedure("Merge_Click"), [&] {
        if (!canAct()) {
            return;  // an unsaved id may name another run
        }
        // The window is modal and lives on the stack, so the editor cannot be changed or closed by
        // the user until the merge window is left.
        MergeRunWindow window(m_ctx, runId(), this);
        window.exec();
    });
}

// Opens the log for any user, and for a new run as well, since it needs no run id from this
// editor.
void RunEditorWindow::Log_Click() {
    trap(m_ctx, procedure("Log_Click"), [&] {
        RunLogInquiryWindow window(m_ctx, this);
        window.exec();
    });
}

void RunEditorWindow::closeStopsWindow() {
    closeWorkWithStops(m_stopsWindow);
}

void RunEditorWindow::Exit_Run_Click() {
    close();
}

// The stops window goes first because it works through a reference to this editor, which is
// deleted once the close is accepted. The signal is sent while the id can still be read from its
// box.
void RunEditorWindow::closeEvent(QCloseEvent* event) {
    closeStopsWindow();
    Q_EMIT closed(m_runIdBox->text());
    event->accept();
}

void RunEditorWindow::changeEvent(QEvent* event) {
    // Coming back to the window switches Edit Stop off until a stop is clicked again. Only the
    // button is reset; the remembered stop stays in m_selectedStop.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_stopEdit->setEnabled(false);  // Form_Activate: a click on a stop enables it again
    }
    QWidget::changeEvent(event);
}

// ---- RunEditorRole ----

QString RunEditorWindow::runId() const {
    return m_runIdBox->text().trimmed();
}

QString RunEditorWindow::runDescription() const {
    return m_runDesc->text();
}

bool RunEditorWindow::mapEnabled() const {
    return m_mapAllowed;
}

// More than a getter: it looks up the route's vehicle again, so a vehicle changed since the run
// was opened counts, and it updates the type in effect, m_vehicle and the description box on the
// way.
RunHandOffValues RunEditorWindow::handOffValues() {
    // The vehicle values are reloaded for the type in effect: the route vehicle's, else the run's own.
    QString type = m_cmbFleetkind->text().trimmed();
    if (m_intRouteId != 0) {
        const lookups::RouteInfo route = lookups::GetRouteInfo(m_ctx, m_intRouteId);
        if (route.found() && !route.vehicle.trimmed().isEmpty()) {
            const QString routeType = lookups::GetVehicle_Fleetkind(m_ctx, route.vehicle);
            if (routeType != NotFound && !routeType.trimmed().isEmpty()) {
                type = routeType.trimmed();
            }
        }
    }
    m_effectiveFleetkind = type;
    // This has to come before the capacity is worked out below, which reads the seats that this
    // call loads.
    setFleetkindVar(type);
    RunHandOffValues v;
    v.runId = runId();
    v.vehicleType = type;
    v.capacity = runCapacity(m_vehicle, m_cmbCapacity->text().trimmed(),
                             overfillValue(m_overFill->text()).value_or(0));
    v.closedStreetFile = noNull(m_closedStreet->text());
    v.startTime = m_timeToUse->currentText().trimmed() == StartTimeText;
    const auto t = (v.startTime ? m_startTime : m_endTime)->time();
    // A box without a valid time is sent as 0, midnight, while a missing bell time is left empty.
    // A start of 7:30 AM gives 27000.
    v.calcTime = t ? secondsOfDay(*t) : 0;
    if (const auto bell = m_bellTime->time()) {
        v.bellTime = secondsOfDay(*bell);
    }
    v.pickup = m_pickup->isChecked();
    return v;
}

bool RunEditorWindow::markForTracingAndSave() {
    // The mark is set before the save so that the record written carries it. If the save is
    // refused, the mark and its label stay, and the next successful save stores them.
    m_regenerate = true;
    m_mapitText->show();
    return OK_Click();
}

void RunEditorWindow::stopRowSaved(int intStopId) {
    Q_UNUSED(intStopId);
    trap(m_ctx, procedure("Load_lstSTOP_RIDEKIND"), [&] { Build_StopList(); });
}

// Times the run in two passes. The first works from the given stop and yields the run's start,
// which is saved; the second runs forward from that start and yields the end, which is saved as
// well. The boxes are set before each save because the save reads them.
bool RunEditorWindow::retimeFromStop(long long anchorId, int time) {
    // An unsaved run has no stored stops to time, so the caller gets the same answer as for a
    // refused save.
    if (m_isNew) {
        return false;
    }
    const auto mid = calcRunTimes(*m_ctx.zivavid, runId(), TimeMode::Mid, time, anchorId);
    if (!mid) {
        return true;  // the stop is not on the run: nothing to time
    }
    m_startTime->setTime(timeOfDay(mid->startTime));
    if (!OK_Click()) {
        return false;
    }
    // The second pass starts from the start time, so the drop-down is set to match and the choice
    // is stored with the run. Setting it from code does not trigger its handler, hence the direct
    // call.
    m_timeToUse->setCurrentText(StartTimeText);
    TimeToUse_Click();
    if (const auto forward = calcRunTimes(*m_ctx.zivavid, runId(), TimeMode::Start, mid->startTime)) {
        m_endTime->setTime(timeOfDay(forward->endTime));
    }
    if (!OK_Click()) {
        return false;
    }
    // The same order as in CalcTimes_Click: stops, bell check, then warnings, so that the warning
    // list is read after the check.
    Build_StopList();
    showChecks();
    Build_WarnList();
    return true;
}

std::optional<RunStopRow> RunEditorWindow::selectedStopRow() const {
    return m_selectedStop;
}

void RunEditorWindow::setWaitingForMap(bool waiting) {
    // Disabling the window also disables the controls inside it. Qt does not pass this on to
    // separate windows, so the wait window with its Cancel button stays usable.
    setEnabled(!waiting);
}

void RunEditorWindow::giveBackAfterTrace() {
    // The editor is enabled before anything else, so it is usable again whatever the result file
    // says.
    setEnabled(true);
    // Legmill has no window of its own: when it could not save the trace, the editor says so. The run
    // stays as it was, marked to be traced.
    if (readRunDone(m_ctx.paths.progPath).kind == RunDone::Kind::NotSaved) {
        m_status->setStyleSheet(QStringLiteral("background-color: #ff6060; color: black;"));
        m_status->showText(QStringLiteral("Run Not Saved."));
        return;
    }
    // After a Cancel or a failed hand-off there is nothing to tell, so an older status text is
    // taken away.
    m_status->hideNow();
}

// Brings a finished trace into the editor and saves it. The order matters: the lists are reread
// first, then the times are calculated from the stored stops, and the save comes last so that the
// header includes both.
void RunEditorWindow::takeOverTracedRun() {
    const QString& prog = m_ctx.paths.progPath;
    const auto logStep = [&](const QString& step) { MapResultWaiter::logTakeOver(prog, step); };
    logStep(QStringLiteral("about to do Command1_Click "));
    rebuildLists();
    logStep(QStringLiteral("performed Command1_Click and about to see if Build_StopList should be run.  "
                           "TotSavedRuns: ") +
            QString::number(readRunDone(prog).stopsSaved));
    m_status->setStyleSheet(QStringLiteral("background-color: #00ff00; color: black;"));
    m_status->showText(QStringLiteral("Information Received from Mapping Software."));
    // Enabled before the calculation and the save, because either can refuse an entry and then has
    // to put the focus into a field, which a disabled window does not allow.
    setEnabled(true);
    // Legmill wrote RunDone.txt after its save had committed, so one rebuild of each list shows the saved
    // run.
    Build_StopList();
    logStep(QStringLiteral("after Build_StopList"));
    Build_WarnList();
    logStep(QStringLiteral("after Build_WarnList"));
    Build_DirList();
    logStep(QStringLiteral("after Build_DirList"));
    Build_CareflagList();
    logStep(QStringLiteral("after Build_CareflagList"));
    // Works out the other end of the run from the new stops and shows the bell message if needed;
    // the save below then stores the resulting time.
    CalcTimes_Click();
    // Both flags are set before OK_Click because readHeader copies them into the record: the run
    // is stored as no longer marked, and as one whose trace has been taken in.
    m_regenerate = false;
    m_traceTakenIn = true;
    m_mapitText->hide();
    // Listeners hear of the traced run once it is stored; after a refused save the signal is not
    // sent.
    if (OK_Click()) {
        Q_EMIT tracedRunSaved(runId());
    }
}

}  // namespace zv::runs
