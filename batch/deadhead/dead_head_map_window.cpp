/*
 * Sends the dead-head requests to the map and then watches the program folder until the results
 * are complete. Calculate_Click starts a chain of requests, sent takes its outcome, and on success
 * Timer2_Timer takes over with one look a second. The window is thus idle, sending or watching,
 * and the action button is disabled in the last two states. Errors from the chain and the watch's
 * own timeout both end in failed, which makes another try possible.
 */
#include "batch/deadhead/dead_head_map_window.h"

#include <QPushButton>

#include "batch/deadhead/dead_head_map_request.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::batch {

namespace {

const QString WorkingText = QStringLiteral(
    "Building Dead Head Map Results File.  NOTE: if you have more than 100 runs then\nthis may take SEVERAL "
    "minutes (possible between 30-60 minutes!)...\n");

}  // namespace

DeadHeadMapWindow::DeadHeadMapWindow(AppContext& ctx, QWidget* parent)
    : StepWindow(ctx, QStringLiteral("frmMapDeadHead"), QStringLiteral("Map Dead Head Time"),
                 QStringLiteral("Calculate"), QStringLiteral("&Map"), parent),
      m_link(new maplink::MapLink(maplink::mapLinkName(ctx.paths.configDir), this)) {
    m_link->setTimeout(ReplyTimeoutMs);
    connect(actionButton(), &QPushButton::clicked, this, &DeadHeadMapWindow::Calculate_Click);
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, &DeadHeadMapWindow::Timer2_Timer);
}

void DeadHeadMapWindow::Calculate_Click() {
    // A direct call can come while the button is disabled; a second chain would delete the results
    // the first is waiting for.
    if (sending() || watching()) {
        return;
    }
    showStatus(WorkingText, StatusYellow);
    actionButton()->setEnabled(false);
    auto* chain = new maplink::MapChain(*m_link);
    // The old results go first: a flag that cannot be removed ends the chain before anything is sent.
    chain->then([this]() -> std::optional<maplink::MapRequest> {
        clearDeadHeadResults(m_ctx.paths.progPath);
        // This step has no request of its own; it only has to run ahead of those added below.
        return std::nullopt;
    });
    for (const maplink::MapRequest& request : deadHeadMapRequests(m_ctx.paths)) {
        chain->then(request);
    }
    connect(chain, &maplink::MapChain::finished, this, &DeadHeadMapWindow::sent);
    // Set before start(), so that sending() is already true and sent() finds the chain even if it
    // finishes during start().
    m_chain = chain;
    chain->start();
}

void DeadHeadMapWindow::sent(const maplink::MapReply& reply) {
    if (m_chain) {
        // The chain is still emitting the signal that led here, so it must not be deleted on the
        // spot.
        m_chain->deleteLater();
    }
    // Ends the sending() state at once; the QPointer would otherwise stay set until the deferred
    // deletion.
    m_chain.clear();
    // A cancel is the user's own doing and gets no message.
    if (reply.isCancelled()) {
        actionButton()->setEnabled(true);
        return;
    }
    if (!reply.ok()) {
        failed(reply.number, reply.text);
        return;
    }
    // AssignDead answers at once and writes the results in the background.
    m_watchedSeconds = 0;
    m_watch.start();
    // The first look comes at once and already counts as 1. The look after 7200 seconds therefore
    // makes 7201, passes the limit and ends the wait at two hours.
    Timer2_Timer();
}

void DeadHeadMapWindow::failed(int number, const QString& text) {
    actionButton()->setEnabled(true);
    if (number == ErrMapNotRunning) {
        showStatus(QStringLiteral("The map is not running."), StatusRed);
        sys::showMessage(
            QStringLiteral("Oops, the ArcView software is NOT running.  This process requires that the "
                           "ArcView software be running with your organization's map loaded.  Please "
                           "load your ArcView project and try again."),
            QStringLiteral("ArcView Not Running"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    // A stale result file that cannot be removed says so in its own words.
    const QString message = number == ErrFileAccess
                                ? text
                                : QStringLiteral("The map did not make the dead head results: error (%1) %2")
                                      .arg(number)
                                      .arg(text);
    showStatus(message, StatusRed);
    sys::showMessage(message, QStringLiteral("Dead Head Map Results"), sys::Buttons::Ok,
                     sys::Icon::Information);
}

void DeadHeadMapWindow::Timer2_Timer() {
    // Checked before the time limit, so results that are complete at the very last look still
    // count as success.
    if (deadHeadResultsDone(m_ctx.paths.progPath)) {
        m_watch.stop();
        actionButton()->setEnabled(true);
        showDone(QStringLiteral("Dead Head Map Results File Complete!"));
        return;
    }
    if (++m_watchedSeconds > ResultTimeoutSeconds) {
        m_watch.stop();
        failed(
            ErrMapTimeout,
            QStringLiteral("the results were not finished within %1 minutes").arg(ResultTimeoutSeconds / 60));
        return;
    }
    showStatus(
        QStringLiteral("Building Dead Head Map Results File.  Current size of Dead Head Map results file: ") +
            text::numberWithSign(static_cast<double>(deadHeadResultSize(m_ctx.paths.progPath))),
        StatusYellow);
}

void DeadHeadMapWindow::stop() {
    // Covers both states: the timer runs while watching, the chain exists while sending. The chain
    // is not deleted here; sent does that once it reports finished.
    m_watch.stop();
    if (m_chain) {
        m_chain->cancel();
    }
}

void DeadHeadMapWindow::reject() {
    // Comes before the base class closes the window, so that no later tick writes a status or
    // shows a timeout message for it.
    stop();
    StepWindow::reject();
}

}  // namespace zv::batch
