/*
 * Has the map measure students against their school's stop and stores the result as miles. Both
 * measurements build a chain from the shared assignment steps and append a last step that reads
 * the answer file and updates STUDENT. measureOne runs a single chain, while measureSearch first
 * fills SelStu and then hands runChains a callback that supplies one chain per school. The outcome
 * is filled partly by those steps and partly after the chains end, so it is complete only when the
 * method returns.
 */
#include "students/map/distance_to_school.h"

#include <QHash>

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "students/map/eligibility_store.h"
#include "students/map/map_exchange.h"

namespace zv::students {

namespace {

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);

// The school is rendered into the statement's text, so the Sql passed on has no separate
// parameter. It serves both as the map's stop selection and as the test for whether a school has a
// stop at all.
db::Sql schoolStops(const QString& school) {
    return db::Sql(
        db::Sql("SELECT STOP.* FROM STOP WHERE (STOP.STOPTYPE='SCHOOL') AND (STOP.SCHOOL=?)", {school})
            .render());
}

AssignStopCall measuring(const db::Sql& students, const QString& school, const QString& determining) {
    return {students,
            schoolStops(school),
            SchoolSearchFeet,
            QString(),
            QStringLiteral("Sending students for %1").arg(school),
            QStringLiteral("Sending school stop for %1").arg(school),
            determining};
}

// The position is only ever 0 or 1 because the text is shown once, before the writing: 12 rows
// give "processing 1 of 12 rows", none gives "processing 0 of 0 rows".
QString processingText(qsizetype rows) {
    return QStringLiteral("Updating database, processing %1 of %2 rows.").arg(rows > 0 ? 1 : 0).arg(rows);
}

}  // namespace

DistanceWindow::DistanceWindow(AppContext& ctx, QWidget* parent)
    : MapWaitWindow(ctx, QStringLiteral("frmDistSchool"), QStringLiteral("Dist to School"),
                    QStringLiteral("Please wait while the distance to school is measured on the map."),
                    QString(), parent) {}

DistanceOutcome DistanceWindow::measureOne(qint64 stuId, const QString& school) {
    DistanceOutcome outcome;
    show();
    raise();
    const MapProgress progress = [this](const QString& text, const QColor& colour) {
        showStatus(text, colour);
    };
    const db::Sql students(
        db::Sql(
            "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.ADDRESSID FROM STUDENT INNER JOIN "
            "STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE (STU_ADDR.PLACEKIND='ELIGIBLE') AND "
            "(STUDENT.INT_STUID = ?)",
            {stuId})
            .render());
    maplink::MapChain& chain = newChain();
    addAssignStopSteps(chain, m_ctx.paths,
                       measuring(students, school, QStringLiteral("Determining Distance to %1").arg(school)),
                       progress);
    // Runs after the assignment steps, while this method waits in runChain, so capturing the
    // locals by reference holds. Returning nullopt means it has no further request for the map.
    chain.then([&]() -> std::optional<maplink::MapRequest> {
        const std::optional<AssignFile> answer = readAssignAnswer(m_ctx.paths.progPath);
        if (!answer) {
            outcome.status = DistanceStatus::EmptyAnswer;
            return std::nullopt;
        }
        tellProgress(progress, processingText(1), Red);
        // Stays 0 unless a line for this student has a stop, and that 0 is written too. With
        // several such lines the last one counts: 2640 feet gives 0.5.
        double miles = 0;
        for (const AssignLine& line : answer->lines) {
            if (line.stuId == stuId && line.stopId) {
                miles = feetToMiles(line.feet);
            }
        }
        m_ctx.connection(Database::Zivavid)
            .execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = ? WHERE INT_STUID = ?", {miles, stuId}));
        outcome.miles = miles;
        outcome.status = DistanceStatus::Measured;
        tellProgress(progress, QStringLiteral("Distance to school %1 has been updated.").arg(school), Green);
        return std::nullopt;
    });
    const maplink::MapReply reply = runChain(chain);
    link().close();
    // The reply has the last word on the status. EmptyAnswer or Measured, set by the step, stands
    // only when the chain ended well.
    if (reply.isCancelled()) {
        outcome.status = DistanceStatus::Cancelled;
    } else if (!reply.ok()) {
        outcome.status = DistanceStatus::Failed;
        outcome.errorNumber = reply.number;
        outcome.errorText = reply.text;
    }
    hide();
    // Told after hide, so the message does not appear over the wait window.
    tellMapFailure(reply);
    return outcome;
}

