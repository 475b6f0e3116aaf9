#pragma once
// The geocoding window "Geocode" (frmGeocode): a small modal window that runs one geocoding
// request, shows its progress and offers Cancel. Stops, schools and students use it alike:
//
//     const GeocodeOutcome outcome = runGeocodeWindow(ctx, sql, GeocodeTheme::Schools, this);
//     if (outcome.addressGeocoded()) ...   // AddressGeocoded
//     if (outcome.rightSideIntersection) ...   // stops: RightSideIntersection
//
// It tells the user itself when the map is not running, when the selection is empty, when the
// answer does not match the selection, and when the user cancels; other failures go to the error
// handler ("Map_GeocodeStops of Module: frmGeocode.") and the program goes on.

#include "foundation/context.h"
#include "students/map/geocode_request.h"
#include "students/map/map_wait_window.h"

namespace zv::students {

// The map-wait window with the geocoding texts.
class GeocodeWindow final : public MapWaitWindow {
    Q_OBJECT
public:
    GeocodeWindow(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the window, runs the request and hides the window again.
    GeocodeOutcome run(const db::Sql& selection, GeocodeTheme theme);

private:
    void tellOutcome(const GeocodeOutcome& outcome, GeocodeTheme theme);
};

GeocodeOutcome runGeocodeWindow(AppContext& ctx, const db::Sql& selection, GeocodeTheme theme,
                                QWidget* parent = nullptr);

// Called with every geocoding window as it opens, so that tests can reach the live window.
void setGeocodeWindowObserver(std::function<void(GeocodeWindow&)> observer);

}  // namespace zv::students
