/*
 * Shows the active trip types beside those assigned to one grade group and moves them between the
 * two lists. Each button handler takes the code from the highlighted row, calls the store, which
 * commits at once, and then reads the assigned list again, so the screen follows the database and
 * not a copy kept here. Both lists are filled from the database with nothing highlighted, so a
 * handler that needs a code asks for a selection first. The handlers run inside trap under a
 * procedure name of their own.
 */
#include "setup/agetier/agetier_trip_types_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "setup/agetier/agetier_trip_types_store.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_tables.h"

namespace zv::setup {

namespace {

constexpr int TwipsPerPixel = 15;

// The object name is how a control is found again with findChild. The least width of 1575 twips
// comes to 105 pixels.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(1575 / TwipsPerPixel);
    return b;
}

}  // namespace

// The controls must exist before the boxes are filled, so build runs first. The code is set once
// here, because the window never changes its group; the description comes through reopen, which
// also runs at later openings.
AgetierTripTypesWindow::AgetierTripTypesWindow(AppContext& ctx, const QString& agetier,
                                               const QString& description, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_agetier(agetier.trimmed()) {
    setObjectName(QStringLiteral("frmAgetier_Ridekind"));
    setWindowTitle(QStringLiteral("Add / Remove Trip Types to Grade Groups"));
    // Closing destroys the window, so the next opening from the editor makes a new one. Nothing is
    // lost, as the buttons have already written their changes.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    findChild<QLineEdit*>(QStringLiteral("Agetier"))->setText(m_agetier);
    trap(m_ctx, procedure("Form_Load"), [&] { reopen(description); });
}

// For "Form_Load" this gives "Form_Load of Module: frmAgetier_Ridekind.", the text handed to trap.
QString AgetierTripTypesWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: frmAgetier_Ridekind.").arg(QLatin1String(name));
}

// Three columns: the lists stand in columns 0 and 2 and share the spare width, and the buttons
// keep their own width in column 1 between them.
void AgetierTripTypesWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Trip Types Assigned To Grade Group"), this);
    title->setObjectName(QStringLiteral("TitleBar"));
    ui::styleHeading(title);
    outer->addWidget(title);

    auto* head = new QHBoxLayout;
    // The box is made without a parent. It becomes a child of this window when its row is added to
    // the outer layout, and the findChild calls in the constructor and in reopen depend on that.
    auto* code = ui::lockedBox(QStringLiteral("Agetier"));
    code->setFocusPolicy(Qt::NoFocus);
    code->setFixedWidth(1800 / TwipsPerPixel);
    auto* desc = ui::lockedBox(QStringLiteral("Desc"));
    desc->setFocusPolicy(Qt::NoFocus);
    auto* codeLabel = new QLabel(QStringLiteral("Grade Group:"), this);
    codeLabel->setBuddy(code);
    head->addWidget(codeLabel);
    head->addWidget(code);
    head->addWidget(desc, 1);
    outer->addLayout(head);

    auto* grid = new QGridLayout;
    auto* existingLabel = new QLabel(QStringLiteral("Existing Trip Types:"), this);
    auto* assignedLabel = new QLabel(QStringLiteral("Assigned Trip Types:"), this);
    m_existing = new ui::MultiColumnList(QStringLiteral("RidekindList"), this);
    m_assigned = new ui::MultiColumnList(QStringLiteral("SelRidekindList"), this);
    // Sorting is off so that both lists keep the order of their queries, in particular the default
    // trip types ahead of the others.
    m_existing->setSortable(false);
    m_assigned->setSortable(false);
    m_existing->setMinimumWidth(5000 / TwipsPerPixel);
    m_assigned->setMinimumWidth(4800 / TwipsPerPixel);
    existingLabel->setBuddy(m_existing);
    assignedLabel->setBuddy(m_assigned);
    grid->addWidget(existingLabel, 0, 0);
    grid->addWidget(assignedLabel, 0, 2);
    grid->addWidget(m_existing, 1, 0);
    grid->addWidget(m_assigned, 1, 2);
    auto* middle = new QVBoxLayout;
    auto* add = button(this, QStringLiteral("Add"), QStringLiteral("Add>"));
    auto* addAll = button(this, QStringLiteral("AddAll"), QStringLiteral("Add All>>"));
    auto* remove = button(this, QStringLiteral("Remove"), QStringLiteral("<Remove"));
    auto* removeAll = button(this, QStringLiteral("RemoveAll"), QStringLiteral("<<Remove All"));
    auto* toggle = button(this, QStringLiteral("Toggle"), QStringLiteral("Switch Defaults"));
    middle->addStretch(1);
    for (QPushButton* b : {add, addAll, remove, removeAll}) {
        middle->addWidget(b);
    }
    middle->addSpacing(12);
    middle->addWidget(toggle);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* exit = button(this, QStringLiteral("Exit"), QStringLiteral("E&xit"));
    bottom->addWidget(exit);
    outer->addLayout(bottom);
    ui::setCancelButton(exit);

    connect(add, &QPushButton::clicked, this, &AgetierTripTypesWindow::Add_Click);
    connect(addAll, &QPushButton::clicked, this, &AgetierTripTypesWindow::AddAll_Click);
    connect(remove, &QPushButton::clicked, this, &AgetierTripTypesWindow::Remove_Click);
    connect(removeAll, &QPushButton::clicked, this, &AgetierTripTypesWindow::RemoveAll_Click);
    connect(toggle, &QPushButton::clicked, this, &AgetierTripTypesWindow::Toggle_Click);
    connect(exit, &QPushButton::clicked, this, &AgetierTripTypesWindow::Exit_Click);
    // Activating a row on the left does the same as Add. The handler reads the selection itself,
    // so it needs nothing from the signal.
    connect(m_existing, &ui::MultiColumnList::rowActivated, this, &AgetierTripTypesWindow::Add_Click);
    resize(11500 / TwipsPerPixel, 5600 / TwipsPerPixel);
}

