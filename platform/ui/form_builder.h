#pragma once
// A labelled form in a few lines. Each call adds one row: a label (with a mnemonic picked for it
// and the control as its buddy) and a control named as given. Tab order follows the calls.
//
//     FormBuilder form(this);
//     form.title("TitleBar", "Run Family");
//     auto* txtLEGCLAN = form.text("Legclan", "Run Family:", 10);
//     auto* txtDESC = form.text("Desc", "Description:", 50);
//     auto* chkACTIVE = form.check("Active", "Active:");
//     auto* buttons = form.buttons();
//     auto* cmdOK = buttons->add("OK", "OK");
//     buttons->addStretch();
//     auto* cmdExit = buttons->add("Exit_Run", "Exit");
//     setDefaultButton(cmdOK);
//     setCancelButton(cmdExit);

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <initializer_list>

#include "platform/ui/check_box.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/list_model.h"
#include "platform/ui/masked_edit.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/time_edit.h"

class QGridLayout;
class QLabel;
class QProgressBar;

namespace zv::ui {

// A row of buttons, left to right in the order added; addStretch() pushes the later ones right.
class ButtonRow final : public QWidget {
    Q_OBJECT
public:
    explicit ButtonRow(QWidget* parent = nullptr);
    QPushButton* add(const QString& name, const QString& caption);
    void addStretch();
};

// Controls made without a form, for rows of several controls and for pages of one's own.
QLineEdit* textBox(const QString& name, int maxLength = 0);
// A box the user reads but does not type in, on the button-face colour.
QLineEdit* lockedBox(const QString& name);
// Lets a box hold a stored text longer than its length limit (a row from an imported or older
// database), so that showing and saving it cuts nothing the user did not change: the limit bounds
// typing. Call it before setting the text; the box's own limit returns for a shorter one.
void fitLengthToStored(QLineEdit* box, const QString& stored);
// A stored text into its box, whole (as above) and from its start, however long it is.
void showStoredText(QLineEdit* box, const QString& text);
// A progress bar from 0 to 100, hidden until a long step shows it.
QProgressBar* percentBar(const QString& name);

class FormBuilder {
public:
    // Lays the form out on `page`, after whatever its box layout already holds.
    explicit FormBuilder(QWidget* page);

    // The window's heading, in the suite's one heading style (window_frame.h).
    QLabel* title(const QString& name, const QString& text);
    QLineEdit* text(const QString& name, const QString& label, int maxLength = 0);
    QLineEdit* locked(const QString& name, const QString& label);
    MultiColumnCombo* combo(const QString& name, const QString& label, ListColumns columns = {});
    TimeEdit* time(const QString& name, const QString& label);
    DateEdit* date(const QString& name, const QString& label);
    MaskedEdit* masked(const QString& name, const QString& label, const QString& mask);
    // The label at the left and the box without a caption, as "Active:" rows have it.
    CheckBox* check(const QString& name, const QString& label);

    // Any control, labelled.
    template <class W>
    W* field(const QString& label, W* widget) {
        row(label, {widget});
        return widget;
    }
    // Several controls on one labelled row ("Name:" with the first and the last name); the label's
    // buddy is the first.
    void row(const QString& label, std::initializer_list<QWidget*> widgets);
    // A control across the whole width, such as a list; one that grows in height (a list, tabs)
    // takes the spare height.
    template <class W>
    W* wide(W* widget) {
        addWide(widget);
        return widget;
    }
    // A row of buttons at this point of the form.
    ButtonRow* buttons();

    QWidget* page() const { return m_page; }
    QGridLayout* layout() const { return m_grid; }

private:
    QLabel* makeLabel(const QString& text, QWidget* buddy);
    void addWide(QWidget* widget);
    void follow(QWidget* widget);

    QWidget* m_page;
    QGridLayout* m_grid;
    int m_row = 0;
    QWidget* m_last = nullptr;
    QSet<QChar> m_mnemonics;
};

// Makes `button` the window's default: Enter clicks it (unless another button has the focus), as the
// window frame of window_frame.h has every window do.
void setDefaultButton(QPushButton* button);
// Escape clicks `button`, except in a main window of the program.
void setCancelButton(QPushButton* button);

// Marks a control red (white text) until the user next edits it, or clearInvalid().
void markInvalid(QWidget* control);
void clearInvalid(QWidget* control);
bool isMarkedInvalid(const QWidget* control);
// Brings the control's tab to the front and gives it the focus.
void focusControl(QWidget* control);

}  // namespace zv::ui
