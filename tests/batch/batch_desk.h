#pragma once
// A batch utility on a copy of the demo district, in the test process, as its main() prepares it.

#include "tests/support/program_desk.h"

namespace zv::test {

class BatchDesk : public ProgramDesk {
public:
    explicit BatchDesk(const QString& program = QStringLiteral("Ridertally"))
        : ProgramDesk({.programName = program,
                       .title = program,
                       .startupModule = program + "Startup",
                       .databases = Databases::all()}) {}

    // Every stop trip type's count, "ID:count" in ID order: a fingerprint of all the counts.
    QString counts() {
        return value(
                   "SELECT group_concat(ID || ':' || coalesce(NUM_STUDENTS, 'null'), ',') FROM "
                   "(SELECT ID, NUM_STUDENTS FROM STOP_RIDEKIND ORDER BY ID)")
            .toString();
    }
};

}  // namespace zv::test
