#include "students/map/assign_stop_window.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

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
    for (const RunCheckMessage& m : outcome.runWarnings) {
        sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    }
}

AssignStopWindow::AssignStopWindow(AppContext& ctx, QWidget* parent)
    : MapWaitWindow(ctx, QStringLiteral("frmAssignStop"), QStringLiteral("Locating Stop"),
                    QStringLiteral("Please wait while students are assigned to the closest stop."),
                    QStringLiteral("User stopped Assigning process."), parent) {}

AssignOutcome AssignStopWindow::run(const StopAssignment& request) {
    show();
    raise();
    if (observer()) {
        observer()(*this);
    }
    setRunning(true);
    const AssignOutcome outcome =
        assignStops(m_ctx, link(), request,
                    [this](const QString& text, const QColor& colour) { showStatus(text, colour); });
    setRunning(false);
    link().close();
    tellAssignOutcome(outcome);
    hide();
    return outcome;
}

AssignOutcome runAssignStopWindow(AppContext& ctx, const StopAssignment& request, QWidget* parent) {
    AssignStopWindow window(ctx, parent);
    return window.run(request);
}

}  // namespace zv::students
