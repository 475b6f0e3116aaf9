/*
 * Edits which grade groups belong to one school, using a list of groups to pick from and a list of
 * those assigned. The constructor builds the window, connects its signals and loads both lists;
 * after that, selection signals keep the last clicked codes in m_selAgetier and m_selAssigned,
 * which the add and remove handlers pass to the store. After a change the assigned list is read
 * again from the database rather than patched in place. Removal is refused while trip types depend
 * on a group, and those are edited in a further window opened from the assigned list.
 */
#include "places/schools/school_grade_groups_window.h"

#include <QPushButton>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "places/schools/school_store.h"
#include "places/schools/school_trip_types_window.h"
#include "places/schools/two_list_layout.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"

namespace zv::places {

namespace {
const QString Module = QStringLiteral("frmSchool_Agetier");
}

SchoolGradeGroupsWindow::SchoolGradeGroupsWindow(AppContext& ctx, QString school, const QString& schoolName,
                                                 QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_school(std::move(school)) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Add / Remove Grade Groups on a School"));
    setWindowModality(Qt::ApplicationModal);
    // Closing deletes the window, so it has to be created with new, and its opener must not use
    // the pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    TwoListLayout layout(this, QStringLiteral("Grade Groups Assigned To School"));
    // Reads m_school because `school` was moved from in the initialiser list and no longer holds a
    // dependable value.
    layout.header(QStringLiteral("txtSchool"), m_school, QStringLiteral("txtSchoolName"), schoolName);
    const TwoLists parts =
        layout.lists(QStringLiteral("cmbAGETIER"), QStringLiteral("Existing Grade Groups:"),
                     QStringLiteral("SelAgetierList"), QStringLiteral("Grade Groups Assigned to School:"));
    cmbAGETIER = parts.left;
    SelAgetierList = parts.right;
    for (ui::MultiColumnList* list : {cmbAGETIER, SelAgetierList}) {
        list->setSortable(false);
    }
    QPushButton* ridekinds =
        parts.belowRight->add(QStringLiteral("cmdRidekinds"), QStringLiteral("Set Trip Types"));
    parts.belowRight->addStretch();
    QPushButton* exit = parts.belowRight->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    // A push button in a dialog is auto-default, so Enter could press it. Turning that off for
    // these two keeps a stray Enter from closing the window or opening the trip types.
    exit->setAutoDefault(false);
    ridekinds->setAutoDefault(false);

    connect(parts.add, &QPushButton::clicked, this, &SchoolGradeGroupsWindow::Add_Click);
    connect(parts.addAll, &QPushButton::clicked, this, &SchoolGradeGroupsWindow::AddAll_Click);
    connect(parts.remove, &QPushButton::clicked, this, &SchoolGradeGroupsWindow::Remove_Click);
    connect(parts.removeAll, &QPushButton::clicked, this, &SchoolGradeGroupsWindow::RemoveAll_Click);
    connect(ridekinds, &QPushButton::clicked, this, &SchoolGradeGroupsWindow::cmdRidekinds_Click);
    connect(SelAgetierList, &ui::MultiColumnList::rowDoubleClicked, this,
            &SchoolGradeGroupsWindow::cmdRidekinds_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(cmbAGETIER, &ui::MultiColumnList::selectedRowsChanged, this,
            [this] { m_selAgetier = rememberedCode(*cmbAGETIER); });
    connect(SelAgetierList, &ui::MultiColumnList::selectedRowsChanged, this,
            [this] { m_selAssigned = rememberedCode(*SelAgetierList); });

    // The selection signals are already connected, so filling the lists may set the remembered
    // codes. Both are cleared after the loading, not before it, so that the window starts with
    // nothing remembered and Add_Click first asks for a choice.
    trap(m_ctx, trapName("Form_Load"), [&] {
        lookups::Load_cmbAGETIER(m_ctx, *this);
        Build_SelAgetier_List();
        m_selAgetier.clear();
        m_selAssigned.clear();
    });
    // Works out to 760 by 360 pixels.
    resize(11400 / 15, 5400 / 15);
}

// Names the procedure for the error handler: "Add_Click" gives "Add_Click of Module:
// frmSchool_Agetier."
QString SchoolGradeGroupsWindow::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

// Replaces the whole right-hand list with what the store holds now, so changes by other users show
// up too. The handlers call it after their write.
void SchoolGradeGroupsWindow::Build_SelAgetier_List() {
    trap(m_ctx, trapName("Build_SelAgetier_List"), [&] {
        // A rebuild leaves no row selected but keeps the code last clicked.
        const QString kept = m_selAssigned;
        ui::ListRows rows;
        for (const AssignedGradeGroup& g : schoolGradeGroups(m_ctx.connection(Database::Zivavid), m_school)) {
            // An empty description is shown as a single blank; cmdRidekinds_Click trims it away
            // again before passing it on.
            rows.push_back({g.agetier, g.description.isEmpty() ? QStringLiteral(" ") : g.description});
        }
        SelAgetierList->clear();
        SelAgetierList->setColumns(
            {{QStringLiteral("Grade Group"), 1500}, {QStringLiteral("Description"), 3000}});
        SelAgetierList->setRows(std::move(rows));
        SelAgetierList->clearSelection();
        // Has to come last: clearing and refilling the list can fire selectedRowsChanged, whose
        // handler overwrites m_selAssigned.
        m_selAssigned = kept;
    });
}

void SchoolGradeGroupsWindow::Add_Click() {
    trap(m_ctx, trapName("Add_Click"), [&] {
        // Tests the remembered code and not the selection. The left list is not rebuilt after an
        // add, so its code stays ready for the next click.
        if (m_selAgetier.trimmed().isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Grade Group to add."),
                             QStringLiteral("No Grade Group Selected - Can't Add"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            return;
        }
        switch (addSchoolGradeGroup(m_ctx.connection(Database::Zivavid), m_school, m_selAgetier)) {
            case SchoolAdd::Added:
                Build_SelAgetier_List();
                break;
            // Both results end without a message or a rebuild, so pressing Add twice for the same
            // group adds it once and the second press does nothing visible.
            case SchoolAdd::AlreadyThere:
            case SchoolAdd::TripTypeGone:
                break;
            // The left list is loaded only when the window opens, so a group deleted since then
            // can still be picked there. The store notices this, and the user is told instead of
            // seeing nothing happen.
            case SchoolAdd::GradeGroupGone: {
                const SchoolProblem gone = gradeGroupGone();
                sys::showMessage(gone.text, gone.title, sys::Buttons::Ok, sys::Icon::Information);
                break;
            }
        }
    });
}

// Ignores the selection in both lists and leaves the choice of groups to the store, then shows the
// result.
void SchoolGradeGroupsWindow::AddAll_Click() {
    trap(m_ctx, trapName("AddAll_Click"), [&] {
        addAllSchoolGradeGroups(m_ctx.connection(Database::Zivavid), m_school);
        Build_SelAgetier_List();
    });
}

void SchoolGradeGroupsWindow::Remove_Click() {
    trap(m_ctx, trapName("Remove_Click"), [&] {
        // Asks the list and not m_selAssigned, because that code survives a rebuild. Right after a
        // removal it still names the removed group while no row is selected, and a second press
        // must not act on it.
        if (SelAgetierList->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please Select a Grade Group to Remove and try again"),
                             QStringLiteral("Select Grade Group"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        db::Connection& routing = m_ctx.connection(Database::Zivavid);
        // Looks at this one group only and runs before the delete, so that its trip types are not
        // left without their grade group.
        if (gradeGroupHasTripTypes(routing, m_school, m_selAssigned)) {
            sys::showMessage(
                QStringLiteral("Sorry, this Grade Group has Trip Types defined.  Please delete the Trip "
                               "Types first, then you may remove this Grade Group."),
                QStringLiteral("Trip Types Exist"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        removeSchoolGradeGroup(routing, m_school, m_selAssigned);
        Build_SelAgetier_List();
    });
}

void SchoolGradeGroupsWindow::RemoveAll_Click() {
    trap(m_ctx, trapName("RemoveAll_Click"), [&] {
        db::Connection& routing = m_ctx.connection(Database::Zivavid);
        // One group with trip types blocks the whole action: if a school has three groups and one
        // of them has trip types, none is removed. The test comes before the question, so the user
        // is not asked to confirm something that will be refused.
        if (schoolHasTripTypes(routing, m_school)) {
            sys::showMessage(
                QStringLiteral("Sorry, at least one of these Grade Groups have Trip Types defined.  Please "
                               "delete the Trip Types first, then you may remove all of the Grade Groups "
                               "assigned to this school."),
                QStringLiteral("Trip Types Exist"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // Anything but an explicit Yes leaves the groups as they are.
        if (sys::showMessage(QStringLiteral("This action will remove everything.  Are you sure?"),
                             QStringLiteral("Remove Everything?"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        removeAllSchoolGradeGroups(routing, m_school);
        Build_SelAgetier_List();
    });
}

void SchoolGradeGroupsWindow::cmdRidekinds_Click() {
    trap(m_ctx, trapName("cmdRidekinds_Click"), [&] {
        const std::vector<int> selected = SelAgetierList->selectedRows();
        if (selected.empty()) {
            sys::showMessage(
                QStringLiteral("Please Select a Grade Group for which you would like to add or modifiy "
                               "Trip Types."),
                QStringLiteral("Select Grade Group"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // The check above guarantees at least one row, which front() needs. Only the first
        // selected row is used.
        const int row = selected.front();
        // The school name is read back from the header field, found by its object name. That name
        // must match the one given to layout.header, since findChild returns null when nothing
        // matches.
        auto* window = new SchoolTripTypesWindow(
            m_ctx, m_school, findChild<QLineEdit*>(QStringLiteral("txtSchoolName"))->text(),
            SelAgetierList->cell(row, 0).trimmed(), SelAgetierList->cell(row, 1).trimmed(), this);
        window->show();
    });
}

}  // namespace zv::places
