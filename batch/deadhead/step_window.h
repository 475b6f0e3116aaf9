#pragma once
// The frame of the dead-head preparation's step windows: a heading, the status text (yellow while working,
// green when done, red when refused), a progress bar, the step's button and Close.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zv {
class AppContext;
}

namespace zv::batch {

class StepWindow : public QDialog {
    Q_OBJECT
public:
    // `action` is the object name of the step's button, `caption` its text.
    StepWindow(AppContext& ctx, const QString& objectName, const QString& title, const QString& action,
               const QString& caption, QWidget* parent = nullptr);

    QLabel* status() const { return m_status; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showStatus(const QString& text, const QColor& colour);
    // The step's done line, in the suite's status line style.
    void showDone(const QString& text);
    void setProgress(int percent);
    AppContext& m_ctx;

private:
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_action;
    QPushButton* m_close;
};

}  // namespace zv::batch
