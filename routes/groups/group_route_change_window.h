#pragma once
// The group route change window (frmGroupRouteChange, "Group Route Change"), modal over the route search:
// the routes selected there get the ticked new family and location.

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

class QPlainTextEdit;
class QProgressBar;

namespace zv {
class AppContext;
}

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
}  // namespace zv::ui

namespace zv::routes {

class GroupRouteChangeWindow final : public QDialog {
    Q_OBJECT
public:
    // `selectedRouteIds` gives the routes selected in the search list when "Change" is pressed.
    GroupRouteChangeWindow(AppContext& ctx, std::function<QStringList()> selectedRouteIds,
                           QWidget* parent = nullptr);

    void ChangeIt_Click();
    QTimer& timer() { return m_timer; }

Q_SIGNALS:
    // Routes were changed: the search runs again.
    void routesChanged();

private:
    AppContext& m_ctx;
    std::function<QStringList()> m_selectedRouteIds;
    ui::CheckBox* m_changePathclan = nullptr;
    ui::CheckBox* m_changeLocation = nullptr;
    ui::MultiColumnCombo* m_cmbPathclan = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_statMsg = nullptr;
    QTimer m_timer;
};

}  // namespace zv::routes
