/*
 * Turns the criteria on two tabs into one query, fills a list with its rows, and lets the buttons
 * act on the selected row or on the whole query. A query that found schools is kept in m_keptSql,
 * and that copy drives the list refresh, the geocoding and the map, so these follow the last
 * successful search and not what the fields hold now. A selected school is passed on only as its
 * code, and edit and delete look it up in the database again before they act, because it may have
 * been renamed or deleted since the list was filled.
 */
#include "places/schools/school_search_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "places/schools/school_editor.h"
#include "places/schools/school_map.h"
#include "places/schools/school_rules.h"
#include "places/schools/school_store.h"
#include "platform/system/error.h"
#include "platform/ui/controls.h"
#include "students/map/geocode_window.h"
#include "students/map/window_frame.h"

namespace zv::places {

namespace {

// Serves both as the window's object name and as the module part of each trap name.
const QString Module = QStringLiteral("frmSchoolSearch");

// The order here must match the column order in fillList, and the code must stay first because
// selectedCode takes the row's text as the school code.
ui::ListColumns resultColumns() {
    return {{QStringLiteral("School")},   {QStringLiteral("School Name"), 2000},
            {QStringLiteral("Type")},     {QStringLiteral("Address"), 2300},
            {QStringLiteral("Location")}, {QStringLiteral("Phone")}};
}

}  // namespace

// build() has to come first: the control pointers are null until then, and the body below already
// uses schoolTab. The lookup loaders get the whole window, not a single control.
SchoolSearchWindow::SchoolSearchWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Search Schools"));
    build();
    trap(m_ctx, trapName("Form_Load"), [&] {
        schoolTab->showTab(0);
        lookups::Load_cmbAREAMARK(m_ctx, *this);
        lookups::Load_cmbCAMPUSKIND(m_ctx, *this);
        lookups::Load_cmbAGETIER(m_ctx, *this);
    });
}

SchoolSearchWindow::~SchoolSearchWindow() = default;

// For "Form_Load" this gives "Form_Load of Module: frmSchoolSearch."
QString SchoolSearchWindow::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

