#pragma once
// The small modal window of a map request: a picture-less caption, its label, a coloured status
// line and Cancel, which ends the wait on the window's own link. The eligibility and assignment
// windows are this window with their texts.
//
// runChain() shows the window modally while a chain of requests proceeds on its link and closes it
// when the chain finishes; runChains() does so for chains that follow one another (a request per
// school). Cancel, Escape and closing the window end the chain at once with a Cancelled reply and
// start no other; the map drops the request in progress.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "foundation/context.h"

class QLabel;
class QPushButton;

namespace zv::maplink {
class MapChain;
class MapLink;
struct MapReply;
}  // namespace zv::maplink

namespace zv::students {

class MapWaitWindow : public QDialog {
    Q_OBJECT
public:
    MapWaitWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& label,
                  const QString& cancelledText, QWidget* parent = nullptr);
    // `cancelledText` empty: Cancel shows no message of its own.
    ~MapWaitWindow() override;

    void cmdCancel_Click();
    bool running() const { return m_running; }
    QLabel* statusLine() const { return m_status; }
    maplink::MapLink& link() { return *m_link; }
    // A new chain on the window's link, for runChain().
    maplink::MapChain& newChain();
    // Runs `chain` while the window is shown modally; its one reply.
    maplink::MapReply runChain(maplink::MapChain& chain);
    // Runs chains one after another while the window is shown modally. `next` is given the reply of
    // the chain before (none for the first) and gives the next chain, made by newChain(), or nullptr
    // when the work is done; a zv::Error that it throws ends the work with that number. The reply
    // is the last chain's; after a Cancel, Cancelled.
    using NextChain = std::function<maplink::MapChain*(const maplink::MapReply* previous)>;
    maplink::MapReply runChains(const NextChain& next);
    void showStatus(const QString& text, const QColor& colour);

protected:
    void reject() override;  // Escape and the frame's close are Cancel while a request runs
    void setRunning(bool running) { m_running = running; }
    AppContext& m_ctx;

private:
    std::unique_ptr<maplink::MapLink> m_link;
    QPointer<maplink::MapChain> m_chain;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_cancelledText;
    bool m_running = false;
};

}  // namespace zv::students
