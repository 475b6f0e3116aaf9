#pragma once
// "Calculate Dead Head Time": the dead head of every route, from the runs' first and last stops and the
// travel matrix, optionally after resetting every run's figures. Closes itself 5 seconds after it is done.

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zv {
class AppContext;
}

namespace zv::runs {

class CalcDeadHeadWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CalcDeadHeadWindow(AppContext& ctx, QWidget* parent = nullptr);

    void Calculate_Click();
    QTimer& closeTimer() { return m_closeTimer; }

private:
    AppContext& m_ctx;
    QCheckBox* m_reset = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_calculate = nullptr;
    QTimer m_closeTimer;
};

}  // namespace zv::runs
