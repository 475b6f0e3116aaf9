/*
 * Finds the nearest stop within a walking limit for the placed students of the map and writes the
 * pairs to an exchange file. Stops go into the candidates kept in the map state, while students
 * become two parallel lists, output keys and points, whose index also selects the search result.
 * Closures left for the next assignment are taken out of the state and used once. The done flag is
 * written last, after the results.
 */
#include "mapdesk/requests/assign_stop_request.h"

#include "geo/street_paths.h"
#include "mapdesk/requests/exchange_files.h"
#include "platform/maplink/map_reply.h"
#include "platform/system/error.h"

#include <QSet>

namespace zv::mapdesk {

namespace {

// The reference points into the map state's layers and is not a copy, so it is good only while the
// layer stays there.
const PointLayer& requireLayer(const MapState& state, const QString& name) {
    const PointLayer* layer = state.layers.find(name);
    if (layer == nullptr) {
        throw Error(maplink::ErrWrongArguments, QStringLiteral("There is no %1 layer on the map").arg(name));
    }
    return *layer;
}

// The first row stands for the whole layer. A layer without rows passes, and an empty Students
// layer then gives a file with just the header.
void requireColumn(const PointLayer& layer, const QString& column) {
    if (!layer.rows.empty() && !layer.rows.front().has(column)) {
        throw Error(ErrDatabase, QStringLiteral("The %1 layer has no %2 field").arg(layer.name, column));
    }
}

}  // namespace

void answerAssignStop(RequestContext& context) {
    requireArguments(context, 4);
    const maplink::MapRequest& r = context.request;
    const QString studentKey = r.text(0).trimmed();
    const QString stopKey = r.text(1).trimmed();
    // Text that is no number reads as 0 and a negative limit is raised to 0. The search is then
    // skipped and the students get lines without a stop.
    const double maxFeet = std::max(0.0, r.text(2).trimmed().toDouble());
    const QString folder = requestFolder(context.state.settings, r.text(3));
    // The closures of a CloseStreets without a legend hold for this one assignment.
    const geo::ClosedStreets closed = context.state.closed.forNextAssignment.value_or(geo::ClosedStreets{});
    // Cleared before the layers are checked, so a request that fails on a missing layer or field
    // has used up the closures too.
    context.state.closed.forNextAssignment.reset();

    const PointLayer& students = requireLayer(context.state, QStringLiteral("Students"));
    const PointLayer& stops = requireLayer(context.state, QStringLiteral("Stops"));
    requireColumn(students, studentKey);
    requireColumn(students, QStringLiteral("ADDRESSID"));
    requireColumn(stops, stopKey);

    StopCandidates& candidates = context.state.assignmentStops;
    candidates.take(stops, stopKey);

    QStringList lineKeys;
    std::vector<geo::Point> points;
    QSet<QString> seen;
    LayerColumn studentColumn(studentKey);
    LayerColumn addressColumn(QStringLiteral("ADDRESSID"));
    for (std::size_t i = 0; i < students.rows.size(); ++i) {
        // A student without a place gets no line at all, unlike a placed student with no stop in
        // reach, whose line ends in ",,0".
        if (!students.places[i]) {
            continue;
        }
        const db::Row& row = students.rows[i];
        // The key is also the start of the output line. Two placed rows of student 501 at address
        // 77 both give "501,77", and the first one's place is used; address 78 would give a second
        // line.
        const QString key =
            row.textAt(studentColumn.of(row)).trimmed() + u',' + row.textAt(addressColumn.of(row)).trimmed();
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        lineKeys.push_back(key);
        points.push_back(*students.places[i]);
    }

    // Sized before the search, so that the loop below can index it even when the search is
    // skipped.
    std::vector<geo::NearestStop> nearest(points.size());
    if (!points.empty() && !candidates.empty() && maxFeet > 0) {
        const std::shared_ptr<const StreetMap> streets = context.state.streets();
        nearest = geo::findNearestSnappedStops(streets->network, candidates.places(streets), points, maxFeet,
                                               closed, candidates.ranks());
    }
    QStringList lines{QStringLiteral("INT_STUID,ADDRESSID,INT_STOPID,FEET")};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const geo::NearestStop& found = nearest[i];
        // found.stop is an index into candidates.ids(), so the ids must keep the order of the
        // places handed to the search.
        if (found.stop >= 0 && found.feet <= maxFeet) {
            lines.push_back(lineKeys[static_cast<qsizetype>(i)] + u',' + candidates.ids()[found.stop] + u',' +
                            shortNumberText(found.feet, 2));
        } else {
            lines.push_back(lineKeys[static_cast<qsizetype>(i)] + QStringLiteral(",,0"));
        }
    }
    // Last chance to stop: a request cancelled by now writes neither file.
    stopIfCancelled(context);
    writeExchangeLines(exchangeFile(folder, QStringLiteral("AsgnRes.txt")), lines);
    writeDoneFlag(exchangeFile(folder, QStringLiteral("AsgnDone.txt")));
    context.events.notice(QStringLiteral("Assigned stops to %1 students").arg(points.size()));
}

}  // namespace zv::mapdesk
