#pragma once
// MAPWAIT, "Waiting for Map Results": shown, not modal, while a traced run is awaited. Its
// "Cancel" ends the wait it watches; it closes itself when the wait ends either way.

#include <QWidget>

class QLabel;
class QPushButton;

namespace zv::runs {

class MapResultWaiter;

class MapWaitWindow final : public QWidget {
    Q_OBJECT
public:
    // `lastForm` names who waits ("RUN" = the run editor).
    MapWaitWindow(MapResultWaiter& waiter, QString lastForm, QWidget* parent = nullptr);

    const QString& lastForm() const { return m_lastForm; }
    QString text() const;

private:
    QString m_lastForm;
    QLabel* m_text;
    QPushButton* m_cancel;
};

}  // namespace zv::runs
