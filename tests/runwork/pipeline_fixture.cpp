/*
 * Sets up a temporary installation for the pipeline tests, with run R101 in its routing database
 * and helpers to write, read and query what a stage works on. The constructor seeds only the
 * database; a test adds the hand-off row and the map's files through the write helpers and then
 * calls openContext(), which fills the shared ctx. Afterwards it reads results back through
 * runRows(), programFile() and logLines(). RecordingMap takes the map's place and keeps each
 * request as text.
 */
#include "tests/runwork/pipeline_fixture.h"

#include "foundation/startup.h"
#include "installation/layout.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/runwork/worked_example.h"

namespace zv::runwork::test {

void RecordingMap::send(const maplink::MapRequest& request, int) {
    // Recorded before the throw, so a request that fails still counts in `sent`. `failWith` stays
    // set, so later requests fail too.
    sent << maplink::buildMapRequest(request);
    if (failWith) {
        throw Error(*failWith, QStringLiteral("no map"));
    }
}

PipelineTest::PipelineTest() {
    inst.select();
    auto db = routing();
    // The saved order differs from the trace on purpose of comparison: 1002 stands at RUNSEQ 5,
    // after SCH1 at 4, and 1003 at 6 is not in the trace at all. 1002 is also the one stop with
    // RIGHTSIDE 1, and the trace turns left into it, which gives the validation stage its
    // right-side warning.
    db->executeScript(QStringLiteral(R"(
        INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, ADDR1, RIGHTSIDE, XPOS, YPOS) VALUES
            (10, 'G1', 'GARAGE', '100 Depot Rd', 0, -83.01, 40), (11, '1001', 'REGULAR', '12 Elm St', 0, -83.005, 40.012),
            (4711, 'DirStop4711', 'DIRECTIONAL', '250 Oak Ave', 0, -82.998, 40.016),
            (12, '1002', 'REGULAR', '7 Pine Rd, Apt 2', 1, -82.991, 40.023),
            (13, 'SCH1', 'SCHOOL', '1 School Ln', 0, -82.99, 40.048), (14, '1003', 'REGULAR', '9 Ash St', 0, -82.98, 40.05);
        INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION) VALUES ('AM', 'Morning'), ('PM', 'Afternoon');
        INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, NUM_STUDENTS, LOAD_TIME) VALUES
            (10, 'AM', 'R101', 0, 0, 0), (11, 'AM', 'R101', 1, 5, 1), (4711, 'DIRSTOP', 'R101', 2, 0, 0),
            (12, 'AM', 'R101', 5, 3, 1.5), (13, 'AM', 'R101', 4, 0, 2), (14, 'AM', 'R101', 6, 2, 1);
        INSERT INTO RUN (RUN, DESCRIPTION, PICKUP, BELLTIME, FLEETKIND, REGENERATE) VALUES
            ('R101', 'Worked run', 1, '07:50:00', 'BUS', 1);
    )"));
}

PipelineTest::~PipelineTest() = default;

void PipelineTest::openContext() {
    // Set before prepareProgram() so that ending the process is noted in `endedWith` and the test
    // program keeps running.
    ctx.endProcess = [this](int code) { endedWith = code; };
    const StartOptions options{.programName = QStringLiteral("Legmill"),
                               .title = QStringLiteral("Legmill"),
                               .startupModule = QStringLiteral("mdl_Legmill_Startup"),
                               .databases = Databases::all()};
    // A failed ASSERT returns from this helper only; the calling test carries on with a context
    // that is not ready.
    ASSERT_EQ(prepareProgram(ctx, options, {}), StartResult::Ready);
}

QString PipelineTest::programPath() const {
    return inst.folder(install::Folder::Program);
}

void PipelineTest::writeProgramFile(const QString& name, const QString& content) {
    sys::writeFileAtomically(sys::joinPath(programPath(), name), content.toUtf8());
}

QString PipelineTest::programFile(const QString& name) const {
    // The name is matched without regard to case. A missing file and an empty one both give "", so
    // programFileExists() is needed to tell them apart.
    const QString path = sys::resolveCaseBlind(sys::joinPath(programPath(), name));
    return QString::fromUtf8(sys::readFile(path).value_or(QByteArray()));
}

bool PipelineTest::programFileExists(const QString& name) const {
    return sys::fileExists(sys::resolveCaseBlind(sys::joinPath(programPath(), name)));
}

QStringList PipelineTest::logLines() const {
    return programFile(QStringLiteral("log.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void PipelineTest::writeHandOff(bool updateMap) {
    auto work = db::Connection::open(inst.path(install::DatabaseFile::Work));
    // An UPDATE without WHERE: it relies on StartEnd already holding its row and would write
    // nothing to an empty table.
    work->execute(
        {"UPDATE StartEnd SET RUN = 'R101', STARTOREND = 'End', CALCTIME = '07:45:00', BELLTIME = "
         "'07:50:00', FLEETKIND = 'BUS', PICKUP = 1, VEHCAPACITY = 60, UPDATEMAP = ?",
         {updateMap ? 1 : 0}});
}

void PipelineTest::writeWorkedFiles() {
    using namespace example;
    writeProgramFile(QStringLiteral("RUNNAME.TXT"), QStringLiteral("R101.txt\r\n"));
    writeProgramFile(QStringLiteral("R101.txt"), crlf(kDistanceReport));
    writeProgramFile(QStringLiteral("R101time.txt"), crlf(kTimeReport));
    writeProgramFile(QStringLiteral("R101stops.txt"), crlf(kStopList));
    writeProgramFile(QStringLiteral("R101.dbf"), QStringLiteral("busy"));
    writeProgramFile(QStringLiteral("Runs.txt"),
                     QStringLiteral("R101|SELECT 1|%1|a|b|60|MS Access Zivavid|z\r\n").arg(programPath()));
}

QStringList PipelineTest::runRows(const QString& runId) {
    QStringList rows;
    auto db = routing();
    db->forEach(
        {"SELECT s.STOPID, sr.RIDEKIND, sr.RUNSEQ, sr.TIME_AT_STOP FROM STOP_RIDEKIND sr JOIN STOP s ON "
         "s.INT_STOPID = sr.INT_STOPID WHERE sr.RUN = ? ORDER BY sr.RUNSEQ, sr.ID",
         {runId}},
        [&](const db::Row& r) {
            // The two-text arg() fills %1 and %2 in one pass; the later calls each take the lowest
            // marker left, so their order matters.
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(r.text(QStringLiteral("STOPID")), r.text(QStringLiteral("RIDEKIND")))
                        .arg(r.integer(QStringLiteral("RUNSEQ")))
                        .arg(r.text(QStringLiteral("TIME_AT_STOP")));
        });
    return rows;
}

std::unique_ptr<db::Connection> PipelineTest::routing() {
    return db::Connection::open(inst.path(install::DatabaseFile::Routing));
}

}  // namespace zv::runwork::test
