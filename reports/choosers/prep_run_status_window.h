#pragma once
// "Preparing Run...": a ready-made status window for a report preparation, with the status text
// and the two bars under a heading.

#include <QWidget>

namespace zv::reports {

class PrepStatusPanel;

class PrepRunStatusWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PrepRunStatusWindow(QWidget* parent = nullptr);
    // What the preparation steps write to.
    PrepStatusPanel* status() const { return m_status; }

private:
    PrepStatusPanel* m_status;
};

}  // namespace zv::reports
