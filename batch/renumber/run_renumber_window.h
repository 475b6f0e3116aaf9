#pragma once
// Legrelabel's window: pick a run, type its new id, Renumber.

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zv {
class AppContext;
}
namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::batch {

struct RenumberProblem;

class RunRenumberWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RunRenumberWindow(AppContext& ctx, QWidget* parent = nullptr);

    void Renumber_Click();

private:
    // The checks of the entry; false after showing the first problem.
    bool Check_For_Error();
    void Renumber_Run();
    void showProblem(const RenumberProblem& problem);

    AppContext& m_ctx;
    ui::MultiColumnCombo* m_run = nullptr;
    QLineEdit* m_newRunId = nullptr;
    QLineEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

}  // namespace zv::batch
