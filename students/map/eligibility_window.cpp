/*
 * Shows the wait window around an eligibility check and tells the user how it ended. run() drives
 * an EligibilityRequest: when prepare() already has an outcome it skips the map, otherwise it runs
 * the chain and takes the outcome from the reply. Both ways meet again to close the link, show the
 * message and hide the window. The caller gets the same outcome that the message was based on.
 */
#include "students/map/eligibility_window.h"

#include <QFileInfo>

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

// One callback shared by all windows. Keeping it in a function-local static means it exists by the
// first call, whatever the order in which other globals are set up.
std::function<void(EligibilityWindow&)>& observer() {
    static std::function<void(EligibilityWindow&)> instance;
    return instance;
}

// Splits the path by length, so the folder keeps its spelling and its closing separator:
// "maps/high.bnd" has 13 characters, the name 8, and the first 5 give "maps/".
QString notFoundText(const QString& file) {
    const QFileInfo info(file);
    return QStringLiteral(
               "Oops, the boundry can not be found.  Please verify the boundary file %1 exists and resides "
               "in the "
               "path %2.  Please provide the correct path and name of the boundry in the grade group "
               "maintenance "
               "screen.  Select File, Other, Agetier... from the main menu.")
        .arg(info.fileName(), file.left(file.size() - info.fileName().size()));
}

void tell(const QString& text, const QString& title, sys::Icon icon = sys::Icon::None) {
    sys::showMessage(text, title, sys::Buttons::Ok, icon);
}

}  // namespace

void setEligibilityWindowObserver(std::function<void(EligibilityWindow&)> callback) {
    observer() = std::move(callback);
}

void tellEligibilityOutcome(const EligibilityOutcome& outcome) {
    switch (outcome.status) {
        case EligibilityStatus::NoBoundaryRow:
            tell((outcome.byGrade ? QStringLiteral("Oops, no boundry was found for the grade ")
                                  : QStringLiteral("Oops, no boundry was found for the agetier ")) +
                     outcome.agetier,
                 QStringLiteral("No Boundry"));
            break;
        case EligibilityStatus::NoEnrollmentFile:
            tell(QStringLiteral(
                     "Oops, no boundry was found for the agetier %1.  Please provide the path and name of "
                     "the boundry in the grade group maintenance screen.  Select File, Other, Agetier... "
                     "from the main menu.")
                     .arg(outcome.agetier),
                 QStringLiteral("No Boundry"));
            break;
        case EligibilityStatus::EnrollmentFileMissing:
        // Both statuses share one text, because outcome.file already holds whichever file is
        // missing.
        case EligibilityStatus::WalkZoneFileMissing:
            tell(notFoundText(outcome.file), QStringLiteral("No Boundry Found"));
            break;
        case EligibilityStatus::Mismatch:
            tell(QStringLiteral("Results file does not match selected students"),
                 QStringLiteral("Results File Mismatch"), sys::Icon::Critical);
            break;
        case EligibilityStatus::Failed:
            // The map not running is an expected case with its own help text; other failures show
            // the raw number and text.
            if (outcome.errorNumber == ErrMapNotRunning) {
                tell(mapNotRunningText(), mapNotRunningTitle(), sys::Icon::Information);
            } else {
                tell(QStringLiteral("%1 - %2").arg(outcome.errorNumber).arg(outcome.errorText), QString());
            }
            break;
        // These three end without a message. After an empty answer, the caller learns of it only
        // from the returned status.
        case EligibilityStatus::EmptyAnswer:
        case EligibilityStatus::Done:
        case EligibilityStatus::Cancelled:
            break;
    }
}

void tellEligibilityNotUpdatable() {
    tell(QStringLiteral(
             "The student's eligibility is set to not be updated by the system, if you would like for the "
             "system to update, change the eligibility code and retry."),
         QStringLiteral("ELIGIBILITY NOT UPDATEABLE"), sys::Icon::Information);
}

EligibilityWindow::EligibilityWindow(AppContext& ctx, QWidget* parent)
    : MapWaitWindow(ctx, QStringLiteral("frmEligibility"), QStringLiteral("Determine Eligibility"),
                    QStringLiteral("Please wait while students are located within a boundry."),
                    QStringLiteral("User stopped Boundry checking process."), parent) {}

EligibilityOutcome EligibilityWindow::run(const EligibilityCheck& check) {
    // Shown before prepare(), which already reports progress to this window through showStatus().
    show();
    raise();
    // Called on each run once the window is visible and before any work starts, so the callback
    // can still act on the whole check.
    if (observer()) {
        observer()(*this);
    }
    // The request is a local whose steps refer back to it. That holds because runChain() gives its
    // reply before run() returns; the progress callback relies on this window in the same way.
    EligibilityRequest request(
        m_ctx, check, [this](const QString& text, const QColor& colour) { showStatus(text, colour); });
    EligibilityOutcome outcome;
    if (const std::optional<EligibilityOutcome> early = request.prepare()) {
        outcome = *early;
    } else {
        maplink::MapChain& chain = newChain();
        request.addTo(chain);
        outcome = request.answer(runChain(chain));
    }
    // The link is closed before the message opens, so it isn't held while the user reads. The
    // window hides only after the message is answered.
    link().close();
    tellEligibilityOutcome(outcome);
    hide();
    return outcome;
}

// The window lives just for this call, so nothing may keep a reference to it afterwards, an
// observer's callback included.
EligibilityOutcome runEligibilityWindow(AppContext& ctx, const EligibilityCheck& check, QWidget* parent) {
    EligibilityWindow window(ctx, parent);
    return window.run(check);
}

}  // namespace zv::students
