/*
 * Opens a demo installation and fills an application context from it: first the paths, then one
 * connection for each of four databases, then a hook that records the exit code instead of ending
 * the test program. The reading methods go through the same context as the windows, so a test
 * compares what is stored and not what a window displays.
 */
#include "tests/runs/groups_fixture.h"

#include <variant>

#include "platform/system/files.h"
#include "runs/search/run_search_query.h"

namespace zv::test {

GroupsFixture::GroupsFixture() : demo(TempInstallation::demo(300)) {
    demo->select();
    ctx.programName = QStringLiteral("Legdesk");
    ctx.title = QStringLiteral("Run");
    ctx.userId = demo->userId();
    ctx.errorHandlingOn = false;
    ctx.paths.dataPath = demo->folder(install::Folder::Data);
    ctx.paths.configDir = demo->configDir() + QStringLiteral("/");
    ctx.paths.progPath = demo->folder(install::Folder::Program);
    // File names are appended directly to these paths, as progFile does, so a missing final slash
    // would run folder and name together.
    for (QString* p : {&ctx.paths.dataPath, &ctx.paths.progPath}) {
        if (!p->endsWith(QLatin1Char('/'))) {
            *p += QLatin1Char('/');
        }
    }
    ctx.zivavid = db::Connection::open(demo->path(install::DatabaseFile::Routing));
    ctx.work = db::Connection::open(demo->path(install::DatabaseFile::Work));
    ctx.trip = db::Connection::open(demo->path(install::DatabaseFile::Trip));
    ctx.deadHead = db::Connection::open(demo->path(install::DatabaseFile::Deadhead));
    ctx.endProcess = [this](int code) { endedWith = code; };
}

GroupsFixture::~GroupsFixture() = default;

db::Sql GroupsFixture::everyRunSelection() const {
    return std::get<runs::RunSearchQuery>(runs::buildRunSearch({})).schoolSelection;
}

QString GroupsFixture::runValue(const QString& run, const QString& column) {
    // A placeholder can bind a value but not a column name, so the column goes into the text
    // itself and must be a real one.
    return ctx.zivavid->scalar(db::Sql(QStringLiteral("SELECT %1 FROM RUN WHERE RUN = ?").arg(column), {run}))
        .toString();
}

QStringList GroupsFixture::stopTimes(const QString& run) {
    QStringList out;
    for (const db::Row& r : ctx.zivavid->rows(
             db::Sql("SELECT TIME_AT_STOP FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ, ID", {run}))) {
        out << r.text(QStringLiteral("TIME_AT_STOP"));
    }
    return out;
}

QString GroupsFixture::progFile(const QString& name) const {
    return sys::resolveCaseBlind(ctx.paths.progPath + name);
}

}  // namespace zv::test
