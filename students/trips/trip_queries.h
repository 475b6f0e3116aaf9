#pragma once
// The selections a stop assignment or a run suggestion works with: the student's trips at one
// address (the students layer, and the trips the answer may change) and the candidate stops.
// Values stay bound; render() them where the text goes to the map.
//
//     const db::Sql trips = studentTripSelection(stuId, addressId, "AM");
//     const db::Sql stops = candidateStopSelection({"AM", school, schoolInStopAssignment(routing)});
//     runAssignStopWindow(ctx, {db::Sql(trips.render()), db::Sql(stops.render()), trips, feet, file}, this);

#include <QString>

#include "platform/db/database.h"

namespace zv::students {

// The student's trips at the address, or only the one of `ridekind` when it is given, with the
// student and address columns of the students layer and the trip columns the answer writes.
db::Sql studentTripSelection(qint64 intStuId, qint64 addressId, const QString& ridekind = {});

struct CandidateStopOptions {
    QString ridekind;
    QString school;           // the student's school
    bool schoolOnly = false;  // the district's switch: only the stops of `school`
    bool onRunOnly = false;   // the run suggestion: only stops that are on a run for the trip type
};

// The active REGULAR stops that serve the trip type, one row a stop and trip type.
db::Sql candidateStopSelection(const CandidateStopOptions& options);

// The statement as one text with its values as literals, for the map.
inline db::Sql renderedForMap(const db::Sql& sql) {
    return db::Sql(sql.render());
}

}  // namespace zv::students