// Creates the controls, lays them out from top to bottom and connects the buttons. Buttons that
// are needed only for their click stay local; controls read later are kept in members. Qt's parent
// ownership frees them all with the window.
void SchoolSearchWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Schools"), this));

    schoolTab = new ui::Tabs(QStringLiteral("schoolTab"), this);
    QWidget* general = schoolTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
    {
        ui::FormBuilder form(general);
        txtSCHOOLNAME = form.text(QStringLiteral("txtSCHOOLNAME"), QStringLiteral("School Name:"), 50);
        cmbCAMPUSKIND = form.combo(QStringLiteral("cmbCAMPUSKIND"), QStringLiteral("School Type:"));
        cmbAREAMARK = form.combo(QStringLiteral("cmbAREAMARK"), QStringLiteral("Location:"));
        chkNoGeocode = form.field(
            QString(),
            new ui::CheckBox(QStringLiteral("chkNoGeocode"), QStringLiteral("Only Show Schools Not on Map")));
        chkGeocode = form.field(QString(), new ui::CheckBox(QStringLiteral("chkGeocode"),
                                                            QStringLiteral("Only Show Schools on Map")));
        // rowCount() is the index of the first unused row, so the stretch goes to an empty row
        // below the fields and keeps them together at the top.
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    }
    QWidget* grades = schoolTab->addPage(QStringLiteral("GradeGroups"), QStringLiteral("Grade Groups"));
    {
        ui::FormBuilder form(grades);
        cmbAgetier =
            form.field(QStringLiteral("Grade Group:"), new ui::MultiColumnList(QStringLiteral("cmbAgetier")));
        // Several grade groups may be chosen; the search then finds schools that have at least one
        // of them.
        cmbAgetier->setMultiSelect(true);
    }
    outer->addWidget(schoolTab);

    auto* top = new ui::ButtonRow(this);
    QPushButton* cmdNew = top->add(QStringLiteral("cmdNew"), QStringLiteral("New"));
    QPushButton* cmdEdit = top->add(QStringLiteral("cmdEdit"), QStringLiteral("Edit"));
    QPushButton* cmdDelete = top->add(QStringLiteral("cmdDelete"), QStringLiteral("Delete"));
    top->addStretch();
    lblNumSelected = new QLabel(this);
    lblNumSelected->setObjectName(QStringLiteral("lblNumSelected"));
    txtNumSelected = ui::lockedBox(QStringLiteral("txtNumSelected"));
    txtNumSelected->setMaximumWidth(80);
    top->layout()->addWidget(lblNumSelected);
    top->layout()->addWidget(txtNumSelected);
    outer->addWidget(top);

    lstSchool = new ui::MultiColumnList(QStringLiteral("lstSchool"), this);
    outer->addWidget(lstSchool, 1);

    auto* bottom = new ui::ButtonRow(this);
    QPushButton* cmdFind = bottom->add(QStringLiteral("cmdFind"), QStringLiteral("Find Now"));
    QPushButton* cmdReset = bottom->add(QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    QPushButton* cmdShow = bottom->add(QStringLiteral("cmdShowSchools"), QStringLiteral("Show Schools"));
    QPushButton* cmdGeocode = bottom->add(QStringLiteral("cmdGeocode"), QStringLiteral("Geocode"));
    bottom->addStretch();
    QPushButton* cmdExit = bottom->add(QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    outer->addWidget(bottom);
    ui::setDefaultButton(cmdFind);

    connect(cmdFind, &QPushButton::clicked, this, &SchoolSearchWindow::cmdFind_Click);
    connect(cmdReset, &QPushButton::clicked, this, &SchoolSearchWindow::cmdReset_Click);
    connect(cmdNew, &QPushButton::clicked, this, &SchoolSearchWindow::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &SchoolSearchWindow::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &SchoolSearchWindow::cmdDelete_Click);
    connect(cmdGeocode, &QPushButton::clicked, this, &SchoolSearchWindow::cmdGeocode_Click);
    connect(cmdShow, &QPushButton::clicked, this, &SchoolSearchWindow::cmdShowSchools_Click);
    connect(cmdExit, &QPushButton::clicked, this, &SchoolSearchWindow::cmdExit_Click);
    // A double click takes the same path as the Edit button, so it also acts on the selection and
    // not on a row passed with the signal.
    connect(lstSchool, &ui::MultiColumnList::rowDoubleClicked, this, &SchoolSearchWindow::cmdEdit_Click);
    resize(11200 / ui::TwipsPerPixel, 8000 / ui::TwipsPerPixel);
}

// Replaces the whole list. Each line holds six cells in the order of resultColumns(), so a column
// added to one must be added to the other at the same place. The selection is not carried over;
// Load_lstSchool does that itself.
void SchoolSearchWindow::fillList(const db::Rows& rows) {
    ui::ListRows cells;
    cells.reserve(rows.size());
    for (const db::Row& row : rows) {
        QStringList line;
        for (const char* column : {"SCHOOL", "SCHOOLNAME", "CAMPUSKIND", "ADDR1", "AREAMARK", "PHONE"}) {
            line << NoNullString(row.value(QString::fromLatin1(column)));
        }
        cells.push_back(std::move(line));
    }
    lstSchool->clear();
    lstSchool->setColumns(resultColumns());
    lstSchool->setRows(std::move(cells));
}

// Counts the rows in the list, so it must run after the list was filled or cleared. A search
// without a hit shows 0, while Reset leaves both the label and the box blank.
void SchoolSearchWindow::showCount() {
    lblNumSelected->setText(QStringLiteral("Number of Schools Selected:"));
    txtNumSelected->setText(QString::number(lstSchool->rowCount()));
}

// Builds a query from the fields and shows its rows. When nothing is found the list is emptied but
// m_keptSql keeps its earlier query, so Geocode and Show Schools go on working with the last
// search that had rows.
void SchoolSearchWindow::cmdFind_Click() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trap(m_ctx, trapName("cmdFind_Click"), [&] {
        SchoolCriteria criteria;
        criteria.name = txtSCHOOLNAME->text();
        criteria.campuskind = cmbCAMPUSKIND->text();
        criteria.areamark = cmbAREAMARK->text();
        criteria.notOnMap = chkNoGeocode->isTicked();
        criteria.onMap = chkGeocode->isTicked();
        for (const int row : cmbAgetier->selectedRows()) {
            criteria.agetiers << cmbAgetier->text(row).trimmed();
        }
        const db::Sql sql = schoolSearchSql(criteria);
        const db::Rows rows = m_ctx.connection(Database::Zivavid).rows(sql);
        if (rows.empty()) {
            lstSchool->clear();
        } else {
            fillList(rows);
            // Kept only after fillList, so a query that fails or finds nothing never replaces a
            // working one.
            m_keptSql = sql;
        }
        showCount();
    });
    // Qt stacks override cursors, so each set needs its own restore. It stands after trap and not
    // inside the body, where an early end of the body would skip it.
    QGuiApplication::restoreOverrideCursor();
}

