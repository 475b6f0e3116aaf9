#pragma once
// The window that the compacting, repair and restore programs share: a heading, a note, the frame of
// the two database check boxes (one of which always stays ticked), a warning, OK and Exit, and the
// status box that is yellow while working, the suite's done line when done, hidden 5 seconds later. Exit (or
// closing the window) starts the main menu again.

#include <QColor>
#include <QTimer>
#include <QWidget>

#include "foundation/context.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zv::ui {
class CheckBox;
}

namespace zv::dbtools {

inline const QColor WorkingYellow{255, 255, 0};
inline const QColor WorkingRed{255, 0, 0};

struct ChoiceWindowTexts {
    QString objectName;           // "frmZevavad"
    QString caption;              // the heading and the window title
    QString note;                 // the light blue note (empty for none)
    QString frameCaption;         // "Zevavad What"
    QString pleaseNote;           // the blue line (empty for none)
    QString warning;              // the red line
    bool exitWithUserId = false;  // Exit hands the main menu this program's user id
    bool enterPressesOk = true;   // false where OK replaces the databases without asking
};

class ChoiceWindow : public QWidget {
    Q_OBJECT
public:
    ChoiceWindow(AppContext& ctx, ChoiceWindowTexts texts, QWidget* parent = nullptr);

    bool routingTicked() const;
    bool tripTicked() const;
    void Exitcmd_Click();
    // The 5-second timer that hides the status box after a run.
    QTimer& statusTimer() { return m_timer; }

protected:
    virtual void OK_Click() = 0;
    // Rows of the program's own (the restore's folders) go here, above the check boxes.
    QVBoxLayout& ownRows() const { return *m_ownRows; }
    // Busy: both buttons off and the hourglass, until endWork().
    void beginWork();
    // The status box, visible, in `colour`, painted at once.
    void showStatus(const QColor& colour, const QString& text);
    // Ends a run: with every step done, the completion text as a done line for 5 seconds; otherwise the
    // status box is hidden (each failure has shown its own message). The buttons come back.
    void endWork(bool everyStepWorked, const QString& completion);
    QString procedure(const QString& handler) const;
    void closeEvent(QCloseEvent* event) override;

    AppContext& m_ctx;

private:
    void build();
    void boxClicked(ui::CheckBox* clicked, ui::CheckBox* other);

    ChoiceWindowTexts m_texts;
    QVBoxLayout* m_ownRows = nullptr;
    ui::CheckBox* m_routing = nullptr;
    ui::CheckBox* m_trip = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_timer;
    bool m_busy = false;
    bool m_exited = false;
};

// The heading every maintenance window shows: the suite's one heading, wrapped.
QLabel* headingLabel(const QString& name, const QString& text, QWidget* parent);
// A wrapped line in a colour of its own (the warnings).
QLabel* colouredLine(const QString& name, const QString& text, const QColor& colour, QWidget* parent);

}  // namespace zv::dbtools
