/*
 * Builds labelled forms as rows of a two-column grid, and looks after the error marks, keys and
 * focus of the controls on them. The field makers go through field() to row(), which places the
 * label and the controls and links them for Tab; wide controls, button rows among them, go through
 * addWide(). Both share m_row, the next free grid row, and m_last, the last control in the tab
 * chain, so a control's place follows from when it is added.
 */
#include "platform/ui/form_builder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <algorithm>

#include "platform/ui/mnemonics.h"
#include "platform/ui/window_frame.h"

namespace zv::ui {
namespace {

// The state of a mark and of a widened limit lives on the control as dynamic properties, so a
// plain Qt widget can carry it and it goes when the widget does.
const char* const InvalidProperty = "zvInvalid";
const char* const PaletteBeforeProperty = "zvPaletteBefore";
const char* const OwnPaletteProperty = "zvOwnPalette";
const QString WatchName = QStringLiteral("zvInvalidWatch");
const char* const TypingLimitProperty = "zvTypingLimit";

// A box for up to 30 characters is as wide as its text; longer ones take the row.
void fitToLength(QLineEdit* box, int maxLength) {
    // Zero means no limit: the box keeps the toolkit's default length and its expanding width.
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
    }
    // With an M 12 pixels wide and an average character of 7, a limit of 10 gives a width between
    // 12 * 4 + 12 = 60 and 7 * 13 + 12 = 103. The Preferred policy drops the expand flag a line
    // edit starts with, so row() fills the rest with a stretch.
    if (maxLength > 0 && maxLength <= 30) {
        const QFontMetrics metrics = box->fontMetrics();
        box->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * std::min(maxLength, 4) + 12);
        box->setMaximumWidth(metrics.averageCharWidth() * (maxLength + 3) + 12);
        box->setSizePolicy(QSizePolicy::Preferred, box->sizePolicy().verticalPolicy());
    }
}

// Both tests count: a control with an expanding policy may still be held by a maximum width, and
// then it cannot fill the row by itself.
bool expandsSideways(const QWidget* widget) {
    return (widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) != 0 &&
           widget->maximumWidth() >= QWIDGETSIZE_MAX;
}

}  // namespace

ButtonRow::ButtonRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("buttonRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
}

QPushButton* ButtonRow::add(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // The style's own width hugs a long caption: it keeps room on each side, and a short caption is as
    // wide as twelve characters.
    const int charWidth = fontMetrics().averageCharWidth();
    // The ampersand marks the mnemonic and is not drawn, so it is left out of the measure. With an
    // average character of 7 pixels, a caption 16 wide asks for 16 + 35 = 51 and gets the floor of
    // 84, or the style's own width if that is larger.
    const int padded =
        button->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 5 * charWidth;
    button->setMinimumWidth(std::max({button->sizeHint().width(), padded, 12 * charWidth}));
    // The cast relies on the QHBoxLayout from the constructor; the row must not be given another
    // kind of layout.
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    return button;
}

void ButtonRow::addStretch() {
    static_cast<QHBoxLayout*>(layout())->addStretch(1);
}

QLineEdit* textBox(const QString& name, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    fitToLength(box, maxLength);
    return box;
}

QLineEdit* lockedBox(const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    // Click focus still lets the user select and copy the text, while follow() leaves the box out
    // of the form's tab order.
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, palette.color(QPalette::ButtonText));
    box->setPalette(palette);
    // A text longer than the box shows its start, and whole in the tooltip.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setCursorPosition(0);
        box->setToolTip(toolTipText(text));
    });
    return box;
}

// The first call notes the box's limit, and later calls start from that note, not from
// maxLength(), which an earlier text may have raised. With a limit of 10, a stored text of 14
// characters sets 14 and a next one of 3 brings back 10. A limit set directly on the box after the
// first call is overridden by the next.
void fitLengthToStored(QLineEdit* box, const QString& stored) {
    QVariant limit = box->property(TypingLimitProperty);
    if (!limit.isValid()) {
        limit = box->maxLength();
        box->setProperty(TypingLimitProperty, limit);
    }
    box->setMaxLength(std::max(limit.toInt(), static_cast<int>(stored.size())));
}

