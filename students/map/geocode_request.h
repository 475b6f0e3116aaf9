#pragma once
// One geocoding request to the map, without a window: the selection's records are read, the old
// exchange files removed, "Geo.BatchGeoCode" (or its parcel form) sent as a step of a chain, and the
// answer in Match.txt checked whole before it is written in one transaction.
//
//     GeocodeRequest request(ctx, sql, GeocodeTheme::Schools);
//     if (!request.prepare()) ...                 // nothing selected: nothing is sent
//     request.addTo(*chain);
//     connect(chain, &MapChain::finished, window, [&](const MapReply& reply) {
//         const GeocodeOutcome outcome = request.answer(reply);
//     });
//     chain->start();
//
// The map not running (282) and a map that refuses the request arrive from answer() as zv::Error;
// nothing is changed then. A cancelled chain changes nothing either: the map drops the request.

#include <QColor>
#include <functional>

#include "foundation/context.h"
#include "foundation/lookups/getters.h"
#include "platform/maplink/map_request.h"
#include "students/map/geocode_results.h"

namespace zv::maplink {
class MapChain;
struct MapReply;
}  // namespace zv::maplink

namespace zv::students {

enum class GeocodeStatus {
    Located,          // every record has its position
    PartlyLocated,    // written, but some records were not matched and lost their position
    NothingSelected,  // the selection has no record: nothing sent, nothing changed
    EmptyAnswer,      // Match.txt was missing or empty: nothing changed
    Mismatch,         // Match.txt names a record that was not selected: nothing changed
    Cancelled,        // the user cancelled the wait: nothing changed
    Failed,           // the map was not running or refused the request (told to the user): nothing changed
};

struct GeocodeOutcome {
    GeocodeStatus status = GeocodeStatus::Cancelled;
    int located = 0;
    int emptied = 0;
    bool rightSideIntersection = false;  // a right-side-only stop located at an intersection

    // The answer was written into the rows.
    bool applied() const {
        return status == GeocodeStatus::Located || status == GeocodeStatus::PartlyLocated;
    }
    // What the callers call AddressGeocoded: every selected record is now on the map.
    bool addressGeocoded() const { return status == GeocodeStatus::Located; }
};

// The status line of a request: its text and colour.
using GeocodeProgress = std::function<void(const QString& text, const QColor& colour)>;

// The request text's arguments, in the map's order.
maplink::MapRequest geocodeMapRequest(const Paths& paths, const lookups::GeocodeParams& params,
                                      const QString& selectionSql, GeocodeTheme theme);

// The whole request. `progress` may be empty.
class GeocodeRequest {
public:
    GeocodeRequest(AppContext& ctx, db::Sql selection, GeocodeTheme theme, GeocodeProgress progress = {});

    // Reads the selected records: false when there is none, and nothing is to be sent.
    bool prepare();
    // Adds the request to `chain`: its step asks whether the map is there (282 before anything is
    // cleared), removes the old answers and sends the request.
    void addTo(maplink::MapChain& chain);
    // The outcome of the chain's reply: Cancelled, or the answer read and written. Throws zv::Error
    // for a map that is not there or refused the request, and for a malformed answer.
    GeocodeOutcome answer(const maplink::MapReply& reply);

private:
    AppContext& m_ctx;
    db::Sql m_selection;
    GeocodeTheme m_theme;
    GeocodeProgress m_progress;
    std::vector<GeocodeRecord> m_records;
};

// Reads Match.txt of the program folder and writes it, as the request does after the map's answer.
GeocodeOutcome applyMatchFile(db::Connection& routing, const QString& progPath, GeocodeTheme theme,
                              const std::vector<GeocodeRecord>& records, const QDateTime& stamp,
                              const GeocodeProgress& progress = {});

}  // namespace zv::students
