/*
 * Turns a shapefile of closed streets into closures on the street network and stores them in the
 * map state. A non-blank third argument selects the closures for traces, a blank one those for the
 * next assignment, and both ways end in the same apply step.
 */
#include "mapdesk/requests/close_streets_request.h"

#include "platform/system/files.h"

namespace zv::mapdesk {

void answerCloseStreets(RequestContext& context) {
    requireArguments(context, 3);
    const maplink::MapRequest& r = context.request;
    const bool close = r.flag(0);
    const QString file = r.text(1).trimmed();
    const bool forTraces = !r.text(2).trimmed().isEmpty();
    ClosedStreetState& closed = context.state.closed;

    auto apply = [&](geo::ClosedStreets streets, geo::ShapeTable lines) {
        if (forTraces) {
            closed.forTraces = std::move(streets);
            closed.traceLines = std::move(lines);
            closed.traceFile = file;
            closed.traceClosuresFailed = false;
        } else {
            closed.forNextAssignment = std::move(streets);
        }
        context.events.closedStreetsChanged();
    };

    // Clearing goes through apply with empty values, which also resets the failure mark for
    // traces.
    if (!close || file.isEmpty()) {
        apply({}, {});
        return;
    }
    try {
        const QString path = sys::resolveCaseBlind(sys::normalizeSeparators(file));
        geo::ShapeTable lines = geo::readShapefile(path.toStdString());
        const std::shared_ptr<const StreetMap> streets = context.state.streets();
        // The match needs the lines, so it must run before they are moved into apply.
        geo::ClosedStreets flags = geo::findClosedStreets(streets->network, lines);
        apply(std::move(flags), std::move(lines));
    } catch (...) {
        // Old trace closures are dropped rather than kept beside a file that failed. Without a
        // legend, the closures waiting for the next assignment stay as they were.
        if (forTraces) {
            closed.forTraces.clear();
            closed.traceLines = {};
            closed.traceFile = file;
            closed.traceClosuresFailed = true;
            context.events.closedStreetsChanged();
        }
        throw;
    }
}

}  // namespace zv::mapdesk
