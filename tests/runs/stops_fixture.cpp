#include "tests/runs/stops_fixture.h"

#include "platform/system/files.h"

namespace zv::test {

FakeRunEditor::FakeRunEditor() : m_window(std::make_unique<QWidget>()) {
    m_window->setObjectName(QStringLiteral("Run"));
    m_status = new ui::StatusLine(QStringLiteral("StatusLine"), m_window.get());
    // Copied once here: a test that later changes id gets the new run from runId() but the old one
    // in values.
    values.runId = id;
    values.capacity = 42;
    values.vehicleType = QStringLiteral("BUS");
    values.closedStreetFile = QStringLiteral(" ");
    // Times are in seconds: 7 * 3600 = 25200 and 8 * 3600 = 28800.
    values.calcTime = 7 * 3600;
    values.bellTime = 8 * 3600;
}

FakeRunEditor::~FakeRunEditor() = default;

runs::RunHandOffValues FakeRunEditor::handOffValues() {
    calls << QStringLiteral("handOffValues");
    return values;
}

bool FakeRunEditor::saveRun() {
    calls << QStringLiteral("saveRun");
    return saveSucceeds;
}

bool FakeRunEditor::markForTracingAndSave() {
    calls << QStringLiteral("markForTracingAndSave");
    return saveSucceeds;
}

bool FakeRunEditor::retimeFromStop(long long anchorId, int time) {
    calls << QStringLiteral("retimeFromStop");
    // The arguments are kept even when saveSucceeds is false, so a refused retiming can still be
    // inspected.
    retimedAnchor = anchorId;
    retimedTime = time;
    return saveSucceeds;
}

void FakeRunEditor::setWaitingForMap(bool waiting) {
    calls << (waiting ? QStringLiteral("waiting") : QStringLiteral("notWaiting"));
}

StopsFixture::StopsFixture() : demo(TempInstallation::demo(150)) {
    demo->select();
    ctx.programName = QStringLiteral("Legdesk");
    ctx.title = QStringLiteral("Run");
    ctx.userId = demo->userId();
    ctx.errorHandlingOn = false;
    ctx.paths.dataPath = demo->folder(install::Folder::Data);
    ctx.paths.configDir = demo->configDir() + QStringLiteral("/");
    ctx.paths.progPath = demo->folder(install::Folder::Program);
    // The slash is added only where it is missing, because progFile joins a file name straight
    // onto progPath.
    for (QString* p : {&ctx.paths.dataPath, &ctx.paths.progPath}) {
        if (!p->endsWith(QLatin1Char('/'))) {
            *p += QLatin1Char('/');
        }
    }
    ctx.zivavid = db::Connection::open(demo->path(install::DatabaseFile::Routing));
    ctx.work = db::Connection::open(demo->path(install::DatabaseFile::Work));
    ctx.trip = db::Connection::open(demo->path(install::DatabaseFile::Trip));
    // The lambda holds this fixture's address, so the fixture must stay where it was built.
    // endedWith stays -1 until a program end is requested.
    ctx.endProcess = [this](int code) { endedWith = code; };
    ctx.zivavid->execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 0");
    ctx.zivavid->execute("INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('T1', 'Test run')");
}

StopsFixture::~StopsFixture() = default;

qint64 StopsFixture::addStop(const QString& stopId, const QString& type, const QStringList& ridekinds,
                             double x, double y, const QString& school) {
    // The address is built from the stop id, ZK2 giving "1 ZK2 St", so sorting by address follows
    // the ids. An empty school is stored as NULL.
    ctx.zivavid->execute(
        {QStringLiteral("INSERT INTO STOP (STOPID, STOPTYPE, ADDR1, XPOS, YPOS, SCHOOL, ACTIVE) "
                        "VALUES (?, ?, ?, ?, ?, ?, 1)"),
         {stopId, type, QStringLiteral("1 ") + stopId + QStringLiteral(" St"), x, y,
          school.isEmpty() ? QVariant() : QVariant(school)}});
    // Read before the trip type rows go in, because their inserts would replace the last id.
    const qint64 id = ctx.zivavid->lastInsertId();
    for (const QString& kind : ridekinds) {
        ctx.zivavid->execute(
            {QStringLiteral("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN) VALUES (?, ?, NULL)"),
             {id, kind}});
    }
    return id;
}

qint64 StopsFixture::rowOf(qint64 intStopId, const QString& ridekind) {
    return ctx.zivavid
        ->scalar(
            {QStringLiteral("SELECT ID FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ? ORDER BY ID"),
             {intStopId, ridekind}})
        .toLongLong();
}

// The other rows of the run are not renumbered, so two rows can be given the same RUNSEQ.
void StopsFixture::putOnRun(qint64 rowId, int seq) {
    ctx.zivavid->execute({QStringLiteral("UPDATE STOP_RIDEKIND SET RUN = ?, RUNSEQ = ? WHERE ID = ?"),
                          {editor.id, seq, rowId}});
}

QStringList StopsFixture::runOrder() {
    QStringList out;
    for (const db::Row& r : ctx.zivavid->rows(
             {QStringLiteral("SELECT STOP.STOPID, STOP_RIDEKIND.RUNSEQ FROM STOP_RIDEKIND JOIN STOP ON "
                             "STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE STOP_RIDEKIND.RUN = ? "
                             "ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID"),
              {editor.id}})) {
        out << r.text("STOPID") + QLatin1Char(':') + QString::number(r.integer("RUNSEQ"));
    }
    return out;
}

QString StopsFixture::progFile(const QString& name) const {
    return sys::resolveCaseBlind(ctx.paths.progPath + name);
}

}  // namespace zv::test
