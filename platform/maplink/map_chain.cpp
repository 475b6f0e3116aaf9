/*
 * Runs a list of steps strictly in turn over one link. start() queues runNext(), which builds one
 * request, hands it to the link and returns; an OK reply calls runNext() again. A bad reply, a
 * thrown Error, a cancel and the end of the list all pass through finish(), whose flag lets the
 * signal out once before the chain deletes itself.
 */
#include "platform/maplink/map_chain.h"

#include "platform/system/error.h"

#include <QTimer>

namespace zv::maplink {

MapChain::MapChain(MapLink& link) : QObject(&link), m_link(link) {}

MapChain& MapChain::then(MapRequest request) {
    return then([request = std::move(request)]() -> std::optional<MapRequest> { return request; });
}

MapChain& MapChain::then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
}

void MapChain::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    QTimer::singleShot(0, this, &MapChain::runNext);
}

void MapChain::runNext() {
    if (m_finished) {
        return;
    }
    while (m_next < m_steps.size() && !m_stopping) {
        std::optional<MapRequest> request;
        try {
            // The index moves on before the step's body runs, so a step that gives nullopt is
            // passed over and not asked again.
            request = m_steps[m_next++]();
        } catch (const Error& e) {
            finish(MapReply::failure(e.number(), e.description()));
            return;
        }
        if (m_finished) {
            return;  // the step cancelled the chain
        }
        if (!request) {
            continue;
        }
        m_call = m_link.call(*request);
        connect(m_call, &MapLinkCall::finished, this, [this](const MapReply& reply) {
            m_call = nullptr;
            if (!reply.ok()) {
                finish(reply);
                return;
            }
            runNext();
        });
        return;
    }
    finish(MapReply::okay());
}

void MapChain::cancel() {
    if (m_finished) {
        return;
    }
    if (MapLinkCall* call = m_call) {
        m_call = nullptr;
        // Cancelling a call emits its finished() before returning; without this the lambda of
        // runNext() would end the chain from in there.
        disconnect(call, nullptr, this, nullptr);
        call->cancel();
    }
    finish(MapReply::cancelled());
}

void MapChain::finish(const MapReply& reply) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT finished(reply);
    deleteLater();
}

}  // namespace zv::maplink
