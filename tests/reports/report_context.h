#pragma once
// A program context on a copy of the demo district, with its routing, work, trip and report
// catalogue connections open, and small writers of runs, stops and students for the cases.

#include <memory>

#include "foundation/context.h"
#include "tests/support/installation_fixture.h"

namespace zv::test {

class ReportContext {
public:
    explicit ReportContext(int students = 300);
    AppContext ctx;
    std::unique_ptr<TempInstallation> inst;

    db::Connection& routing() { return ctx.connection(Database::Zivavid); }
    db::Connection& work() { return ctx.connection(Database::Work); }

    // A trip type of a category, a stop, a run on no route, an entry of a stop on a run, a student
    // with a trip at a stop. Return the new internal numbers.
    void addRidekind(const QString& code, int category);
    qint64 addStop(const QString& stopId, const QString& type = "REGULAR", const QString& school = {});
    void addRun(const QString& run, bool pickup, const QString& school = {});
    void addEntry(const QString& run, qint64 stop, const QString& ridekind, int seq);
    qint64 addStudent(const QString& last, const QString& school, qint64 stop, const QString& ridekind,
                      bool special = false);
};

}  // namespace zv::test
