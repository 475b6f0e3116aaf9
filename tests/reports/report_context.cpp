#include "tests/reports/report_context.h"

#include "foundation/connections.h"

namespace zv::test {

ReportContext::ReportContext(int students) : inst(TempInstallation::demo(students)) {
    ctx.programName = QStringLiteral("Legdesk");
    ctx.paths.configDir = inst->configDir() + "/";
    ctx.paths.dataPath = inst->folder(install::Folder::Data);
    ctx.paths.progPath = inst->folder(install::Folder::Program);
    ctx.paths.productPath = inst->folder(install::Folder::Product);
    ctx.paths.reportPath = ctx.paths.dataPath + "RouteRpts";
    OpenZivavidDatabase(ctx, Databases::firstFour());
}

void ReportContext::addRidekind(const QString& code, int category) {
    routing().execute(db::Sql("INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION, CATEGORY) VALUES (?, ?, ?)",
                              {code, code, category}));
}

qint64 ReportContext::addStop(const QString& stopId, const QString& type, const QString& school) {
    routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, SCHOOL, ADDR1, DESCRIPTION) VALUES (?, ?, ?, ?, ?)",
                {stopId, type, school.isEmpty() ? QVariant() : QVariant(school),
                 QStringLiteral("1 %1 St").arg(stopId), QStringLiteral("Stop %1").arg(stopId)}));
    return routing().lastInsertId();
}

void ReportContext::addRun(const QString& run, bool pickup, const QString& school) {
    routing().execute(db::Sql(
        "INSERT INTO RUN (RUN, DESCRIPTION, SCHOOL, PICKUP, STARTTIME) VALUES (?, ?, ?, ?, '07:00:00')",
        {run, "Run " + run, school, pickup ? 1 : 0}));
}

void ReportContext::addEntry(const QString& run, qint64 stop, const QString& ridekind, int seq) {
    routing().execute(db::Sql(
        "INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, TIME_AT_STOP) VALUES (?, ?, ?, ?, ?)",
        {stop, ridekind, run, seq, QStringLiteral("07:%1:00").arg(seq, 2, 10, QLatin1Char('0'))}));
}

qint64 ReportContext::addStudent(const QString& last, const QString& school, qint64 stop,
                                 const QString& ridekind, bool special) {
    routing().execute(db::Sql(
        "INSERT INTO STUDENT (STUID, FIRSTNAME, LASTNAME, SCHOOL, GRADE, ADDR1, PHONE, SPECIAL_NEEDS) "
        "VALUES (?, ' Ann ', ?, ?, '03', '9 Home Rd', '(555) 123-4567', ?)",
        {last, last, school, special ? 1 : 0}));
    const qint64 id = routing().lastInsertId();
    routing().execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, ADDR1, CITY) VALUES (?, 1, ?, 'Maple')",
                {id, "7 Trip Ln " + last}));
    routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID, TUESDAY, "
                "MONDAY, WEDNESDAY, FRIDAY) VALUES (?, 1, ?, ?, 1, 0, 0, 0)",
                {id, ridekind, stop}));
    return id;
}

}  // namespace zv::test