// Serves the first opening and every later one. The description is passed in anew because the
// editor's text may have changed since; the group's code cannot.
void AgetierTripTypesWindow::reopen(const QString& description) {
    findChild<QLineEdit*>(QStringLiteral("Desc"))->setText(description.trimmed());
    Build_Ridekind_List();
    Build_SelRidekind_List();
}

// The rows are collected before the list is cleared, so a query that fails leaves the old list
// standing.
void AgetierTripTypesWindow::Build_Ridekind_List() {
    trap(m_ctx, procedure("Build_Ridekind_List"), [&] {
        ui::ListRows rows;
        for (const TripTypeChoice& t : activeTripTypes(m_ctx.connection(Database::Zivavid))) {
            rows.push_back({t.code, t.description});
        }
        m_existing->clear();
        m_existing->setColumns({{QStringLiteral("Trip Type"), 1500}, {QStringLiteral("Description"), 2700}});
        m_existing->setRows(std::move(rows));
        // With no current row selectedCode returns an empty text, and Add asks for a selection
        // instead of taking the first row.
        m_existing->setCurrentRow(-1);
    });
}

void AgetierTripTypesWindow::Build_SelRidekind_List() {
    trap(m_ctx, procedure("Build_SelRidekind_List"), [&] {
        ui::ListRows rows;
        for (const AssignedTripType& t : assignedTripTypes(m_ctx.connection(Database::Zivavid), m_agetier)) {
            // A flag that is off shows as a blank, so the Yes entries stand out. Column 0 must
            // stay the code, because selectedCode and Toggle_Click read it there.
            rows.push_back({t.code, t.isDefault ? QStringLiteral("Yes") : QStringLiteral(" "),
                            t.specialNeedsDefault ? QStringLiteral("Yes") : QStringLiteral(" ")});
        }
        m_assigned->clear();
        m_assigned->setColumns({{QStringLiteral("Trip Type"), 2400},
                                {QStringLiteral("Default"), 900},
                                {QStringLiteral("Special"), 900}});
        m_assigned->setRows(std::move(rows));
        m_assigned->setCurrentRow(-1);
    });
}

