/*
 * Edits how many passengers with one special need a vehicle type can carry. The constructor builds
 * the form and loads it, OK_Click checks and saves, and every way out ends in leave, which hides
 * the window and emits left once. The window does not delete itself, so whoever receives left has
 * to dispose of it. m_isNew chooses between adding and changing a row, and m_leaving blocks work
 * after the window has been left.
 */
#include "setup/fleetkind/capacity_edit_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_tables.h"
#include "setup/fleetkind/capacity_store.h"
#include "setup/shared/number_text.h"

namespace zv::setup {

namespace {
// Integer division: 900 / 15 is 60 pixels and 1095 / 15 is 73.
constexpr int TwipsPerPixel = 15;
}

// An empty or blank careflag makes this a new row, and that choice is fixed before load runs.
CapacityEditWindow::CapacityEditWindow(AppContext& ctx, const QString& fleetkind, const QString& description,
                                       const QString& careflag, bool typeSaved, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_fleetkind(fleetkind.trimmed()),
      m_isNew(careflag.trimmed().isEmpty()),
      m_typeSaved(typeSaved) {
    setObjectName(QStringLiteral("frmFleetkind_SpecNeed"));
    setWindowTitle(QStringLiteral("Vehicle Type Special Need Capacity"));
    build(description);
    // load writes to the combo and the capacity box, so it can only run after build has made them.
    trap(m_ctx, procedure("Form_Load"), [&] { load(careflag); });
}

QString CapacityEditWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: frmFleetkind_SpecNeed.").arg(QLatin1String(name));
}

void CapacityEditWindow::build(const QString& description) {
    ui::FormBuilder form(this);
    form.title(QStringLiteral("TitleBar"), QStringLiteral("Vehicle Type Special Need"));
    QLineEdit* code = ui::lockedBox(QStringLiteral("Fleetkind"));
    code->setFocusPolicy(Qt::NoFocus);
    code->setFixedWidth(900 / TwipsPerPixel);
    code->setText(m_fleetkind);
    QLineEdit* desc = ui::lockedBox(QStringLiteral("Desc"));
    desc->setFocusPolicy(Qt::NoFocus);
    desc->setMinimumWidth(3500 / TwipsPerPixel);
    desc->setText(description.trimmed());
    form.row(QStringLiteral("Vehicle Type:"), {code, desc});
    m_careflag = form.combo(QStringLiteral("lstCAREFLAG"), QStringLiteral("Special Need:"));
    m_careflag->setMinimumWidth(2400 / TwipsPerPixel);
    m_capacity = form.text(QStringLiteral("Capacity"), QStringLiteral("Capacity:"), 10);
    m_capacity->setFixedWidth(1095 / TwipsPerPixel);
    m_capacity->setAlignment(Qt::AlignRight);
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    ui::ButtonRow* buttons = form.buttons();
    QPushButton* ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_status = new ui::StatusLine(QStringLiteral("Status"), buttons);
    // The cast relies on the button row being laid out by a QHBoxLayout. The stretch of 1 gives
    // the status text the spare width.
    static_cast<QHBoxLayout*>(buttons->layout())->addWidget(m_status, 1);
    QPushButton* exit = buttons->add(QStringLiteral("Exit_Run"), QStringLiteral("Exit"));
    ui::setDefaultButton(ok);
    // In a dialog a push button is auto-default unless told otherwise, and would take over the
    // Enter key while it has the focus. Turning that off leaves Enter with OK.
    exit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CapacityEditWindow::OK_Click);
    connect(exit, &QPushButton::clicked, this, &CapacityEditWindow::Exit_Run_Click);
    resize(7000 / TwipsPerPixel, 3300 / TwipsPerPixel);
}

void CapacityEditWindow::load(const QString& careflag) {
    lookups::Load_lstSpecNeeds(m_ctx, *this);
    if (m_isNew) {
        m_capacity->setText(QStringLiteral("0"));
        return;
    }
    m_careflag->setText(careflag.trimmed());
    m_careflag->setEnabled(false);  // the special need of a stored row never changes
    const auto stored = loadCapacity(m_ctx.connection(Database::Zivavid), m_fleetkind, careflag);
    // If the row was removed after the list was shown, the box stays empty here. The save has its
    // own answer for that case, Gone.
    m_capacity->setText(stored.value_or(QString()));
}

// The code is not used here, as Check_For_Error sets its own result. The control is marked and
// given the focus first, so it already stands out while the message is up.
void CapacityEditWindow::refuse(int /*code*/, const QString& title, const QString& text, QWidget* control) {
    ui::markInvalid(control);
    ui::focusControl(control);
    sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Information);
}

