/*
 * Suggests a run for a trip by measuring from the student to candidate stops on the map and
 * reading the run of the stop that was found. suggestRunForTrip checks the selected trip and its
 * address, then hands over to SuggestRun, which can also be called directly for a trip already
 * known to be on the map. That builds the stop selection, lets runSuggestionWindow do the map
 * request, and turns the result into a message and a returned run. The run is empty when there is
 * nothing to suggest.
 */
#include "students/trips/run_suggestion.h"

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/seams.h"
#include "students/map/assign_stop_window.h"
#include "students/map/assign_store.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_assignment.h"
#include "students/trips/trip_queries.h"
#include "students/trips/trip_store.h"

namespace zv::students {

RunSuggestion runSuggestionWindow(AppContext& ctx, const db::Sql& students, const db::Sql& stops,
                                  const db::Sql& trips, QWidget* parent) {
    RunSuggestion suggestion;
    // Declared before the request, which reports through this window's progress, so the window is
    // destroyed after it.
    AssignStopWindow window(ctx, parent);
    MeasureToStops request(ctx, students, stops, SuggestionSearchFeet, window.progress());
    if (const std::optional<AssignOutcome> early = request.prepare()) {
        // Returns with everyLineFoundAStop still false, so found() is false whatever the status
        // says.
        suggestion.request = *early;  // nothing to send
        return suggestion;
    }
    maplink::MapChain& chain = window.newChain();
    request.addTo(chain);
    suggestion.request = request.answer(window.runSteps(chain));
    tellAssignOutcome(suggestion.request);
    if (suggestion.request.status != AssignStatus::Assigned) {
        return suggestion;
    }
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const std::vector<AssignTrip> tripRows = readAssignTrips(routing, trips);
    // Starts as true and is cleared by the first line without a stop. With no lines at all it
    // stays true while `run` stays empty, which is why the caller tests both.
    suggestion.everyLineFoundAStop = true;
    for (const AssignLine& line : request.lines()) {
        if (!line.stopId) {
            suggestion.everyLineFoundAStop = false;
            continue;
        }
        // Each line with a stop starts afresh, so the result belongs to the last such line and
        // does not keep a run from an earlier one.
        suggestion.run.clear();
        for (const AssignTrip& trip : tripRows) {
            // A line names a student and address but no trip type; the first trip row with that
            // pair supplies it. The caller's selection should therefore hold one trip type per
            // address.
            if (trip.key.stuId == line.stuId && trip.key.addressId == line.addressId) {
                if (const auto served = stopTripType(routing, *line.stopId, trip.key.ridekind)) {
                    suggestion.run = served->run;
                }
                break;
            }
        }
    }
    return suggestion;
}

namespace {

QString suggestRun(AppContext& ctx, const QString& ridekind, const db::Sql& studentSql, const QString& school,
                   QWidget* parent) {
    const bool schoolOnly = schoolInStopAssignment(ctx.connection(Database::Zivavid));
    const db::Sql stops = renderedForMap(candidateStopSelection({ridekind, school, schoolOnly, true}));
    // The student selection goes in twice: rendered for the map, and with its parameters bound for
    // reading the trips from the database.
    const RunSuggestion suggestion =
        runSuggestionWindow(ctx, renderedForMap(studentSql), stops, studentSql, parent);
    // A stop can be found and still have no run for this trip type; that ends in the same message
    // as finding no stop.
    if (suggestion.found() && !suggestion.run.isEmpty()) {
        sys::showMessage(QStringLiteral("Run %1 might be a good choice for this stop's %2 trip.")
                             .arg(suggestion.run.trimmed(), ridekind.trimmed()),
                         QStringLiteral("Suggested Run"), sys::Buttons::Ok, sys::Icon::Information);
        return suggestion.run.trimmed();
    }
    sys::showMessage(
        QStringLiteral("Sorry, no run can be suggested.  There are no other stops in the area serving "
                       "the same ridekinds."),
        QStringLiteral("No Run Suggested"), sys::Buttons::Ok, sys::Icon::None);
    return {};
}

}  // namespace

// Returns the trimmed run, or an empty string when none was suggested or an error cut the work
// short.
QString SuggestRun(AppContext& ctx, const QString& ridekind, const db::Sql& studentSql, const QString& school,
                   QWidget* parent) {
    QString run;
    trap(ctx, QStringLiteral("SuggestRun of Module: mdlStudent."),
         [&] { run = suggestRun(ctx, ridekind, studentSql, school, parent); });
    return run;
}

// Both checks come before SuggestRun so that the user is told what to do first, instead of getting
// the general message that no run was found.
void suggestRunForTrip(AppContext& ctx, const StudentOnWindow& student,
                       const std::optional<StudentTripRow>& trip, QWidget* parent) {
    if (!trip) {
        sys::showMessage(QStringLiteral("Please select an entry in the list before trying to suggest a run."),
                         QStringLiteral("Nothing Selected"));
        return;
    }
    if (!addressOnMap(ctx, student.intStuId, trip->addressId)) {
        sys::showMessage(
            QStringLiteral("Oops, the address must be geocoded before a run can be suggested.  Please "
                           "geocode address and try again."),
            QStringLiteral("Address Not On Map"));
        return;
    }
    // Narrowed to this one student, address and trip type, so a student's other trips cannot
    // affect the suggestion.
    SuggestRun(ctx, trip->ridekind, studentTripSelection(student.intStuId, trip->addressId, trip->ridekind),
               student.school, parent);
}

}  // namespace zv::students
