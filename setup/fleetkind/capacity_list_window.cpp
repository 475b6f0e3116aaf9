/*
 * Lists the special need capacities of one vehicle type and lets the user add, change or remove
 * them. Find_Click is the single place that fills the list, and the other handlers call it
 * whenever the stored rows may have changed. Adding and editing go through openEditor, which hides
 * this window behind a CapacityEditWindow. The editor's left signal brings control back to
 * editorLeft. m_editor is set for just that time, and so keeps a second editor from opening.
 */
#include "setup/fleetkind/capacity_list_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "setup/fleetkind/capacity_edit_window.h"
#include "setup/fleetkind/capacity_store.h"
#include "setup/shared/row_click.h"

namespace zv::setup {

namespace {

// Used for window and button sizes, as in 975 / 15 = 65 pixels. The list's column widths in
// Find_Click are handed over undivided.
constexpr int TwipsPerPixel = 15;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(975 / TwipsPerPixel, 495 / TwipsPerPixel);
    // Auto-default is off, so having the focus does not make one of these buttons answer the Enter
    // key.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The type's code and description stay the same for the life of the window. typeSaved is not used
// here except to be passed on to each editor.
CapacityListWindow::CapacityListWindow(AppContext& ctx, const QString& fleetkind, const QString& description,
                                       bool typeSaved, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(ctx),
      m_fleetkind(fleetkind.trimmed()),
      m_description(description.trimmed()),
      m_typeSaved(typeSaved) {
    setObjectName(QStringLiteral("frmSelFleetkind_SpecNeeds"));
    setWindowTitle(QStringLiteral("Vehicle Types Special Needs Capacity"));
    // Closing deletes the window, so it has to be created with new, and callers must not use their
    // pointer after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    build(m_description);
    // Runs after build, because Find_Click writes to the list and the count box.
    trap(m_ctx, procedure("Form_Load"), [&] { Find_Click(); });
}

CapacityListWindow::~CapacityListWindow() = default;

QString CapacityListWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: frmSelFleetkind_SpecNeeds.").arg(QLatin1String(name));
}

void CapacityListWindow::build(const QString& description) {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Vehicle Type Special Needs"), this);
    title->setObjectName(QStringLiteral("TitleBar"));
    ui::styleHeading(title);
    top->addWidget(title);
    top->addStretch(1);
    m_count = ui::lockedBox(QStringLiteral("TotSel"));
    m_count->setParent(this);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(975 / TwipsPerPixel);
    auto* countLabel = new QLabel(QStringLiteral("Total Vehicle Types Special Needs:"), this);
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    outer->addLayout(top);

    auto* typeRow = new QHBoxLayout;
    auto* code = ui::lockedBox(QStringLiteral("Fleetkind"));
    code->setFocusPolicy(Qt::NoFocus);
    code->setFixedWidth(900 / TwipsPerPixel);
    code->setText(m_fleetkind);
    auto* desc = ui::lockedBox(QStringLiteral("Desc"));
    desc->setFocusPolicy(Qt::NoFocus);
    desc->setText(description);
    auto* codeLabel = new QLabel(QStringLiteral("Vehicle Type:"), this);
    codeLabel->setBuddy(code);
    typeRow->addWidget(codeLabel);
    typeRow->addWidget(code);
    typeRow->addWidget(desc, 1);
    outer->addLayout(typeRow);

    m_list = new ui::MultiColumnList(QStringLiteral("ItemList"), this);
    // The rows stay in the order in which listCapacities returned them.
    m_list->setSortable(false);
    // Activating a row does the same as the Edit button, including its check that a row is
    // selected.
    connect(m_list, &ui::MultiColumnList::rowActivated, this,
            [this] { trap(m_ctx, procedure("ItemList_DblClick"), [&] { Edit_Click(); }); });
    connect(m_list, &ui::MultiColumnList::rowClicked, this, [this](int row) {
        trapRowClick([&] {
            // Rows count from 0, so with three rows the last valid one is 2 and a click reported
            // for row 3 throws. trapRowClick is there to receive that. A valid click needs no
            // further work.
            if (row >= m_list->rowCount()) {
                throw std::runtime_error("The row is no longer in the list.");
            }
        });
    });
    outer->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = button(QStringLiteral("Add"), QStringLiteral("&New"), this);
    auto* edit = button(QStringLiteral("Edit"), QStringLiteral("&Edit"), this);
    auto* del = button(QStringLiteral("Delete"), QStringLiteral("&Delete"), this);
    auto* print = button(QStringLiteral("Print"), QStringLiteral("&Print"), this);
    auto* exit = button(QStringLiteral("Exit"), QStringLiteral("E&xit"), this);
    print->setEnabled(false);  // there is no capacity report
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    buttons->addSpacing(20);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    // This is a plain QWidget, which unlike QDialog has no Escape handling of its own, so a cancel
    // button is named explicitly.
    ui::setCancelButton(exit);
    connect(add, &QPushButton::clicked, this, &CapacityListWindow::Add_Click);
    connect(edit, &QPushButton::clicked, this, &CapacityListWindow::Edit_Click);
    connect(del, &QPushButton::clicked, this, &CapacityListWindow::Delete_Click);
    connect(exit, &QPushButton::clicked, this, &CapacityListWindow::Exit_Click);
    resize(8700 / TwipsPerPixel, 4700 / TwipsPerPixel);
}

// The rows are read in full before the list is cleared, so a query that throws leaves the old list
// and count on screen.
void CapacityListWindow::Find_Click() {
    trap(m_ctx, procedure("Find_Click"), [&] {
        ui::ListRows rows;
        for (const Capacity& c : listCapacities(m_ctx.connection(Database::Zivavid), m_fleetkind)) {
            rows.push_back({c.careflag, c.capacity});
        }
        m_list->clear();
        m_list->setColumns({{QStringLiteral("Special Needs"), 3000}, {QStringLiteral("Capacity"), 3500}});
        m_list->setRows(std::move(rows));
        // Counted from the list after filling, so the total always agrees with what is shown.
        m_count->setText(QString::number(m_list->rowCount()));
    });
}

// A row can be current without being selected, so both are asked for. An empty result means no
// selection, and Edit_Click and Delete_Click test for that.
QString CapacityListWindow::selectedCode() const {
    const int row = m_list->currentRow();
    return row >= 0 && m_list->isSelected(row) ? m_list->cell(row, 0).trimmed() : QString();
}

int CapacityListWindow::rowCount() const {
    return m_list->rowCount();
}

void CapacityListWindow::Add_Click() {
    // An empty code is how the editor is told to start a new row.
    trap(m_ctx, procedure("Add_Click"), [&] { openEditor(QString()); });
}

void CapacityListWindow::Edit_Click() {
    trap(m_ctx, procedure("Edit_Click"), [&] {
        const QString code = selectedCode();
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Special Needs to Edit."),
                             QStringLiteral("No Special Needs Selected - Can't Edit"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            return;
        }
        // Looks for the row before opening, since the editor would otherwise come up with an empty
        // capacity. The list is refreshed ahead of the message, so it is already right when the
        // user reads it.
        if (!loadCapacity(m_ctx.connection(Database::Zivavid), m_fleetkind, code)) {
            // Removed on another desktop: the list is stale.
            Find_Click();
            sys::showMessage(
                QStringLiteral("Oops, this Special Need is no longer assigned to the Vehicle Type; "
                               "another user may have removed it."),
                QStringLiteral("Special Need Not Found"), sys::Buttons::Ok, sys::Icon::Warning);
            return;
        }
        openEditor(code);
    });
}

void CapacityListWindow::openEditor(const QString& careflag) {
    // While an editor is open, a second request is ignored.
    if (m_editor) {
        return;
    }
    // As a child of this window the editor is destroyed with it, should it still exist then.
    m_editor = new CapacityEditWindow(m_ctx, m_fleetkind, m_description, careflag, m_typeSaved, this);
    m_editor->setWindowFlag(Qt::Window);
    // Connected before the editor is shown, so no way of leaving it can go unnoticed and keep this
    // window hidden.
    connect(m_editor, &CapacityEditWindow::left, this, &CapacityListWindow::editorLeft);
    m_editor->show();
    // The need of a stored row is disabled in the editor and cannot take the focus, so editing
    // starts in the capacity box.
    const QString focus = careflag.isEmpty() ? QStringLiteral("lstCAREFLAG") : QStringLiteral("Capacity");
    if (auto* w = m_editor->findChild<QWidget*>(focus)) {
        w->setFocus();
    }
    // Hidden only after the editor is up, so one of the two windows stays on screen during the
    // change.
    hide();
}

// Runs inside the editor's own leave, while that function is still on the call stack. That is why
// the editor goes through deleteLater: deleting it here would destroy an object still in use.
// Clearing m_editor lets the next one open.
void CapacityListWindow::editorLeft(bool saved) {
    if (m_editor) {
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    show();
    if (saved) {
        // Read before the refill, which clears the list and with it the scroll position. An editor
        // left without saving skips the refill.
        const int top = m_list->topRow();
        Find_Click();
        m_list->setTopRow(top);
    }
}

void CapacityListWindow::Delete_Click() {
    trap(m_ctx, procedure("Delete_Click"), [&] {
        const QString code = selectedCode();
        if (code.isEmpty()) {
            sys::showMessage(QStringLiteral("Oops, you did not select a Special Needs to Delete."),
                             QStringLiteral("No Special Needs Selected - Can't Delete"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            return;
        }
        // An answer other than Yes ends here with nothing removed.
        if (sys::showMessage(QStringLiteral("Are you sure you want to remove this Special Needs?"),
                             QStringLiteral("Please Confirm Removal of this Special Needs"),
                             sys::Buttons::YesNo, sys::Icon::Question) != sys::Answer::Yes) {
            return;
        }
        // This notice has only an OK button, so it cannot stop the removal. The question above is
        // the last chance to say no.
        sys::showMessage(
            QStringLiteral("NOTE, by removing this special needs capacity you may affect whether or "
                           "not a vehicle type can perform a run you may want to review all runs that "
                           "use this vehicle type."),
            QStringLiteral("Check Runs Assigned to this Vehicle Type"), sys::Buttons::Ok,
            sys::Icon::Information);
        deleteCapacity(m_ctx.connection(Database::Zivavid), m_fleetkind, code);
        // The refill shows what is stored now, including changes made on other desktops since the
        // list was last read.
        Find_Click();
    });
}

void CapacityListWindow::Exit_Click() {
    // close leads to closeEvent and then to deletion. Qt puts that deletion off until control is
    // back in the event loop, so the rest of this handler still runs on a living object.
    trap(m_ctx, procedure("Exit_Click"), [&] { close(); });
}

// Closing the editor takes it through leave(false) to editorLeft, which clears m_editor and shows
// this window again. Accepting the event afterwards lets the close go on and hide it for good.
void CapacityListWindow::closeEvent(QCloseEvent* e) {
    if (m_editor) {
        m_editor->close();
    }
    e->accept();
}

}  // namespace zv::setup