BatchDistanceOutcome DistanceWindow::measureSearch(const QString& searchSql) {
    BatchDistanceOutcome outcome;
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    // Must come first: the school list and each school's student selection read the SelStu it
    // fills.
    fillSelStu(routing, searchSql);
    std::vector<QString> schools;
    routing.forEach(
        db::Sql("SELECT DISTINCT SCHOOL FROM SelStu WHERE coalesce(XPOS, 0) <> 0 AND SCHOOL IS NOT NULL "
                "ORDER BY SCHOOL"),
        [&](const db::Row& row) { schools.push_back(row.text(QStringLiteral("SCHOOL"))); });
    // With no school to ask for, the window is never shown and the outcome keeps its defaults,
    // lastAssignResult false among them.
    if (schools.empty()) {
        return outcome;
    }
    show();
    raise();
    const MapProgress progress = [this](const QString& text, const QColor& colour) {
        showStatus(text, colour);
    };
    std::size_t nextSchool = 0;
    QString current;              // the school whose request is in progress
    bool currentWritten = false;  // its answer was whole and is written
    std::optional<maplink::MapReply> firstFailure;

    // A request per school, the next one when the last has ended; a school the map failed is
    // reported afterwards and the others still go.
    const auto nextRequest = [&](const maplink::MapReply* previous) -> maplink::MapChain* {
        if (previous != nullptr) {
            // Both halves are needed: a chain can end well although its answer was missing, and
            // then currentWritten is still false and the school counts as failed.
            outcome.lastAssignResult = previous->ok() && currentWritten;
            if (!outcome.lastAssignResult) {
                outcome.failedSchools.push_back(current);
            }
            // Keeps only the first failure, so the user gets one message at the end however many
            // schools failed.
            if (!previous->ok() && !firstFailure) {
                firstFailure = *previous;
            }
        }
        // Loops because a school may be passed over without a request. If A has no stop and B has
        // one, a single call skips A and returns B's chain.
        while (nextSchool < schools.size()) {
            current = schools[nextSchool++];
            currentWritten = false;
            const QString school = current;
            try {
                if (!routing.firstRow(schoolStops(school))) {
                    continue;  // no school stop: no request and no message
                }
            } catch (const Error&) {
                outcome.failedSchools.push_back(school);
                continue;
            }
            const db::Sql students(
                db::Sql("SELECT selstu.* FROM selstu WHERE (selstu.SCHOOL=?) AND coalesce(selstu.XPOS, 0) "
                        "<> 0 AND selstu.PLACEKIND = 'ELIGIBLE'",
                        {school})
                    .render());
            maplink::MapChain& chain = newChain();
            addAssignStopSteps(
                chain, m_ctx.paths,
                measuring(students, school,
                          QStringLiteral("Determining Distance to School for students at %1").arg(school)),
                progress);
            // `students` is captured by value because it is local to this call of nextRequest,
            // which has returned by the time the step runs. What is captured by reference belongs
            // to measureSearch and outlives the chains.
            chain.then([&, students]() -> std::optional<maplink::MapRequest> {
                const std::optional<AssignFile> answer = readAssignAnswer(m_ctx.paths.progPath);
                if (!answer) {
                    return std::nullopt;  // no done flag: this school is not written
                }
                // Gathers the students of this school by running the selection again, so that an
                // answer line for someone else cannot change a distance. The hash is used as a
                // set, its values are not read.
                QHash<qint64, bool> ofSchool;
                routing.forEach(students, [&](const db::Row& row) {
                    ofSchool.insert(row.integer(QStringLiteral("INT_STUID")), true);
                });
                tellProgress(progress, processingText(ofSchool.size()), Red);
                db::Transaction tx(routing);
                int written = 0;
                for (const AssignLine& line : answer->lines) {
                    if (line.stopId && ofSchool.contains(line.stuId)) {
                        routing.execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = ? WHERE INT_STUID = ?",
                                                {feetToMiles(line.feet), line.stuId}));
                        ++written;
                    }
                }
                tx.commit();
                // Added only after the commit, so the total does not include a school whose
                // writing broke off. It counts updates, so two lines for one student add two.
                outcome.measured += written;
                currentWritten = true;
                return std::nullopt;
            });
            return &chain;
        }
        return nullptr;
    };
    const maplink::MapReply last = runChains(nextRequest);
    link().close();
    // A cancelled batch reports false even if earlier schools were written. Their distances and
    // the measured count remain.
    if (last.isCancelled()) {
        outcome.cancelled = true;
        outcome.lastAssignResult = false;
        outcome.failedSchools.push_back(current);
    } else if (outcome.lastAssignResult) {
        showStatus(QStringLiteral("Distance to school %1 has been updated.").arg(current), Green);
    }
    hide();
    if (firstFailure) {
        tellMapFailure(*firstFailure);
    }
    return outcome;
}

DistanceOutcome distToSchoolSingle(AppContext& ctx, qint64 stuId, const QString& school, QWidget* parent) {
    DistanceWindow window(ctx, parent);
    return window.measureOne(stuId, school);
}

BatchDistanceOutcome distToSchool(AppContext& ctx, const QString& searchSql, QWidget* parent) {
    DistanceWindow window(ctx, parent);
    return window.measureSearch(searchSql);
}

}  // namespace zv::students
