#pragma once
// Perimetry's window, "Students Found in Boundaries": waits (on a timer, Exit live) for the map's boundary
// done flag, loads the result file, and shows the students per school, or per school and grade.

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace zv {
class AppContext;
}
namespace zv::ui {
class MultiColumnList;
}

namespace zv::batch {

class BoundaryViewerWindow final : public QWidget {
    Q_OBJECT
public:
    explicit BoundaryViewerWindow(AppContext& ctx, QWidget* parent = nullptr);

    // One look at the done flag; the timer calls it every half second until the flag holds a line.
    void lookForResults();
    void Recalc_Click();
    void Print_Click();
    bool waiting() const { return m_poll.isActive(); }
    QTimer& pollTimer() { return m_poll; }

private:
    void loadResults();
    void showStatus(const QString& text, const QColor& colour);

    AppContext& m_ctx;
    QTimer m_poll;
    QLabel* m_status = nullptr;
    ui::MultiColumnList* m_list = nullptr;
    QComboBox* m_totalBy = nullptr;
    QPushButton* m_recalc = nullptr;
    QPushButton* m_print = nullptr;
};

}  // namespace zv::batch
