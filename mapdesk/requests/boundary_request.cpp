/*
 * Tests which students lie inside which polygons of a shapefile, writes the pairs to an exchange
 * file and keeps the polygons in the map state as an overlay. A request passes through
 * writeBoundaryTest, which reads the shapes, has studentsInPolygons make the lines, writes the
 * result and then its flag, and last stores the overlay. A failure before that last step leaves
 * the overlays as they were. The setup request runs no test; it stores a folder and raises an
 * event.
 */
#include "mapdesk/requests/boundary_request.h"

#include "mapdesk/requests/exchange_files.h"
#include "platform/maplink/map_reply.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QFileInfo>
#include <QSet>

namespace zv::mapdesk {

// Points and ids grow together, so inside[i] holds the polygon records for ids[i]; students
// without a place enter neither list.
QStringList studentsInPolygons(const PointLayer& students, const geo::PolygonLayer& polygons) {
    std::vector<geo::Point> points;
    std::vector<QString> ids;
    for (std::size_t i = 0; i < students.rows.size(); ++i) {
        if (students.places[i]) {
            points.push_back(*students.places[i]);
            ids.push_back(students.rows[i].text(QStringLiteral("INT_STUID")).trimmed());
        }
    }
    const std::vector<std::vector<uint32_t>> inside = geo::polygonsContainingPoints(polygons, points);
    QStringList lines;
    QSet<QString> seen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].isEmpty()) {
            continue;
        }
        for (const uint32_t record : inside[i]) {
            const QString code = QString::fromStdString(polygons.codes[record]).trimmed();
            if (code.isEmpty()) {
                continue;
            }
            // Comparing whole lines merges polygons that share a code: student 501 inside two
            // polygons of code 12 gives "501,12" once, while overlapping polygons 12 and 15 give
            // two lines.
            const QString line = ids[i] + u',' + code;
            if (!seen.contains(line)) {
                seen.insert(line);
                lines.push_back(line);
            }
        }
    }
    return lines;
}

void writeBoundaryTest(MapState& state, const QString& shapefile, const QString& displayName,
                       const QString& folder) {
    const QString path = sys::resolveCaseBlind(sys::normalizeSeparators(shapefile.trimmed()));
    const PointLayer* students = state.layers.find(QStringLiteral("Students"));
    if (students == nullptr) {
        throw Error(maplink::ErrWrongArguments, QStringLiteral("There is no Students layer on the map"));
    }
    // Without this check a missing field would read as blank ids or fail later, instead of naming
    // the cause. A layer without rows passes and gives an empty result.
    if (!students->rows.empty() && !students->rows.front().has(QStringLiteral("INT_STUID"))) {
        throw Error(ErrDatabase, QStringLiteral("The Students layer has no INT_STUID field"));
    }
    geo::ShapeTable shapes = geo::readShapefile(path.toStdString());
    const geo::PolygonLayer polygons = geo::buildPolygonLayer(shapes, "SCHOOL");
    const QStringList lines = studentsInPolygons(*students, polygons);

    writeExchangeLines(exchangeFile(folder, QStringLiteral("BndryRes.txt")), lines);
    // The flag follows the results, so whoever waits for it finds the lines already written.
    writeDoneFlag(exchangeFile(folder, QStringLiteral("BndryDone.txt")));

    // The shapes are moved here, so this has to come after the polygon layer is built from them. A
    // blank display name falls back to the file name.
    BoundaryOverlay overlay{
        displayName.trimmed().isEmpty() ? QFileInfo(path).fileName() : displayName.trimmed(), path,
        std::move(shapes), -1};
    // Looked up in overlay.shapes because the local table has been moved from.
    overlay.codeField = geo::findShapeField(overlay.shapes, "SCHOOL");
    // Testing the same file again replaces its overlay in place and so keeps its position in the
    // list. The paths compared have been through resolveCaseBlind.
    auto same = std::find_if(state.boundaries.begin(), state.boundaries.end(),
                             [&](const BoundaryOverlay& b) { return b.path == overlay.path; });
    if (same != state.boundaries.end()) {
        *same = std::move(overlay);
    } else {
        state.boundaries.push_back(std::move(overlay));
    }
}

void answerStudentsInSchools(RequestContext& context) {
    requireArguments(context, 4);
    const QString folder = requestFolder(context.state.settings, context.request.text(3));
    stopIfCancelled(context);
    // Argument 1 is not read. The event below is raised only if this returns without throwing.
    writeBoundaryTest(context.state, context.request.text(0), context.request.text(2), folder);
    context.events.boundariesChanged();
}

void answerBoundarySetup(RequestContext& context) {
    requireArguments(context, 1);
    // Stored before the event, so a handler that reads the folder finds the new one.
    context.state.boundaryToolFolder = requestFolder(context.state.settings, context.request.text(0));
    context.events.offerBoundaryTool();
}

}  // namespace zv::mapdesk
