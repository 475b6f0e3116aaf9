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

#include <QDialog>

#include "foundation/context.h"
#include "students/map/geocode_request.h"

class QLabel;
class QPushButton;

namespace zv::maplink {
class MapLink;
}

namespace zv::students {

class GeocodeWindow final : public QDialog {
    Q_OBJECT
public:
    GeocodeWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~GeocodeWindow() override;

    // Shows the window, runs the request and hides the window again.
    GeocodeOutcome run(const db::Sql& selection, GeocodeTheme theme);

    void cmdCancel_Click();
    bool running() const { return m_running; }
    QLabel* statusLine() const { return m_status; }

protected:
    void reject() override;  // Escape and the frame's close are Cancel while a request runs

private:
    void showStatus(const QString& text, const QColor& colour);
    void tellOutcome(const GeocodeOutcome& outcome, GeocodeTheme theme);

    AppContext& m_ctx;
    std::unique_ptr<maplink::MapLink> m_link;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_running = false;
};

GeocodeOutcome runGeocodeWindow(AppContext& ctx, const db::Sql& selection, GeocodeTheme theme,
                                QWidget* parent = nullptr);

// Called with every geocoding window as it opens, so that tests can reach the live window.
void setGeocodeWindowObserver(std::function<void(GeocodeWindow&)> observer);

}  // namespace zv::students
