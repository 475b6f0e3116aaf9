/*
 * Runs one assignment request behind a modal wait window and reports how it ended. The request
 * prepares itself, adds its steps to a fresh chain, and turns the chain's reply into an outcome
 * once the window is hidden. Messages come last, so they never appear over a window that is still
 * waiting. runSteps can also be called alone with a chain built elsewhere, in which case the
 * caller interprets the reply and tells the user.
 */
#include "students/map/assign_stop_window.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

// The callback lives in a function-local static, so it is constructed on first use and shared by
// all windows of the process.
std::function<void(AssignStopWindow&)>& observer() {
    static std::function<void(AssignStopWindow&)> instance;
    return instance;
}

}  // namespace

void setAssignStopWindowObserver(std::function<void(AssignStopWindow&)> callback) {
    observer() = std::move(callback);
}

void tellAssignOutcome(const AssignOutcome& outcome) {
    if (outcome.status == AssignStatus::Failed) {
        if (outcome.errorNumber == ErrMapNotRunning) {
            sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
        } else {
            sys::showMessage(QStringLiteral("%1 - %2").arg(outcome.errorNumber).arg(outcome.errorText),
                             QString(), sys::Buttons::Ok, sys::Icon::None);
        }
    }
    // Runs whatever the status is, so warnings carried by a failed outcome are shown after its
    // error.
    for (const RunCheckMessage& m : outcome.runWarnings) {
        sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    }
}

AssignStopWindow::AssignStopWindow(AppContext& ctx, QWidget* parent)
    : MapWaitWindow(ctx, QStringLiteral("frmAssignStop"), QStringLiteral("Locating Stop"),
                    QStringLiteral("Please wait while students are assigned to the closest stop."),
                    QStringLiteral("User stopped Assigning process."), parent) {}

MapProgress AssignStopWindow::progress() {
    return [this](const QString& text, const QColor& colour) { showStatus(text, colour); };
}

maplink::MapReply AssignStopWindow::runSteps(maplink::MapChain& chain) {
    show();
    raise();
    // Called after the window is shown and before the chain starts, since runChain does not return
    // until there is a reply.
    if (observer()) {
        observer()(*this);
    }
    const maplink::MapReply reply = runChain(chain);
    link().close();
    hide();
    return reply;
}

AssignOutcome AssignStopWindow::run(const StopAssignment& request) {
    AssignRequest assignment(m_ctx, request, progress());
    // An outcome here means prepare has already settled the request. It is returned without
    // tellAssignOutcome, so no message is shown for it.
    if (const std::optional<AssignOutcome> early = assignment.prepare()) {
        return *early;  // nothing to send: the window is not shown
    }
    maplink::MapChain& chain = newChain();
    assignment.addTo(chain);
    const AssignOutcome outcome = assignment.answer(runSteps(chain));
    tellAssignOutcome(outcome);
    return outcome;
}

AssignOutcome runAssignStopWindow(AppContext& ctx, const StopAssignment& request, QWidget* parent) {
    AssignStopWindow window(ctx, parent);
    return window.run(request);
}

}  // namespace zv::students
