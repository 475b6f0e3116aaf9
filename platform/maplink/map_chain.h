#pragma once
// Requests sent one after another on a link, for the map work that takes several: each step is built
// when its turn comes, so the files it needs are cleared or written just before it goes out. The
// first reply that is not OK ends the chain, and the chain's finished() says so once.
//
//     auto* chain = new zv::maplink::MapChain(*link);
//     chain->then(showPointsRequest)
//         .then([&]() -> std::optional<MapRequest> {
//             removeDoneFlag();                 // may throw zv::Error: the chain ends with its number
//             return assignStopRequest;         // or std::nullopt: this step is left out
//         });
//     connect(cancelButton, &QPushButton::clicked, chain, &zv::maplink::MapChain::cancel);
//     connect(chain, &zv::maplink::MapChain::finished, window, [](const MapReply& reply) { ... });
//     chain->start();
//
// The chain belongs to its link: when the link goes (its window was closed), the chain ends without a
// signal and the map drops the request in progress.

#include "platform/maplink/map_link.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace zv::maplink {

class MapChain final : public QObject {
    Q_OBJECT
public:
    using Step = std::function<std::optional<MapRequest>()>;

    explicit MapChain(MapLink& link);

    MapChain& then(MapRequest request);
    MapChain& then(Step step);
    // Inside a step: no step after this one runs, and the chain ends with OK once this one has.
    void stopAfterThisStep() { m_stopping = true; }

    // Runs the steps, from the event loop: finished() never comes from inside start().
    void start();
    bool isFinished() const { return m_finished; }
    MapLink& link() const { return m_link; }

public Q_SLOTS:
    // Ends the chain at once with a Cancelled reply; the request in progress is dropped by the map.
    void cancel();

Q_SIGNALS:
    // Exactly once: OK after the last step, else the first reply that was not OK (the map's ERR, 282,
    // 286, or a zv::Error that a step threw, as a Failed reply with its number), or Cancelled.
    void finished(const zv::maplink::MapReply& reply);

private:
    void runNext();
    void finish(const MapReply& reply);

    MapLink& m_link;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<MapLinkCall> m_call;
    bool m_started = false;
    bool m_stopping = false;
    bool m_finished = false;
};

}  // namespace zv::maplink
