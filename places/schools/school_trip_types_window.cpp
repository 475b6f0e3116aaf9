/*
 * Runs a modal dialog that assigns trip types to one grade group of one school. Selecting a row in
 * either list remembers its code, and the button handlers pass that code with the fixed school and
 * grade group to the store functions, which write to the database at once. After a change the
 * right-hand list is read again from the database, so it shows stored rows rather than a local
 * copy. The left-hand list is filled once, when the dialog opens.
 */
#include "places/schools/school_trip_types_window.h"

#include <QPushButton>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "places/schools/school_store.h"
#include "places/schools/two_list_layout.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"

namespace zv::places {

namespace {
const QString Module = QStringLiteral("frmSchoolAgetier_Ridekind");
// False becomes one space, not an empty string, so code that tests such a cell for emptiness has
// to trim it first.
QString yesOrBlank(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral(" ");
}
}  // namespace

// The signals are connected before the lists are filled, so a selection change during filling
// already reaches the remembered codes.
SchoolTripTypesWindow::SchoolTripTypesWindow(AppContext& ctx, QString school, const QString& schoolName,
                                             QString agetier, const QString& agetierDescription,
                                             QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_school(std::move(school)), m_agetier(std::move(agetier)) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Add / Remove Trip Types to School's Grade Group"));
    setWindowModality(Qt::ApplicationModal);
    // Qt deletes the dialog when it closes, so it must be created with new, and its opener must
    // not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    TwoListLayout layout(this, QStringLiteral("Trip Types Assigned To School's Grade Group"));
    layout.header(QStringLiteral("txtSchool"), m_school, QStringLiteral("txtSchoolName"), schoolName);
    layout.header(QStringLiteral("txtAgetier"), m_agetier, QStringLiteral("txtAgetierDesc"),
                  agetierDescription);
    const TwoLists parts = layout.lists(QStringLiteral("lstRIDEKIND"), QStringLiteral("Existing Trip Types:"),
                                        QStringLiteral("SELlstRIDEKIND"),
                                        QStringLiteral("Ridekinds Assigned to School and Grade Group:"));
    lstRIDEKIND = parts.left;
    SELlstRIDEKIND = parts.right;
    // Sorting is off so that the assigned rows stay in the store's order: regular defaults first,
    // then by trip type.
    for (ui::MultiColumnList* list : {lstRIDEKIND, SELlstRIDEKIND}) {
        list->setSortable(false);
    }
    QPushButton* toggle = parts.belowRight->add(QStringLiteral("Toggle"), QStringLiteral("Switch Defaults"));
    parts.belowRight->addStretch();
    QPushButton* exit = parts.belowRight->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
    // switch flags or close the window.
    toggle->setAutoDefault(false);
    exit->setAutoDefault(false);

    connect(parts.add, &QPushButton::clicked, this, &SchoolTripTypesWindow::Add_Click);
    connect(parts.addAll, &QPushButton::clicked, this, &SchoolTripTypesWindow::AddAll_Click);
    connect(parts.remove, &QPushButton::clicked, this, &SchoolTripTypesWindow::Remove_Click);
    connect(parts.removeAll, &QPushButton::clicked, this, &SchoolTripTypesWindow::RemoveAll_Click);
    connect(toggle, &QPushButton::clicked, this, &SchoolTripTypesWindow::Toggle_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // The handler overwrites the code on each selection change, so losing the selection empties
    // it, and Add_Click then asks for a trip type.
    connect(lstRIDEKIND, &ui::MultiColumnList::selectedRowsChanged, this,
            [this] { m_selRidekind = rememberedCode(*lstRIDEKIND); });
    connect(SELlstRIDEKIND, &ui::MultiColumnList::selectedRowsChanged, this,
            [this] { m_selAssigned = rememberedCode(*SELlstRIDEKIND); });

    trap(m_ctx, trapName("Form_Load"), [&] {
        lookups::Load_lstRidekind(m_ctx, *this);
        Build_SelRidekind_List();
    });
    // Integer division drops the remainder: 13400 / 15 gives 893 and 5800 / 15 gives 386, the
    // width and height in pixels.
    resize(13400 / 15, 5800 / 15);
}

// Builds the name under which trap runs a handler, for example "Add_Click of Module:
// frmSchoolAgetier_Ridekind." The procedure name is read as Latin-1.
QString SchoolTripTypesWindow::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

void SchoolTripTypesWindow::Build_SelRidekind_List() {
    trap(m_ctx, trapName("Build_SelRidekind_List"), [&] {
        // A rebuild leaves no row selected but keeps the code last clicked.
        const QString kept = m_selAssigned;
        // The rows are collected before the list is cleared, so a query that throws leaves the old
        // rows on show.
        ui::ListRows rows;
        for (const SchoolTripType& t :
             schoolTripTypes(m_ctx.connection(Database::Zivavid), m_school, m_agetier)) {
            rows.push_back({t.ridekind, yesOrBlank(t.isDefault), yesOrBlank(t.specNeeds)});
        }
        SELlstRIDEKIND->clear();
        SELlstRIDEKIND->setColumns({{QStringLiteral("Trip Type"), 3000},
                                    {QStringLiteral("Default"), 800},
                                    {QStringLiteral("Special"), 800}});
        SELlstRIDEKIND->setRows(std::move(rows));
        SELlstRIDEKIND->clearSelection();
        // Emptying the list can fire the selection handler, which would blank the code, so it is
        // put back last. This lets Toggle_Click run twice in a row on one trip type: after the
        // first switch no row is selected, but the code is still there for the second.
        m_selAssigned = kept;
    });
}

void SchoolTripTypesWindow::showGone(const SchoolProblem& gone) {
    sys::showMessage(gone.text, gone.title, sys::Buttons::Ok, sys::Icon::Information);
}

void SchoolTripTypesWindow::Add_Click() {
    trap(m_ctx, trapName("Add_Click"), [&] {
        if (m_selRidekind.trimmed().isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Trip Type to add."),
                             QStringLiteral("No Trip Type Selected - Can't Add"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            return;
        }
        // The list is rebuilt only when a row was really added. A trip type that is already
        // assigned changes nothing and gives no message; the two "gone" results explain themselves
        // in a message box.
        switch (addSchoolTripType(m_ctx.connection(Database::Zivavid), m_school, m_agetier, m_selRidekind)) {
            case SchoolAdd::Added:
                Build_SelRidekind_List();
                break;
            case SchoolAdd::AlreadyThere:
                break;
            case SchoolAdd::GradeGroupGone:
                showGone(gradeGroupOffSchool());
                break;
            case SchoolAdd::TripTypeGone:
                showGone(tripTypeGone());
                break;
        }
    });
}

void SchoolTripTypesWindow::AddAll_Click() {
    trap(m_ctx, trapName("AddAll_Click"), [&] {
        // The test asks whether the optional holds a value, not whether the number is above zero.
        // If all trip types were assigned already, the result holds 0 and the list is still
        // rebuilt; only an empty result means the grade group has left the school.
        if (!addAllSchoolTripTypes(m_ctx.connection(Database::Zivavid), m_school, m_agetier)) {
            showGone(gradeGroupOffSchool());
            return;
        }
        Build_SelRidekind_List();
    });
}

void SchoolTripTypesWindow::Remove_Click() {
    trap(m_ctx, trapName("Remove_Click"), [&] {
        // Tests the selected rows, not m_selAssigned, because that code outlives a rebuild. After
        // one removal a second click finds no selected row and stops here, instead of deleting
        // again with the old code.
        if (SELlstRIDEKIND->selectedCount() == 0) {
            sys::showMessage(
                QStringLiteral("A Trip Type is not selected, please select a Trip Type before attempting "
                               "to remove it"),
                QStringLiteral("Select Trip Type"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        removeSchoolTripType(m_ctx.connection(Database::Zivavid), m_school, m_agetier, m_selAssigned);
        Build_SelRidekind_List();
    });
}

void SchoolTripTypesWindow::RemoveAll_Click() {
    trap(m_ctx, trapName("RemoveAll_Click"), [&] {
        // Any answer but Yes leaves the rows as they are.
        if (sys::showMessage(QStringLiteral("This action will remove everything.  Are you sure?"),
                             QStringLiteral("Remove Everything?"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        removeAllSchoolTripTypes(m_ctx.connection(Database::Zivavid), m_school, m_agetier);
        Build_SelRidekind_List();
    });
}

void SchoolTripTypesWindow::Toggle_Click() {
    trap(m_ctx, trapName("Toggle_Click"), [&] {
        // Unlike Remove_Click, this accepts a remembered code without a selected row, which is the
        // usual state after a rebuild.
        if (m_selAssigned.trimmed().isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Trip Type to Switch."),
                             QStringLiteral("No Trip Type Selected - Can't Switch Defaults"),
                             sys::Buttons::Ok, sys::Icon::Warning);
            return;
        }
        // The remembered code may name a row that was removed since. The store then returns false,
        // and the list is left alone.
        if (switchSchoolTripTypeDefaults(m_ctx.connection(Database::Zivavid), m_school, m_agetier,
                                         m_selAssigned)) {
            Build_SelRidekind_List();
        }
    });
}

}  // namespace zv::places
