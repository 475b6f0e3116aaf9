#pragma once
// "Map Dead Head Time", step 2 of the dead-head preparation: the old results removed, the two layers and
// "AssignDead" sent without blocking the window, then a look each second until both done flags are there,
// with the size of the time file meanwhile. Close always works: it cancels what is in flight.

#include <QPointer>
#include <QTimer>

#include "batch/deadhead/step_window.h"
#include "platform/maplink/map_request.h"

namespace zv::maplink {
class MapChain;
class MapLink;
struct MapReply;
}  // namespace zv::maplink

namespace zv::batch {

class DeadHeadMapWindow final : public StepWindow {
    Q_OBJECT
public:
    explicit DeadHeadMapWindow(AppContext& ctx, QWidget* parent = nullptr);

    void Calculate_Click();
    // One look at the done flags; the timer calls it every second.
    void Timer2_Timer();
    bool sending() const { return !m_chain.isNull(); }
    bool watching() const { return m_watch.isActive(); }
    QTimer& watchTimer() { return m_watch; }

    // The longest wait for each answer of the map, and for the results once AssignDead was answered.
    static constexpr int ReplyTimeoutMs = 60 * 1000;
    static constexpr int ResultTimeoutSeconds = 2 * 60 * 60;

protected:
    void reject() override;  // Close and Escape: cancels the request and the watch

private:
    void sent(const maplink::MapReply& reply);
    void failed(int number, const QString& text);
    void stop();

    maplink::MapLink* m_link = nullptr;
    QPointer<maplink::MapChain> m_chain;  // the requests in flight
    QTimer m_watch;
    int m_watchedSeconds = 0;
};

}  // namespace zv::batch
