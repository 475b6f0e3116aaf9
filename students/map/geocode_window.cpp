/*
 * Runs one geocoding request behind a waiting window and reports how it ended. run() shows the
 * window, hands it to the observer, and then prepares the request, runs its chain and reads the
 * answer inside trapAndContinue(). The result goes into an outcome that starts as Failed, so an
 * error on the way leaves that status standing. Closing the link, telling the user and hiding the
 * window follow outside the trapped part.
 */
#include "students/map/geocode_window.h"

#include "foundation/error_handler.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// initialise their globals. It holds one callback; setting another replaces it, and an empty one
// switches it off.
std::function<void(GeocodeWindow&)>& observer() {
    static std::function<void(GeocodeWindow&)> instance;
    return instance;
}

// The mixed case shows: the mismatch message uses the word as it stands, while the empty-selection
// message changes its case first.
QString kindWord(GeocodeTheme theme) {
    switch (theme) {
        case GeocodeTheme::Students:
            return QStringLiteral("students");
        case GeocodeTheme::Stops:
            return QStringLiteral("stops");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("Schools");
}

}  // namespace

void setGeocodeWindowObserver(std::function<void(GeocodeWindow&)> callback) {
    observer() = std::move(callback);
}

GeocodeWindow::GeocodeWindow(AppContext& ctx, QWidget* parent)
    : MapWaitWindow(ctx, QStringLiteral("frmGeocode"), QStringLiteral("Geocode"),
                    QStringLiteral("Please wait while the addresses are located on the map."),
                    QStringLiteral("User stopped Geocoding process."), parent) {}

void GeocodeWindow::tellOutcome(const GeocodeOutcome& outcome, GeocodeTheme theme) {
    switch (outcome.status) {
        case GeocodeStatus::NothingSelected: {
            // For stops this gives "No stops were selected to be geocoded" under the title "ERROR
            // SELECTING STOPS".
            const QString word = kindWord(theme).toLower();
            sys::showMessage(QStringLiteral("No %1 were selected to be geocoded").arg(word),
                             QStringLiteral("ERROR SELECTING %1").arg(word.toUpper()), sys::Buttons::Ok,
                             sys::Icon::Information);
            break;
        }
        case GeocodeStatus::Mismatch:
            sys::showMessage(QStringLiteral("Results file does not match geocoded %1").arg(kindWord(theme)),
                             QStringLiteral("Results File Mismatch"), sys::Buttons::Ok, sys::Icon::Critical);
            break;
        case GeocodeStatus::Located:
        case GeocodeStatus::PartlyLocated:
            showStatus(QStringLiteral("%1 were Geocoded...").arg(themeText(theme)), QColor(0, 255, 0));
            break;
        case GeocodeStatus::EmptyAnswer:
        case GeocodeStatus::Cancelled:
        case GeocodeStatus::Failed:
            break;
    }
}

GeocodeOutcome GeocodeWindow::run(const db::Sql& selection, GeocodeTheme theme) {
    GeocodeOutcome outcome;
    // Set explicitly because a new outcome starts as Cancelled, which would misreport an error.
    outcome.status = GeocodeStatus::Failed;
    show();
    raise();
    // Called before the request starts, so a test has the window in hand before the wait begins.
    if (observer()) {
        observer()(*this);
    }
    trapAndContinue(m_ctx, QStringLiteral("Map_GeocodeStops of Module: frmGeocode."), [&] {
        // The request lives only inside this lambda, while the chain's step points to it;
        // runChain() has to be finished before it goes out of scope.
        GeocodeRequest request(m_ctx, selection, theme, [this](const QString& text, const QColor& colour) {
            showStatus(text, colour);
        });
        if (!request.prepare()) {
            // The return leaves only the lambda; the closing steps below still run.
            outcome.status = GeocodeStatus::NothingSelected;
            return;
        }
        maplink::MapChain& chain = newChain();
        request.addTo(chain);
        const maplink::MapReply reply = runChain(chain);
        // Handled before answer(), which would throw it as an error and send it to the general
        // handler. The outcome stays Failed.
        if (reply.number == ErrMapNotRunning) {
            sys::showMessage(mapNotRunningForGeocodingText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
            return;
        }
        outcome = request.answer(reply);
    });
    link().close();
    tellOutcome(outcome, theme);
    hide();
    return outcome;
}

GeocodeOutcome runGeocodeWindow(AppContext& ctx, const db::Sql& selection, GeocodeTheme theme,
                                QWidget* parent) {
    GeocodeWindow window(ctx, parent);
    return window.run(selection, theme);
}

}  // namespace zv::students
