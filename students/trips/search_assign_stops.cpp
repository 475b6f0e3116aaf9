#include "students/trips/search_assign_stops.h"

#include <QApplication>

#include "foundation/error_handler.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/page_layout.h"
#include "students/map/assign_stop_window.h"
#include "students/map/assign_store.h"
#include "students/map/eligibility_store.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_assignment.h"
#include "students/trips/trip_queries.h"

namespace zv::students {

namespace {

const char* const GroupCondition =
    "selstu.SCHOOL = ? AND selstu.RIDEKIND = ? AND selstu.AGETIER = ? AND ELIGIBILITY.ELIGIBLE = 1";

struct Group {
    QString school, ridekind, agetier;
};

using ui::WaitCursor;

void tellSelectStudents() {
    sys::showMessage(QStringLiteral("Sorry, you must first select a valid list of students and ridekinds."),
                     QStringLiteral("Select Students"));
}

// The request's own steps, in the assignment window's status line and, as the search window's status
// line words them for the group, in that one.
MapProgress groupStatus(const SearchAssignmentHooks& hooks, const Group& g, AssignStopWindow& window) {
    return [&hooks, g, own = window.progress()](const QString& text, const QColor& colour) {
        own(text, colour);
        if (text == QLatin1String("Sending students to the map...")) {
            tellProgress(
                hooks.status,
                QStringLiteral("Sending students for %1 and %2 to the map...").arg(g.school, g.ridekind),
                colour);
        } else if (text == QLatin1String("Sending stops to the map...")) {
            tellProgress(
                hooks.status,
                QStringLiteral("Sending stops for %1 and %2 to the map...").arg(g.school, g.ridekind),
                colour);
        } else if (text == QLatin1String("Matching students with stops...")) {
            tellProgress(hooks.status, text, colour);
        }
    };
}

}  // namespace

bool isTripModeSearch(db::Connection& routing, const db::Sql& search) {
    QString rest = fromPart(search.text).trimmed();
    while (rest.endsWith(u';')) {
        rest.chop(1);
    }
    if (rest.isEmpty()) {
        return false;
    }
    try {
        routing.firstRow(db::Sql(QStringLiteral("SELECT GRADE.AGETIER, STU_ADDR_RIDEKIND.RIDEKIND, "
                                                "STU_ADDR_RIDEKIND.INT_STOPID, STOP.STOPID, "
                                                "QRY_STOPRUNROUTE.TIME_AT_STOP, STU_ADDR.ADDRESSID, "
                                                "STUDENT.INT_STUID ") +
                                     rest + QStringLiteral(" LIMIT 0"),
                                 search.params));
        return true;
    } catch (const Error&) {
        return false;  // its FROM part lacks one of them
    }
}

db::Sql groupStudents(const QString& school, const QString& ridekind, const QString& agetier) {
    return renderedForMap(db::Sql(QStringLiteral("SELECT selstu.* FROM selstu LEFT JOIN ELIGIBILITY ON "
                                                 "selstu.ELIGIBILITY = ELIGIBILITY.ELIGIBILITY WHERE ") +
                                      QLatin1String(GroupCondition),
                                  {school, ridekind, agetier}));
}

db::Sql groupTrips(const QString& school, const QString& ridekind, const QString& agetier) {
    // Found by student ("+" keeps the planner off the trip type's index, which would walk every
    // trip of the type for each group).
    return db::Sql(
        QStringLiteral("SELECT T.INT_STUID, T.ADDRESSID, T.RIDEKIND, T.INT_STOPID, T.UPDATE_STOP FROM "
                       "STU_ADDR_RIDEKIND AS T WHERE +T.RIDEKIND = ? AND T.INT_STUID IN (SELECT "
                       "selstu.INT_STUID FROM selstu LEFT JOIN ELIGIBILITY ON selstu.ELIGIBILITY = "
                       "ELIGIBILITY.ELIGIBILITY WHERE ") +
            QLatin1String(GroupCondition) + QStringLiteral(") ORDER BY T.INT_STUID"),
        {ridekind, school, ridekind, agetier});
}

namespace {

void assignSearch(AppContext& ctx, const db::Sql& studentSearchSql,
                  const std::function<std::optional<db::Sql>()>& tripModeSearch, QWidget* parent,
                  const SearchAssignmentHooks& hooks) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    std::optional<WaitCursor> wait(std::in_place);
    db::Sql search = studentSearchSql;
    if (!isTripModeSearch(routing, search)) {
        const std::optional<db::Sql> trips = tripModeSearch ? tripModeSearch() : std::nullopt;
        if (!trips || !isTripModeSearch(routing, *trips)) {
            wait.reset();
            tellSelectStudents();
            return;
        }
        search = *trips;
    }
    fillSelStu(routing, search.render(), SelStuColumns::WithTrips);
    std::vector<Group> groups;
    routing.forEach(
        db::Sql("SELECT DISTINCT SCHOOL, RIDEKIND, AGETIER FROM SelStu ORDER BY RIDEKIND, SCHOOL, "
                "AGETIER"),
        [&](const db::Row& row) {
            groups.push_back({row.text("SCHOOL"), row.text("RIDEKIND"), row.text("AGETIER")});
        });
    if (groups.empty()) {
        wait.reset();
        tellSelectStudents();
        return;
    }
    const bool schoolOnly = schoolInStopAssignment(routing);
    // One chain for the whole batch in the assignment window, whose Cancel ends it at once. The
    // batch is one user action and so one transaction: the groups' answers are kept as the map
    // gives them and written, each with its run checks, in order once the map is done (no
    // transaction may stay open across the map's waits). The groups come by trip type, so
    // that those whose candidates are the same stops (all of the trip type, unless the district
    // limits them to the school) share one stops layer, which the map would otherwise read anew
    // for every school.
    AssignStopWindow window(ctx, parent);
    maplink::MapChain& chain = window.newChain();
    std::vector<std::unique_ptr<AssignRequest>> requests;
    for (const Group& g : groups) {
        StopAssignment request;
        request.stops = renderedForMap(candidateStopSelection({g.ridekind, g.school, schoolOnly}));
        if (!routing.firstRow(request.stops)) {
            continue;
        }
        const AssignReach reach = reachOfGroup(ctx, g.agetier);
        request.students = groupStudents(g.school, g.ridekind, g.agetier);
        request.trips = groupTrips(g.school, g.ridekind, g.agetier);
        request.distanceFeet = reach.feet;
        request.closedStreetFile = reach.closedStreetFile;
        auto assignment =
            std::make_unique<AssignRequest>(ctx, std::move(request), groupStatus(hooks, g, window));
        assignment->writeLater();
        if (!requests.empty() && requests.back()->stops().render() == assignment->stops().render()) {
            assignment->reuseStopsLayer();
        }
        requests.push_back(std::move(assignment));
        requests.back()->addTo(chain);
    }
    const maplink::MapReply reply = requests.empty() ? maplink::MapReply::okay() : window.runSteps(chain);
    tellProgress(hooks.status, QString(), QColor());
    // Every group that was written, then the one that ended the batch: the map failed (not merely
    // a student without a stop in reach), was cancelled, wrote no answer, or its answer could not
    // be written. The messages come after the commit.
    std::vector<AssignOutcome> outcomes;
    {
        db::Transaction tx(routing);
        AssignedRunChecks checks(ctx);
        for (const std::unique_ptr<AssignRequest>& request : requests) {
            outcomes.push_back(request->writeAnswer(reply, checks));
            if (!outcomes.back().answered()) {
                break;
            }
        }
        tx.commit();
    }
    bool failed = false;
    for (const AssignOutcome& outcome : outcomes) {
        if (!outcome.answered()) {
            failed = outcome.status != AssignStatus::Cancelled;
            if (failed) {
                tellAssignOutcome(outcome);
            }
            break;
        }
        tellAssignOutcome(outcome);
    }
    const bool cancelled = reply.isCancelled();
    if (hooks.refreshSearch) {
        hooks.refreshSearch();
    }
    wait.reset();
    if (failed) {
        tellAssignError();
        return;
    }
    if (cancelled) {
        return;  // the window has said "User stopped Assigning process."
    }
    sys::showMessage(
        QStringLiteral("Stops were assigned to selected students if a stop within the required distance "
                       "for the students' ridekind and school was found."),
        QStringLiteral("Assignment Complete"));
}

}  // namespace

void assignStopsForSearch(AppContext& ctx, const db::Sql& studentSearchSql,
                          const std::function<std::optional<db::Sql>()>& tripModeSearch, QWidget* parent,
                          const SearchAssignmentHooks& hooks) {
    trap(ctx, QStringLiteral("cmdAssignStops_Click of Module: frmStudentSearch."),
         [&] { assignSearch(ctx, studentSearchSql, tripModeSearch, parent, hooks); });
}

}  // namespace zv::students
