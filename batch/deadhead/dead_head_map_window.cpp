#include "batch/deadhead/dead_head_map_window.h"

#include <QPushButton>

#include "batch/deadhead/dead_head_map_request.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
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
                 QStringLiteral("Calculate"), QStringLiteral("&Map"), parent) {
    connect(actionButton(), &QPushButton::clicked, this, &DeadHeadMapWindow::Calculate_Click);
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, &DeadHeadMapWindow::Timer2_Timer);
}

DeadHeadMapWindow::~DeadHeadMapWindow() {
    stop();
}

void DeadHeadMapWindow::Calculate_Click() {
    if (sending() || watching()) {
        return;
    }
    showStatus(WorkingText, StatusYellow);
    try {
        clearDeadHeadResults(m_ctx.paths.progPath);
    } catch (const Error& e) {
        showStatus(e.description(), StatusRed);
        sys::showMessage(e.description(), QStringLiteral("Dead Head Map Results"), sys::Buttons::Ok,
                         sys::Icon::Information);
        return;
    }
    if (!m_link) {
        m_link = std::make_unique<maplink::MapLink>(maplink::mapLinkName(m_ctx.paths.configDir));
    }
    m_requests = deadHeadMapRequests(m_ctx.paths);
    m_next = 0;
    actionButton()->setEnabled(false);
    sendNext();
}

void DeadHeadMapWindow::sendNext() {
    try {
        const maplink::MapReply reply =
            m_link->send(m_requests[static_cast<std::size_t>(m_next)], ReplyTimeoutMs);
        if (reply.status == maplink::MapReply::Status::Cancelled) {
            return;
        }
        if (!reply.ok()) {
            failed(reply.number, reply.text);
            return;
        }
        answered(0, {});
    } catch (const Error& e) {
        failed(e.number(), e.description());
    }
}

void DeadHeadMapWindow::answered(int, const QString&) {
    if (++m_next < static_cast<int>(m_requests.size())) {
        sendNext();
        return;
    }
    // AssignDead answers at once and writes the results in the background.
    m_next = -1;
    m_watchedSeconds = 0;
    m_watch.start();
    Timer2_Timer();
}

void DeadHeadMapWindow::failed(int number, const QString& text) {
    m_next = -1;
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
    const QString message =
        QStringLiteral("The map did not make the dead head results: error (%1) %2").arg(number).arg(text);
    showStatus(message, StatusRed);
    sys::showMessage(message, QStringLiteral("Dead Head Map Results"), sys::Buttons::Ok,
                     sys::Icon::Information);
}

void DeadHeadMapWindow::Timer2_Timer() {
    if (deadHeadResultsDone(m_ctx.paths.progPath)) {
        m_watch.stop();
        actionButton()->setEnabled(true);
        showStatus(QStringLiteral("Dead Head Map Results File Complete!"), StatusGreen);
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
    m_watch.stop();
    if (m_link && m_link->waiting()) {
        m_link->cancel();
    }
    m_next = -1;
}

void DeadHeadMapWindow::reject() {
    stop();
    StepWindow::reject();
}

}  // namespace zv::batch
