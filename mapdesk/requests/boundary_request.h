#pragma once
#include "mapdesk/requests/request_context.h"

namespace zv::mapdesk {

// The pairs of the boundary test: "INT_STUID,school" for each student of the layer and each
// polygon that contains it, in layer order and then polygon order, each pair once.
QStringList studentsInPolygons(const PointLayer& students, const geo::PolygonLayer& polygons);

// Runs the test of the "Students" layer against a polygon file and writes BndryRes.txt, then
// BndryDone.txt, into `folder`. Also puts the polygons on show under `displayName`.
void writeBoundaryTest(MapState& state, const QString& shapefile, const QString& displayName,
                       const QString& folder);

// Boundry.GetStudentsInSchools {shapefile, "Enrollment", display name, folder}.
void answerStudentsInSchools(RequestContext& context);
// Boundry.Setup {program folder}: remembers the folder and offers the boundary tool.
void answerBoundarySetup(RequestContext& context);

}  // namespace zv::mapdesk