int CapacityEditWindow::Check_For_Error() {
    int result = 0;
    trap(m_ctx, procedure("Check_For_Error"), [&] {
        // Both marks are cleared before the first check, so a box corrected since the last try
        // does not stay marked when another one fails.
        ui::clearInvalid(m_careflag);
        ui::clearInvalid(m_capacity);
        const QString code = m_careflag->text().trimmed();
        if (code.isEmpty()) {
            result = 1;
            refuse(1, QStringLiteral("Blank Special Need"),
                   QStringLiteral("Oops, you have not entered a Special Need.  Please do so."), m_careflag);
            return;
        }
        // For new rows only: the need of a stored row is locked, so there is nothing newly typed
        // to look up.
        if (m_isNew && lookups::GetCareflag(m_ctx, code).trimmed() == QLatin1String("NOT FOUND")) {
            result = 2;
            refuse(
                2, QStringLiteral("Non Existing Special Need"),
                QStringLiteral("Oops, you have entered a Special Need that does not exist. Please change the "
                               "Special Need."),
                m_careflag);
            return;
        }
        // A stored row would find itself in this lookup and be refused on each save, so it too is
        // for new rows only.
        if (m_isNew &&
            lookups::GetFleetkind_Careflag(m_ctx, m_fleetkind, code) != QLatin1String("NOT FOUND")) {
            result = 3;
            refuse(3, QStringLiteral("Duplicate Special Need"),
                   QStringLiteral(
                       "Oops, you have entered a Special Need that is already assigned to this Vehicle "
                       "Type.  A vehicle type cannot have the same special needs code assigned to it "
                       "more than once. Please change the Special Need."),
                   m_careflag);
            return;
        }
        const NumberText n = readNumberText(m_capacity->text());
        // A number with a fraction, such as 4.5, is refused here, while 4 passes. Kinds other than
        // Trailing and Number are let through.
        if (n.kind == NumberText::Trailing || (n.kind == NumberText::Number && !n.whole())) {
            result = 4;
            refuse(
                4, QStringLiteral("Invalid Capacity"),
                QStringLiteral("Oops, \"%1\" is not a whole number.  Please enter the number of passengers "
                               "with this Special Need that the Vehicle Type can carry.")
                    .arg(m_capacity->text().trimmed()),
                m_capacity);
        }
    });
    return result;
}

void CapacityEditWindow::OK_Click() {
    // Once the window has been left, a further click must not save a second time or emit left
    // again.
    if (m_leaving) {
        return;
    }
    trap(m_ctx, procedure("OK_Click"), [&] {
        if (Check_For_Error() != 0) {
            return;
        }
        const QString code = m_careflag->text().trimmed();
        // Numbers with a fraction were refused above, so taking the whole part loses nothing of a
        // typed number.
        const auto capacity = text::wholePart(readNumberText(m_capacity->text()).value);
        switch (saveCapacity(m_ctx.connection(Database::Zivavid), m_fleetkind, code, capacity, m_isNew,
                             m_typeSaved)) {
            case CapacitySave::Duplicate:
                Check_For_Error();  // another desktop gave the type this need meanwhile: say so
                return;
            case CapacitySave::Gone:
                sys::showMessage(
                    QStringLiteral("Oops, this Special Need is no longer assigned to the Vehicle "
                                   "Type; another user may have removed it.  Nothing was saved."),
                    QStringLiteral("Special Need Not Found"), sys::Buttons::Ok, sys::Icon::Warning);
                // false tells the receiver that nothing was written.
                leave(false);
                return;
            case CapacitySave::TypeGone: {
                const sys::Message gone = rowGone(fleetkindTable());
                sys::showMessage(gone.text, gone.title, gone.buttons, gone.icon);
                leave(false);
                return;
            }
            case CapacitySave::Saved:
                break;
        }
        m_status->flash(QStringLiteral("Special Need: %1 saved.").arg(code), 5);
        m_isNew = false;
        leave(true);
    });
}

void CapacityEditWindow::Exit_Run_Click() {
    trap(m_ctx, procedure("Exit_Run_Click"), [&] { leave(false); });
}

// The flag is set before hide and the signal, because the receiver may close this window in reply.
// closeEvent then sees the flag and does not come back here, so left is emitted once whichever way
// the user goes.
void CapacityEditWindow::leave(bool saved) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    hide();
    Q_EMIT left(saved);
}

// Closing by the title bar counts as Exit and reports left(false). After leave has run, the event
// is just accepted.
void CapacityEditWindow::closeEvent(QCloseEvent* event) {
    if (!m_leaving) {
        Exit_Run_Click();
    }
    event->accept();
}

// QDialog calls this on Escape. The base version is not called, so Escape takes the same path as
// Exit and the receiver still gets left(false).
void CapacityEditWindow::reject() {
    Exit_Run_Click();
}

}  // namespace zv::setup
