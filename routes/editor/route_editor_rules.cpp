/*
 * Tests a route's header before a save and turns the same header into the values to store. It
 * reaches no window and no database itself: the caller supplies plain values and look-up
 * functions, and gets back the first problem with the field to mark, or nothing. Codes are trimmed
 * on both paths, so the code that was tested is the code that is stored.
 */
#include "routes/editor/route_editor_rules.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"

namespace zv::routes {

namespace {

QString trimmedText(const QString& text) {
    return NoNullString(text).trimmed();
}

}  // namespace

// The code in each problem names the test and not its place in the order: 7 is tried second.
std::optional<RouteProblem> checkRouteHeader(const RouteHeaderInput& in, const RouteLookups& lookups) {
    const QString id = trimmedText(in.routeId);
    if (id.isEmpty()) {
        return RouteProblem{1, RouteField::RouteID,
                            QStringLiteral("Oops, you have not entered a RouteID.  Please do so."),
                            QStringLiteral("Blank RouteID")};
    }
    // The text is searched untrimmed, which changes nothing, as none of the five characters is a
    // blank. This comes before the look-up, so otherRoute() is never asked about an id that
    // contains one of them.
    for (QChar c : {QChar('#'), QChar('%'), QChar('*'), QChar('\''), QChar('"')}) {
        if (in.routeId.contains(c)) {
            return RouteProblem{7, RouteField::RouteID,
                                QStringLiteral("Oops, you have entered a routeID using one of the following "
                                               "characters: (#, %, *, \", ') these are not allowed.  Please "
                                               "change your Route ID."),
                                QStringLiteral("Illegal Character in the RouteID")};
        }
    }
    if (const auto other = lookups.otherRoute(id)) {
        return RouteProblem{2, RouteField::RouteID,
                            QStringLiteral("Oops, you have entered a RouteID that is already being used by "
                                           "another route.  The description of the other conflicting route "
                                           "is: ") +
                                other->trimmed() + QStringLiteral(".  Please change the RouteID."),
                            QStringLiteral("Conflicting RouteID")};
    }
    // A blank family is allowed, as are a blank location and vehicle; only a code that is given
    // must be known.
    if (!trimmedText(in.pathclan).isEmpty() && !lookups.pathclanKnown(in.pathclan.trimmed())) {
        return RouteProblem{
            3, RouteField::Pathclan,
            QStringLiteral("Oops, you have entered a Route Family ID that is not in the list.  "
                           "Please do so."),
            QStringLiteral("Invalid Route Family ID")};
    }
    if (!trimmedText(in.areamark).isEmpty() && !lookups.areamarkKnown(in.areamark.trimmed())) {
        return RouteProblem{4, RouteField::Areamark,
                            QStringLiteral("Oops, you have entered a Location Code that is not in the list.  "
                                           "Please do so."),
                            QStringLiteral("Invalid Location Code")};
    }
    // Here 0 stands for no driver and passes without a look-up. The number goes through the same
    // wholePart() as in routeSave(), so the number looked up is the number stored.
    const double driver = NoNullNumber(in.employee);
    if (driver != 0 && !lookups.employeeKnown(QString::number(text::wholePart(driver)))) {
        return RouteProblem{5, RouteField::Employee,
                            QStringLiteral("Oops, you have entered an Employee that is not in the list.  "
                                           "Please do so."),
                            QStringLiteral("Invalid Employee")};
    }
    if (!trimmedText(in.vehicle).isEmpty() && !lookups.vehicleKnown(in.vehicle.trimmed())) {
        return RouteProblem{
            6, RouteField::Vehicle,
            QStringLiteral("Oops, you have entered a Vehicle that is not in the list.  Please "
                           "do so."),
            QStringLiteral("Invalid Vehicle")};
    }
    return std::nullopt;
}

RouteSave routeSave(const RouteHeaderInput& in, bool activeChanged) {
    RouteSave s;
    s.routeId = trimmedText(in.routeId);
    s.routeName = trimmedText(in.routeDesc);
    s.pathclan = trimmedText(in.pathclan);
    s.areamark = trimmedText(in.areamark);
    s.vehicle = trimmedText(in.vehicle);
    s.comment = trimmedText(in.comment);
    // A number beyond any employee number is stored as the nearest the column holds.
    s.empNum = text::wholePart(NoNullNumber(in.employee));
    s.aidEmpNum = text::wholePart(NoNullNumber(in.aid));
    s.garageStopId = in.garageStopId;
    // Assigned only when told of a change; otherwise s.active stays as RouteSave starts it,
    // whatever the box shows.
    if (activeChanged) {
        s.active = in.active;
    }
    return s;
}

}  // namespace zv::routes
