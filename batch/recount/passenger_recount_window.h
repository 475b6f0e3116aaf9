#pragma once
// Ridertally's window: one button that recounts the passengers of every stop, and its status.

#include <QWidget>

class QLabel;
class QPushButton;

namespace zv {
class AppContext;
}

namespace zv::batch {

class PassengerRecountWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PassengerRecountWindow(AppContext& ctx, QWidget* parent = nullptr);

    void cmdUpdateNumStus_Click();

private:
    void showStatus(const QString& text, const QColor& colour);

    AppContext& m_ctx;
    QPushButton* m_update = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace zv::batch