void showStoredText(QLineEdit* box, const QString& text) {
    // Widened first, since setText() cuts at the maximum length in force.
    fitLengthToStored(box, text);
    box->setText(text);
    box->setCursorPosition(0);
}

FormBuilder::FormBuilder(QWidget* page) : m_page(page), m_grid(new QGridLayout) {
    m_grid->setColumnStretch(1, 1);
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    if (box == nullptr) {
        box = new QVBoxLayout(page);
    }
    box->addLayout(m_grid, 1);
}

QLabel* FormBuilder::makeLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(withMnemonic(text, m_mnemonics), m_page);
    // The label's name comes from the control's, so the control must be named before it gets its
    // row.
    label->setObjectName(QStringLiteral("lbl") + buddy->objectName());
    label->setBuddy(buddy);
    return label;
}

void FormBuilder::follow(QWidget* widget) {
    // A control made of parts (the masked box) takes the focus in the part it hands it to.
    while (widget->focusProxy() != nullptr) {
        widget = widget->focusProxy();
    }
    // Controls that Tab does not stop at stay out of the chain; m_last keeps the one before them,
    // so the next control is linked past the gap.
    if (widget->focusPolicy() == Qt::NoFocus || widget->focusPolicy() == Qt::ClickFocus) {
        return;
    }
    if (m_last != nullptr) {
        QWidget::setTabOrder(m_last, widget);
    }
    m_last = widget;
}

void FormBuilder::row(const QString& label, std::initializer_list<QWidget*> widgets) {
    auto* fields = new QHBoxLayout;
    bool expanding = false;
    for (QWidget* widget : widgets) {
        fields->addWidget(widget);
        expanding = expanding || expandsSideways(widget);
    }
    if (!expanding) {
        fields->addStretch(1);
    }
    // An empty label leaves column 0 blank, and the fields still line up with those of the other
    // rows.
    if (!label.isEmpty() && widgets.size() > 0) {
        m_grid->addWidget(makeLabel(label, *widgets.begin()), m_row, 0);
    }
    m_grid->addLayout(fields, m_row, 1);
    ++m_row;
    // Linked only after the fields have joined the grid: until then a parentless control is a
    // window of its own, and setTabOrder() needs both controls in the same window.
    for (QWidget* widget : widgets) {
        follow(widget);
    }
}

void FormBuilder::addWide(QWidget* widget) {
    m_grid->addWidget(widget, m_row, 0, 1, 2);
    if ((widget->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) != 0) {
        m_grid->setRowStretch(m_row, 1);
    }
    ++m_row;
    follow(widget);
}

QProgressBar* percentBar(const QString& name) {
    auto* bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    // Hidden explicitly, so that showing the window later does not show the bar with it.
    bar->hide();
    return bar;
}

QLabel* FormBuilder::title(const QString& name, const QString& text) {
    auto* label = heading(name, text, m_page);
    m_grid->addWidget(label, m_row++, 0, 1, 2);
    return label;
}

QLineEdit* FormBuilder::text(const QString& name, const QString& label, int maxLength) {
    return field(label, textBox(name, maxLength));
}

QLineEdit* FormBuilder::locked(const QString& name, const QString& label) {
    return field(label, lockedBox(name));
}

MultiColumnCombo* FormBuilder::combo(const QString& name, const QString& label, ListColumns columns) {
    auto* combo = new MultiColumnCombo(name);
    if (!columns.empty()) {
        combo->setColumns(std::move(columns));
    }
    return field(label, combo);
}

TimeEdit* FormBuilder::time(const QString& name, const QString& label) {
    return field(label, new TimeEdit(name));
}

DateEdit* FormBuilder::date(const QString& name, const QString& label) {
    return field(label, new DateEdit(name));
}

MaskedEdit* FormBuilder::masked(const QString& name, const QString& label, const QString& mask) {
    auto* edit = new MaskedEdit(name, mask);
    // Without the expand flag, row() puts a stretch after the edit and it does not spread over the
    // row.
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return field(label, edit);
}

