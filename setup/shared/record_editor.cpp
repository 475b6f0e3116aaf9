/*
 * Gives an editor of one row its buttons, its messages and the copying of text columns to and from
 * boxes looked up by object name. A derived editor supplies OK_Click() and must call addButtons()
 * before flashSaved(), which writes to the status line made there. Exit and a vanished row both
 * close through accept(), so the dialog's result does not tell whether anything was saved;
 * savedSomething() does.
 */
#include "setup/shared/record_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/ui/colours.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"

namespace zv::setup {

namespace {

// Selects a box's whole text whenever it takes the focus, so that typing replaces it.
class SelectOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false leaves the event to the box, which still handles its focus as usual. The box
    // is also the timer's context, so the pending selection is dropped if the box is destroyed
    // first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                // Once the click that gave the focus has placed the cursor.
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
            }
        }
        return false;
    }
};

}  // namespace

RecordEditor::RecordEditor(AppContext& ctx, QString module, QString thing, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_module(std::move(module)), m_thing(std::move(thing)) {
    setObjectName(m_module);
    setWindowTitle(m_thing);
}

QString RecordEditor::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), m_module);
}

// Only shows the refusal; the caller has to return by itself to stop the save.
void RecordEditor::refuse(QWidget* control, const QString& title, const QString& text) {
    ui::markInvalid(control);
    ui::focusControl(control);
    sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Information);
}

void RecordEditor::addButtons(ui::FormBuilder& form) {
    ui::ButtonRow* buttons = form.buttons();
    QPushButton* ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_status = new ui::StatusLine(QStringLiteral("Status"), buttons);
    static_cast<QHBoxLayout*>(buttons->layout())->addWidget(m_status, 1);
    QPushButton* exit = buttons->add(QStringLiteral("Exit_Run"), QStringLiteral("Exit"));
    ui::setDefaultButton(ok);
    // Qt turns autoDefault on for push buttons in a dialog. With it off, OK stays the default
    // button even while Exit has the focus.
    exit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &RecordEditor::OK_Click);
    connect(exit, &QPushButton::clicked, this, &RecordEditor::Exit_Run_Click);
}

void RecordEditor::flashSaved(const QString& text) {
    const QColor green(0, 255, 0);
    QPalette p = m_status->palette();
    p.setColor(QPalette::Window, green);
    p.setColor(QPalette::WindowText, ui::readableTextOn(green));
    m_status->setPalette(p);
    // A child widget paints its palette's Window colour only with this on; otherwise the green
    // would not show.
    m_status->setAutoFillBackground(true);
    m_status->flash(text, 5);
}

void RecordEditor::selectWholeTextOnFocus(std::initializer_list<const char*> boxes) {
    // One filter serves all the named boxes and lives as long as this dialog, its parent.
    auto* filter = new SelectOnFocus(this);
    for (const char* name : boxes) {
        auto* w = ui::find<QWidget>(this, QLatin1String(name));
        auto* box = qobject_cast<QLineEdit*>(w);
        // A masked box takes the focus in its inner line.
        (box != nullptr ? box : w->findChild<QLineEdit*>())->installEventFilter(filter);
    }
}

void RecordEditor::Exit_Run_Click() {
    trap(m_ctx, procedure("Exit_Run_Click"), [&] { accept(); });
}

void RecordEditor::tellGone(bool saving) const {
    QString text =
        QStringLiteral("Oops, this %1 is no longer in the database; another user may have deleted it.")
            .arg(m_thing);
    if (saving) {
        text += QStringLiteral("  Nothing was saved.");
    }
    sys::showMessage(text, QStringLiteral("%1 Not Found").arg(m_thing), sys::Buttons::Ok, sys::Icon::Warning);
}

void RecordEditor::closeOnGoneRow() {
    tellGone(true);
    // Set although nothing was written: the flag makes the search window run its query again,
    // which drops the vanished row from the list.
    markSaved();
    accept();
}

QVariant RecordEditor::stored(const RecordValues& row, const char* column) {
    const auto it = row.find(QLatin1String(column));
    return it == row.end() ? QVariant() : it->second;
}

// Trimming makes a stored single blank appear as an empty box, and readTexts() turns an empty box
// back into one blank.
void RecordEditor::showTexts(const TextColumns& columns, const RecordValues& row) {
    for (const auto& [column, name] : columns) {
        ui::showStoredText(ui::find<QLineEdit>(this, QLatin1String(name)),
                           NoNullString(stored(row, column)).trimmed());
    }
}

// Sets only the listed columns; other entries of `values` stay as the caller left them.
void RecordEditor::readTexts(const TextColumns& columns, RecordValues& values) const {
    for (const auto& [column, name] : columns) {
        values[QLatin1String(column)] = NoNullString(ui::find<QLineEdit>(this, QLatin1String(name))->text());
    }
}

}  // namespace zv::setup