// Does nothing until a search has found schools. Unlike cmdFind_Click it ignores the current
// fields, so criteria edited but not yet searched for don't change the list.
void SchoolSearchWindow::Load_lstSchool() {
    trap(m_ctx, trapName("Load_lstSchool"), [&] {
        if (!m_keptSql) {
            return;
        }
        // Read before fillList, which clears the list and the selection with it.
        const QString selected = selectedCode();
        fillList(m_ctx.connection(Database::Zivavid).rows(*m_keptSql));
        showCount();
        selectCode(selected);
    });
}

// Empties the fields, the list and the count, and loads the grade groups afresh. m_keptSql is left
// alone, so Geocode and Show Schools still act on the last successful search after a reset.
void SchoolSearchWindow::cmdReset_Click() {
    trap(m_ctx, trapName("cmdReset_Click"), [&] {
        txtSCHOOLNAME->clear();
        cmbCAMPUSKIND->clearText();
        cmbAREAMARK->clearText();
        chkNoGeocode->setChecked(false);
        chkGeocode->setChecked(false);
        cmbAgetier->clear();
        lookups::Load_cmbAGETIER(m_ctx, *this);
        lstSchool->clear();
        txtNumSelected->clear();
        lblNumSelected->clear();
        schoolTab->showTab(0);
    });
}

// Gives an empty string unless exactly one row is selected: with none or with two, Edit and Delete
// both ask the user to select a school.
QString SchoolSearchWindow::selectedCode() const {
    const std::vector<int> rows = lstSchool->selectedRows();
    return rows.size() == 1 ? lstSchool->text(rows.front()).trimmed() : QString();
}

// Makes the row both current and selected. An empty code, or one no longer listed, leaves no row
// selected and no current row, so a following Edit or Delete can't hit a neighbouring school.
void SchoolSearchWindow::selectCode(const QString& code) {
    lstSchool->clearSelection();
    const int row = code.isEmpty() ? -1 : lstSchool->findRow(code);
    if (row >= 0) {
        lstSchool->setCurrentRow(row);
        lstSchool->setSelected(row, true);
    } else {
        lstSchool->setCurrentIndex(QModelIndex());
    }
}

