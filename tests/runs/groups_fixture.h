#pragma once
// A demo installation opened as Legdesk opens it, for the windows that work on groups of runs.

#include <QStringList>
#include <memory>

#include "foundation/context.h"
#include "platform/db/database.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::test {

class GroupsFixture {
public:
    GroupsFixture();
    ~GroupsFixture();

    std::unique_ptr<TempInstallation> demo;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;

    // The run search's RunSelectionSchoolSql for every run.
    db::Sql everyRunSelection() const;
    // A column of a run's RUN row as text ("" for Null).
    QString runValue(const QString& run, const QString& column);
    // The run's stop times, "08:30:43", by RUNSEQ.
    QStringList stopTimes(const QString& run);
    QString progFile(const QString& name) const;
};

}  // namespace zv::test