// A list can have a current row that is not highlighted, so both are tested; otherwise a button
// could act on a row the user does not see as chosen.
QString AgetierTripTypesWindow::selectedCode(const ui::MultiColumnList& list) {
    const int row = list.currentRow();
    return row >= 0 && list.isSelected(row) ? list.cell(row, 0).trimmed() : QString();
}

void AgetierTripTypesWindow::Add_Click() {
    trap(m_ctx, procedure("Add_Click"), [&] {
        const QString code = selectedCode(*m_existing);
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Trip Type to add."),
                             QStringLiteral("No Trip Type Selected - Can't Add"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            return;
        }
        // A pair that is there already changes nothing and says nothing.
        switch (addTripType(m_ctx.connection(Database::Zivavid), m_agetier, code)) {
            case TripTypeAdd::Added:
                // An add changes only the pairs, so the left list need not be read again.
                Build_SelRidekind_List();
                break;
            case TripTypeAdd::AlreadyThere:
                break;
            case TripTypeAdd::GroupGone:
                showGone(agetierTable());
                break;
            case TripTypeAdd::TripTypeGone:
                showGone(ridekindTable());
                // The trip type was deleted elsewhere, so the left list is read again to drop it.
                Build_Ridekind_List();
                break;
        }
    });
}

// The test is for a missing value, not for zero: when the group already has every active type the
// result is 0 and the list is still read again.
void AgetierTripTypesWindow::AddAll_Click() {
    trap(m_ctx, procedure("AddAll_Click"), [&] {
        if (!addAllTripTypes(m_ctx.connection(Database::Zivavid), m_agetier)) {
            showGone(agetierTable());
            return;
        }
        Build_SelRidekind_List();
    });
}

// The count of removed rows is not looked at. If another desktop removed the pair first, the fresh
// list shows the same result.
void AgetierTripTypesWindow::Remove_Click() {
    trap(m_ctx, procedure("Remove_Click"), [&] {
        const QString code = selectedCode(*m_assigned);
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Trip Type to Remove.  Try Again."),
                             QStringLiteral("Select a Trip Type"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        removeTripType(m_ctx.connection(Database::Zivavid), m_agetier, code);
        Build_SelRidekind_List();
    });
}

void AgetierTripTypesWindow::RemoveAll_Click() {
    trap(m_ctx, procedure("RemoveAll_Click"), [&] {
        // The only button here that asks first. Add All would not undo it: the types come back as
        // default ones without their earlier flags, and those no longer active do not come back.
        if (sys::showMessage(QStringLiteral("This action will remove everything.  Are you sure?"),
                             QStringLiteral("Remove Everything?"), sys::Buttons::YesNo,
                             sys::Icon::None) == sys::Answer::No) {
            return;
        }
        removeAllTripTypes(m_ctx.connection(Database::Zivavid), m_agetier);
        Build_SelRidekind_List();
    });
}

void AgetierTripTypesWindow::Toggle_Click() {
    trap(m_ctx, procedure("Toggle_Click"), [&] {
        const QString code = selectedCode(*m_assigned);
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Trip Type to Switch."),
                             QStringLiteral("No Trip Type Selected - Can't Switch Defaults"),
                             sys::Buttons::Ok, sys::Icon::Warning);
            return;
        }
        if (switchDefaults(m_ctx.connection(Database::Zivavid), m_agetier, code)) {
            Build_SelRidekind_List();
            // The switched row stays highlighted, so the user can switch it back.
            const int row = m_assigned->findRow(code, 0);
            // The rebuild cleared the highlight and may have moved the row: a trip type that stops
            // being a default one drops below those that still are. That is why it is found by its
            // code and not by its old position.
            m_assigned->setCurrentRow(row);
        }
    });
}

// The text comes from the table's own description, so the same helper serves a lost grade group
// and a lost trip type.
void AgetierTripTypesWindow::showGone(const CodeTable& table) {
    const sys::Message gone = rowGone(table);
    sys::showMessage(gone.text, gone.title, gone.buttons, gone.icon);
}

void AgetierTripTypesWindow::Exit_Click() {
    trap(m_ctx, procedure("Exit_Click"), [&] { close(); });
}

}  // namespace zv::setup