// Opens the editor for a new school when `code` is empty, else for the stored one. The record is
// read fresh from the database and not from the list; if it is gone, the list is refreshed first
// so that the message about the refresh is true.
void SchoolSearchWindow::openEditor(std::optional<QString> code) {
    std::optional<SchoolRecord> existing;
    if (code) {
        existing = loadSchool(m_ctx.connection(Database::Zivavid), *code);
        if (!existing) {
            Load_lstSchool();
            sys::showMessage(
                QStringLiteral("The school %1 is no longer there: it was deleted or given another code.  "
                               "The list has been refreshed.")
                    .arg(*code),
                QStringLiteral("Select a School"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
    }
    m_editor = new SchoolEditor(m_ctx, existing, this);
    // The editor is a child of this window and is deleted with it. The window flag makes it a
    // separate top-level window; without it Qt would draw it inside this one.
    m_editor->setWindowFlag(Qt::Window);
    connect(m_editor, &SchoolEditor::saved, this, [this](const QString& savedCode) {
        // A list emptied by Reset or by a search without a hit stays empty after a save, instead
        // of filling up from the older kept query.
        if (lstSchool->rowCount() > 0) {
            Load_lstSchool();
            // Load_lstSchool restores the selection by the code selected before, which a rename
            // has just replaced, so the saved code is selected afterwards. If the saved school
            // doesn't match the kept query, nothing is selected.
            selectCode(savedCode);
        }
    });
    m_editor->show();
}

void SchoolSearchWindow::cmdNew_Click() {
    trap(m_ctx, trapName("cmdNew_Click"), [&] { openEditor(std::nullopt); });
}

void SchoolSearchWindow::cmdEdit_Click() {
    trap(m_ctx, trapName("cmdEdit_Click"), [&] {
        const QString code = selectedCode();
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Please select a school from the list to edit."),
                             QStringLiteral("Select a School"));
            return;
        }
        openEditor(code);
    });
}

// Works from the cheapest refusal to the final step: a selection, a school that still exists, no
// students or stops, then the user's consent if grade groups would go too. Only deleteSchool
// changes data, and each return before it leaves the database as it was.
void SchoolSearchWindow::cmdDelete_Click() {
    trap(m_ctx, trapName("cmdDelete_Click"), [&] {
        const QString code = selectedCode();
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Please select a school from the list to delete."),
                             QStringLiteral("Select a School"));
            return;
        }
        db::Connection& routing = m_ctx.connection(Database::Zivavid);
        if (!loadSchool(routing, code)) {
            // The school is already gone, so refreshing the list is all that is left to do.
            Load_lstSchool();
            return;
        }
        if (const auto problem =
                checkSchoolDelete(code, studentsOfSchool(routing, code), stopsOfSchool(routing, code))) {
            sys::showMessage(problem->text, problem->title, sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (schoolHasGradeGroups(routing, code) &&
            sys::showMessage(
                QStringLiteral("This school has grade groups assigned, do you still want to delete it and "
                               "any grade groups or trip types that may be assigned?"),
                QStringLiteral("Grade Groups Exist"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        // Students or stops given to the school while the question was open keep it.
        if (const auto problem = deleteSchool(routing, code)) {
            sys::showMessage(problem->text, problem->title, sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        sys::showMessage(QStringLiteral("School has been deleted"), m_ctx.title);
        // Searches again with the current fields, not the kept query. If the deleted school was
        // the only hit, the list ends up empty with a count of 0.
        cmdFind_Click();
    });
}

// Returns true when the caller has to stop; the user has then already been told why. Callers
// dereference m_keptSql right after it, so this check must stay ahead of that.
bool SchoolSearchWindow::needsSearch() {
    if (m_keptSql) {
        return false;
    }
    sys::showMessage(
        QStringLiteral("Please find the schools first: Find Now lists them, and this button works on "
                       "the schools of the last search that found any."),
        QStringLiteral("Select a School"), sys::Buttons::Ok, sys::Icon::Information);
    return true;
}

// Hands the kept query, not the selected row, to the geocoding window, so it covers all the
// schools of the last successful search. The check comes before the wait cursor is set, so its
// early return owes no restore.
void SchoolSearchWindow::cmdGeocode_Click() {
    if (needsSearch()) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trap(m_ctx, trapName("cmdGeocode_Click"), [&] {
        const students::GeocodeOutcome outcome =
            students::runGeocodeWindow(m_ctx, *m_keptSql, students::GeocodeTheme::Schools, this);
        if (outcome.addressGeocoded()) {
            sys::showMessage(QStringLiteral("Schools were located on the map (geocoded)."),
                             QStringLiteral("School Located"));
        } else {
            sys::showMessage(
                QStringLiteral("An error occurred locating school on the map (geocoding).  Please verify "
                               "the school's address and/or the map."),
                QStringLiteral("Error Locating School"));
        }
    });
    QGuiApplication::restoreOverrideCursor();
}

// Unlike the other slots it has no trap of its own here; it passes the trap name on to
// showSchoolsOrEnd.
void SchoolSearchWindow::cmdShowSchools_Click() {
    if (needsSearch()) {
        return;
    }
    showSchoolsOrEnd(m_ctx, *this, *m_keptSql, trapName("cmdShowSchools_Click"));
}

// Goes through close() so that closeEvent runs, just as with the window's own close button.
void SchoolSearchWindow::cmdExit_Click() {
    close();
}

void SchoolSearchWindow::closeEvent(QCloseEvent* event) {
    dropSchoolsShown(*this);
    QWidget::closeEvent(event);
}

}  // namespace zv::places