CheckBox* FormBuilder::check(const QString& name, const QString& label) {
    return field(label, new CheckBox(name, QString()));
}

ButtonRow* FormBuilder::buttons() {
    auto* row = new ButtonRow(m_page);
    addWide(row);
    // The row itself takes no focus, so m_last is still the last field here. Linking a later
    // control to that field would put it ahead of the buttons in the tab order.
    m_last = nullptr;  // the buttons follow in the order they are added
    return row;
}

void setDefaultButton(QPushButton* button) {
    // The window frame presses it on Enter, in a dialog and in any other window alike.
    button->setDefault(true);
}

void setCancelButton(QPushButton* button) {
    // On the button: the window it belongs to is the one it stands in when the key comes, which a
    // window made a window after its buttons (or a button moved to another) would not be otherwise.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button);
    // A window should have one such button, set once: two enabled Escape shortcuts in a window are
    // ambiguous to the toolkit, which then emits activated for neither.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        // Escape never ends the program from its main window.
        if (button->isEnabled() && button->isVisible() && !isMainWindow(button->window())) {
            button->click();
        }
    });
}

void markInvalid(QWidget* control) {
    // Only the first mark saves the palette: on a second one the control is already red, and red
    // would be saved as the colours to go back to. WA_SetPalette tells a palette set on the
    // control from an inherited one.
    if (!isMarkedInvalid(control)) {
        control->setProperty(PaletteBeforeProperty, QVariant::fromValue(control->palette()));
        control->setProperty(OwnPaletteProperty, control->testAttribute(Qt::WA_SetPalette));
    }
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, QColor(255, 0, 0));
    palette.setColor(QPalette::Text, QColor(Qt::white));
    control->setPalette(palette);
    control->setProperty(InvalidProperty, true);

    // The watch is the context of the connections below, so deleting it ends them together and
    // leaves the control's other connections alone.
    auto* watch = new QObject(control);
    watch->setObjectName(WatchName);
    const QPointer<QWidget> target(control);
    const auto clear = [target] {
        if (target) {
            clearInvalid(target);
        }
    };
    // A compound control is edited through the line edits inside it; findChildren() does not
    // return the control itself, so that is added separately. textEdited reports the user's typing
    // but not setText(), so a text set by the program leaves the mark.
    QList<QLineEdit*> edits = control->findChildren<QLineEdit*>();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edits.append(edit);
    }
    for (QLineEdit* edit : edits) {
        QObject::connect(edit, &QLineEdit::textEdited, watch, clear);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::activated, watch, clear);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, watch, clear);
    }
}

void clearInvalid(QWidget* control) {
    if (!isMarkedInvalid(control)) {
        return;
    }
    // A control that only inherited its colours gets an empty palette, not the saved copy, so that
    // it goes on following its parent's and the application's.
    if (control->property(OwnPaletteProperty).toBool()) {
        control->setPalette(control->property(PaletteBeforeProperty).value<QPalette>());
    } else {
        control->setPalette(QPalette());
        control->setAttribute(Qt::WA_SetPalette, false);
    }
    control->setProperty(InvalidProperty, QVariant());
    control->setProperty(PaletteBeforeProperty, QVariant());
    // Marking twice makes two watches, so all are taken. The cleared name keeps one that awaits
    // deletion from being found again.
    for (QObject* watch : control->findChildren<QObject*>(WatchName, Qt::FindDirectChildrenOnly)) {
        watch->setObjectName(QString());
        watch->deleteLater();  // it may be the receiver of the signal being handled
    }
}

bool isMarkedInvalid(const QWidget* control) {
    return control->property(InvalidProperty).toBool();
}

void focusControl(QWidget* control) {
    // A tab widget keeps its pages in a stacked widget of its own, so where the parent is such a
    // stack, w is the page to show. Walking on to the top also opens the outer tabs of nested
    // ones, before the control gets the focus.
    for (QWidget* w = control; w != nullptr && w->parentWidget() != nullptr; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack != nullptr) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(w);
            }
        }
    }
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace zv::ui
