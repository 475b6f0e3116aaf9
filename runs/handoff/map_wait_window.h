#pragma once
// MAPWAIT, "Waiting for Map Results": shown, not modal, while a traced run is awaited. Its
// "Cancel", Escape and its close button end the wait it watches; it closes itself when the wait ends
// either way. It is a window of its own, not a child of the window that waits, so that it stays live
// while that window is disabled; it goes with its waiter.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zv::runs {

class MapResultWaiter;

class MapWaitWindow final : public QWidget {
    Q_OBJECT
public:
    // `lastForm` names who waits ("RUN" = the run editor); the window is placed over `owner`.
    MapWaitWindow(MapResultWaiter& waiter, QString lastForm, QWidget* owner = nullptr);

    const QString& lastForm() const { return m_lastForm; }
    QString text() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<MapResultWaiter> m_waiter;
    QString m_lastForm;
    QLabel* m_text;
    QPushButton* m_cancel;
};

}  // namespace zv::runs
