#pragma once
// The small modal window of a map request: a picture-less caption, its label, a coloured status
// line and Cancel, which ends the wait on the window's own link. The eligibility and assignment
// windows are this window with their texts.

#include <QDialog>
#include <memory>

#include "foundation/context.h"

class QLabel;
class QPushButton;

namespace zv::maplink {
class MapLink;
}

namespace zv::students {

class MapWaitWindow : public QDialog {
    Q_OBJECT
public:
    MapWaitWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& label,
                  const QString& cancelledText, QWidget* parent = nullptr);
    ~MapWaitWindow() override;

    void cmdCancel_Click();
    bool running() const { return m_running; }
    QLabel* statusLine() const { return m_status; }
    maplink::MapLink& link() { return *m_link; }
    void showStatus(const QString& text, const QColor& colour);

protected:
    void reject() override;  // Escape and the frame's close are Cancel while a request runs
    void setRunning(bool running) { m_running = running; }
    AppContext& m_ctx;

private:
    std::unique_ptr<maplink::MapLink> m_link;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_cancelledText;
    bool m_running = false;
};

}  // namespace zv::students
