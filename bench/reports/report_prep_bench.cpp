// The run reports on a large district: one run's stop-and-student report prepared and laid out, and
// the same for the first N runs of the district (N = 250, 500, 1000, 2000), with progress, its
// preparation and layout timed apart; and the work tables of all runs alone, beside the bare
// INSERT ... SELECT statements that make the same rows.
//
// The district is an installation made by `zivavid-install --dir DIR --demo --students 100000`;
// ZIVAVID_BENCH_DIR names DIR. Its work tables are refilled, in a copy.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "bench/support/peak_memory.h"
#include "foundation/connections.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/layouts/standard_layouts.h"
#include "reports/preparation/work_sql.h"
#include "reports/processor/custom_report.h"

namespace {

using namespace zv;

// Times the preparation and layout of a run report on a copied district. One shared District opens
// the copy, writes the standard layouts to a temporary folder and lists the run ids; benchmarks
// take their runs from the front of that list. report() points a processor at those runs, then
// either calls it alone or hands it to runCustomReport as a timed callback, which lets layout time
// be found by subtraction. Counter takes the place of a status window and tallies the text and
// progress updates. bareWorkTables then fills the same work tables with plain SQL to give a ratio.
struct Counter final : reports::StatusWindow {
    int updates = 0;
    void setStatusText(const QString&, const QColor&) override { ++updates; }
    void setOverallProgress(double) override { ++updates; }
    void setStepProgress(double) override { ++updates; }
    void setBarsVisible(bool, bool) override {}
};

// State shared by all the benchmarks here. ok turns true only at the end of the constructor, so
// callers test it before touching ctx or runs. copy is declared before ctx and layouts and is
// therefore destroyed after them.
struct District {
    bench::DistrictCopy copy;  // its work tables are refilled
    AppContext ctx;
    QTemporaryDir layouts;
    bool ok = false;
    std::vector<QString> runs;

    District() {
        if (!copy.ok())
            return;
        const QString dir = QDir::cleanPath(copy.folder());
        ctx.paths.dataPath = dir + "/data/";
        ctx.paths.progPath = dir + "/prog/";
        ctx.paths.productPath = dir + "/product/";
        for (const reports::StandardLayoutFile& file : reports::standardLayoutFiles()) {
            QFile out(layouts.filePath(file.name));
            out.open(QIODevice::WriteOnly);
            out.write(file.text);
        }
        ctx.paths.reportPath = layouts.path() + "/";
        // The trace of a large report would grow log.txt by 80 MB a run of this benchmark.
        ctx.paths.progPath = layouts.path() + "/";
        // progPath now names the temporary folder instead of the prog folder set earlier, so the
        // work database is copied there too, before the databases are opened.
        QFile::copy(dir + "/prog/RouteWrk.mdb", layouts.filePath("RouteWrk.mdb"));
        // The report of every run is longer than the default page limit; a district that prints it
        // raises ReportPageLimit.
        ctx.reportPageLimit = 1000000;
        OpenZivavidDatabase(ctx, Databases::firstFour());
        // The fixed order makes "the first N runs" the same N for every benchmark and every
        // repetition.
        ctx.connection(Database::Zivavid)
            .forEach("SELECT RUN FROM RUN ORDER BY RUN",
                     [&](const db::Row& row) { runs.push_back(row.text("RUN")); });
        ok = true;
    }
};

District& district() {
    static District d;
    return d;
}

// The alias matters beyond the catalogue: the preparation-only path of report() puts it in
// RptAlias, and BM_OneRunOnScreen looks for the same text among the chooser's entries.
reports::CatalogueEntry stopAndStudentReport() {
    return {"Run / Student List Report",
            "",
            "RunStopStudent.rpx",
            "RunStopStudentSub.rpx",
            " ",
            " ",
            "RunStopStudent"};
}

// Common body of the report benchmarks. openRun takes the first run alone, otherwise the
// benchmark's argument says how many. With layOut false only the work tables are made, and the
// pages counter stays 0.
void report(benchmark::State& state, bool openRun, bool layOut = true) {
    District& d = district();
    if (!d.ok) {
        state.SkipWithError("no large district: make one with zivavid-install --demo --students 100000");
        return;
    }
    // The argument is read only for a selection, since BM_OneRunStopsAndStudents is registered
    // without one. It is capped by the district: 2000 asked of 1,986 runs gives 1,986, and the
    // runs counter shows that figure.
    const int count = openRun ? 1 : std::min<int>(int(state.range(0)), int(d.runs.size()));
    QStringList selected;
    for (int i = 0; i < count; ++i)
        selected << d.runs[size_t(i)];
    reports::RunReportProcessor prep(d.ctx);
    // Both suppliers below are set in either mode; this flag is what differs. They capture
    // selected and d by reference, and selected is declared before prep, so it outlives them.
    prep.NeedLoop = !openRun;
    prep.selection = [&] {
        return reports::RunSelection{
            db::Sql("SELECT RUN.* FROM RUN WHERE " + reports::runListCondition("RUN.RUN", selected)), {}};
    };
    prep.openRun = [&] {
        // Dereferencing the result relies on the row being there, which holds because the id was
        // read from the RUN table of this same copy.
        const db::Row run = *d.ctx.connection(Database::Zivavid)
                                 .firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {selected.front()}));
        return reports::OpenRun{run.text("RUN"), run.flag("PICKUP"), run.integer("TOTAL_STOPS"),
                                run.integer("TOTAL_STUDENTS")};
    };
    // Lives across all passes, so progress_updates is a total for the loop and, unlike the times,
    // is not divided by the iterations.
    Counter progress;
    int pages = 0;
    double preparing = 0, total = 0;  // seconds
    // clock covers the preparation alone and whole covers the entire runCustomReport call. They
    // are separate because clock is restarted while whole is still running.
    QElapsedTimer clock, whole;
    double peakRise = 0;
    for (auto _ : state) {
        bench::PeakMemory peak;
        if (!peak.start(state)) {
            return;
        }
        if (!layOut) {
            clock.start();
            prep.RptAlias = stopAndStudentReport().alias;
            benchmark::DoNotOptimize(prep.Process_Reports(&progress));
            preparing += double(clock.nsecsElapsed()) / 1e9;
            peakRise = std::max(peakRise, peak.riseMegabytes());
            continue;
        }
        // Wraps the processor so that its time can be told from the rest of runCustomReport. The
        // alias has to be set before Process_Reports is called, and += keeps the sum right over
        // several passes.
        const reports::PrepareReport timed = [&](const QString& alias, reports::StatusWindow* status) {
            clock.start();
            prep.RptAlias = alias;
            const QString sql = prep.Process_Reports(status);
            preparing += double(clock.nsecsElapsed()) / 1e9;
            return sql;
        };
        whole.start();
        const reports::CustomReport rpt =
            reports::runCustomReport(d.ctx, stopAndStudentReport(), timed, "Bench", &progress);
        total += double(whole.nsecsElapsed()) / 1e9;
        pages = rpt.pages.pageCount();
        benchmark::DoNotOptimize(pages);
        peakRise = std::max(peakRise, peak.riseMegabytes());
    }
    state.counters["runs"] = count;
    state.counters["pages"] = pages;
    state.counters["progress_updates"] = progress.updates;
    state.counters["peak_rise_MB"] = peakRise;
    // In milliseconds, to match bare_ms. BM_SelectionPreparationOnly reads this counter back by
    // its name, so the two places must agree on the spelling.
    if (!layOut)
        state.counters["preparation_ms"] = preparing * 1000 / double(state.iterations());
    if (layOut) {
        // The report's two parts: its work tables, and the layout of its pages from them.
        state.counters["preparation_s"] = preparing / double(state.iterations());
        // All the time spent in runCustomReport outside the callback: with 12 s in total and 5 s
        // of preparation in one pass, 7 s are shown as layout.
        state.counters["layout_s"] = (total - preparing) / double(state.iterations());
    }
}

void BM_OneRunStopsAndStudents(benchmark::State& state) {
    report(state, true);
}
BENCHMARK(BM_OneRunStopsAndStudents)->Unit(benchmark::kMillisecond);

void BM_SelectionStopsAndStudents(benchmark::State& state) {
    report(state, false);
}
BENCHMARK(BM_SelectionStopsAndStudents)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One run's report from Print in the "Reports" window to its pages shown in the preview.
void BM_OneRunOnScreen(benchmark::State& state) {
    District& d = district();
    if (!d.ok) {
        state.SkipWithError("no large district");
        return;
    }
    reports::ChooserSettings settings;
    settings.group = QStringLiteral("RUNS");
    settings.needLoop = false;
    reports::CustomReportChooser chooser(d.ctx, settings);
    // The first source is left empty; the second supplies the open run, always the first of the
    // district, as report() does with openRun set.
    chooser.setSources({}, [&] {
        const db::Row run = *d.ctx.connection(Database::Zivavid)
                                 .firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {d.runs.front()}));
        return std::optional<reports::OpenRun>(reports::OpenRun{
            run.text("RUN"), run.flag("PICKUP"), run.integer("TOTAL_STOPS"), run.integer("TOTAL_STUDENTS")});
    });
    chooser.loadReports();
    // An entry's position is used as its index in the list widget, so both must keep the same
    // order. The entries are read after loadReports.
    for (size_t i = 0; i < chooser.entries().size(); ++i)
        if (chooser.entries()[i].alias == QLatin1String("RunStopStudent"))
            chooser.reportList()->setCurrentIndex(int(i));
    chooser.show();
    for (auto _ : state) {
        if (!chooser.print()) {
            state.SkipWithError("the report failed");
            return;
        }
        QApplication::processEvents();  // the preview paints its first page
    }
    if (auto* preview = reports::CustomReportChooser::viewer())
        preview->close();
}
BENCHMARK(BM_OneRunOnScreen)->Unit(benchmark::kMillisecond);

// The same rows made by bare INSERT ... SELECT statements, one for each table over all the selected
// runs, and one UPDATE of the counts: no merging of entries, no trace, no progress.
double bareWorkTables(District& d, const QStringList& runs) {
    // The statements run on the Work connection and reach the routing tables through this schema
    // name, put in as %1. The run condition, %2, names STOP_RIDEKIND.RUN, so it fits only queries
    // that read from that table.
    const QString routing = reports::routingSchema(d.ctx);
    db::Connection& work = d.ctx.connection(Database::Work);
    const QString inRuns = reports::runListCondition("STOP_RIDEKIND.RUN", runs);
    QElapsedTimer clock;
    clock.start();
    db::Transaction transaction(work);
    // Clears the rows left by the processor's own run, which would otherwise be counted together
    // with the new ones.
    work.execute("DELETE FROM TEMP_RUNSTOPS");
    work.execute("DELETE FROM TEMP_STUSTOP");
    // The inner joins drop a stop whose run, stop or ride kind record is absent. The left joins
    // keep a stop without a school or a run without a route, leaving those columns null. Both
    // arguments go in with one arg call, so a percent sign in a run id is not taken for a
    // placeholder.
    work.execute(
        QStringLiteral(
            R"(INSERT INTO TEMP_RUNSTOPS (Int_STOPID, StopID, Ridekind, Addr1, City, state, Run, RunSeq,
       RunDesc, StartTime, Time_At_Stop, Stoptype, School, SchoolName, Description, Pickup, Unload, TransferOn,
       RouteID, Vehicle, EmpNum, Aid_EmpNum, EmpName, Aid_EmpName, Action, Legclan, RUNAREAMARK, RUNCOMMENT,
       STOPCOMMENT, STOPAREAMARK, ROUTEAREAMARK, ROUTECOMMENT, Pathclan, NUM_STUDENTS, Load_Time)
SELECT STOP_RIDEKIND.INT_STOPID, STOP.STOPID, STOP_RIDEKIND.RIDEKIND, STOP.ADDR1, STOP.CITY, STOP.STATE,
       STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, RUN.DESCRIPTION, RUN.STARTTIME, STOP_RIDEKIND.TIME_AT_STOP,
       STOP.STOPTYPE, STOP.SCHOOL, SCHOOL.SCHOOLNAME, STOP.DESCRIPTION, 0, 0, 0, ROUTE.ROUTEID, ROUTE.VEHICLE,
       ROUTE.EMPNUM, ROUTE.AID_EMPNUM, ' ', ' ', 'Pickup', RUN.LEGCLAN, RUN.AREAMARK, RUN.COMMENT, STOP.COMMENT,
       STOP.AREAMARK, ROUTE.AREAMARK, ROUTE.COMMENT, ROUTE.PATHCLAN, STOP_RIDEKIND.NUM_STUDENTS,
       STOP_RIDEKIND.LOAD_TIME
FROM %1.STOP_RIDEKIND
     INNER JOIN %1.RUN ON RUN.RUN = STOP_RIDEKIND.RUN
     INNER JOIN %1.STOP ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID
     INNER JOIN %1.RIDEKIND ON RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     LEFT JOIN %1.SCHOOL ON SCHOOL.SCHOOL = STOP.SCHOOL
     LEFT JOIN %1.ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID
WHERE %2 AND STOP.STOPTYPE IN ('REGULAR', 'SCHOOL', 'GARAGE')
ORDER BY STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID)")
            .arg(routing, inRuns));
    // A template for two inserts: %3 is the column that gives the stop id and %4 an optional extra
    // join. The inner join to SCHOOL leaves out students with no matching school in both.
    const QString students = QStringLiteral(
        R"(INSERT INTO TEMP_STUSTOP (INT_STUID, StuID, StudName, Addr1, Addr2, City, state, Zip, phone, Action,
       School, SchoolName, Grade, special_needs, photo, USER1, USER2, USER3, USER4, USER5, USERDT1, USERDT2,
       Comment, specneedscomment, LEAVE_UNATTENDED, Parent, emergphone, monday, tuesday, wednesday, thursday,
       friday, saturday, sunday, addrcomment, Startdt, EndDt, Frequency, Ridekind, Int_STOPID, Run)
SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STU_ADDR.ADDR1, STU_ADDR.ADDR2, STU_ADDR.CITY,
       STU_ADDR.STATE, STU_ADDR.ZIP, STUDENT.PHONE, 'P', STUDENT.SCHOOL, SCHOOL.SCHOOLNAME, STUDENT.GRADE,
       STUDENT.SPECIAL_NEEDS, STUDENT.PHOTO, STUDENT.USER1, STUDENT.USER2, STUDENT.USER3, STUDENT.USER4,
       STUDENT.USER5, STUDENT.USERDT1, STUDENT.USERDT2, STUDENT.COMMENT, STUDENT.SPECNEEDSCOMMENT,
       STUDENT.LEAVE_UNATTENDED, STUDENT.PARENT, STUDENT.EMERGPHONE, STU_ADDR_RIDEKIND.MONDAY,
       STU_ADDR_RIDEKIND.TUESDAY, STU_ADDR_RIDEKIND.WEDNESDAY, STU_ADDR_RIDEKIND.THURSDAY,
       STU_ADDR_RIDEKIND.FRIDAY, STU_ADDR_RIDEKIND.SATURDAY, STU_ADDR_RIDEKIND.SUNDAY, STU_ADDR.COMMENT,
       STU_ADDR_RIDEKIND.STARTDT, STU_ADDR_RIDEKIND.ENDDT, 'MTWThF', STU_ADDR_RIDEKIND.RIDEKIND, %3,
       STOP_RIDEKIND.RUN
FROM %1.STOP_RIDEKIND
     INNER JOIN %1.STU_ADDR_RIDEKIND ON STU_ADDR_RIDEKIND.INT_STOPID = STOP_RIDEKIND.INT_STOPID
                                    AND STU_ADDR_RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     INNER JOIN %1.STUDENT ON STUDENT.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
     INNER JOIN %1.STU_ADDR ON STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
                           AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID
     INNER JOIN %1.RIDEKIND ON RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND
     INNER JOIN %1.SCHOOL ON SCHOOL.SCHOOL = STUDENT.SCHOOL
     %4
WHERE %2)");
    // The rows at the students' own stops, and those at their school's stop of the run.
    work.execute(students.arg(routing, inRuns, QStringLiteral("STU_ADDR_RIDEKIND.INT_STOPID"), QString()));
    // Joins the stops already in TEMP_RUNSTOPS, so a student gets one more row for each stop of
    // the run at their own school. With 20 students of one school and one stop there, 20 rows are
    // added at that stop; a run without such a stop adds none.
    work.execute(
        students.arg(routing, inRuns, QStringLiteral("SCHOOLSTOP.Int_STOPID"),
                     QStringLiteral("INNER JOIN main.TEMP_RUNSTOPS AS SCHOOLSTOP ON SCHOOLSTOP.Run = "
                                    "STOP_RIDEKIND.RUN AND SCHOOLSTOP.Stoptype = 'SCHOOL' AND "
                                    "SCHOOLSTOP.School = STUDENT.SCHOOL")));
    // Grouped by stop and run together, because one stop can be served by several runs and each
    // needs its own count. Stops without students have no group and are not updated.
    work.execute(
        "UPDATE TEMP_RUNSTOPS SET totalstus = COUNTS.STUDENTS FROM (SELECT Int_STOPID, Run, COUNT(*) AS "
        "STUDENTS FROM TEMP_STUSTOP GROUP BY Int_STOPID, Run) AS COUNTS WHERE COUNTS.Int_STOPID = "
        "TEMP_RUNSTOPS.Int_STOPID AND COUNTS.Run = TEMP_RUNSTOPS.Run");
    transaction.commit();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The work tables alone, without the layout, beside the bare statements that make the same rows.
void BM_SelectionPreparationOnly(benchmark::State& state) {
    // Goes first because it sets preparation_ms, used below. If the district is not ready it has
    // already marked the benchmark as skipped, so the plain return is enough.
    report(state, false, false);
    District& d = district();
    if (!d.ok)
        return;
    QStringList selected;
    // Takes the same first runs, with the same cap, as report() did, so that both times cover the
    // same selection.
    for (size_t i = 0; i < d.runs.size() && i < size_t(state.range(0)); ++i)
        selected << d.runs[i];
    const double bare = bareWorkTables(d, selected);
    state.counters["bare_ms"] = bare;
    // 1500 ms of preparation beside 500 ms of bare statements gives 3. The bare work is done after
    // the timed loop, so it does not enter the benchmark's own time.
    state.counters["ratio"] = state.counters["preparation_ms"] / bare;
}
BENCHMARK(BM_SelectionPreparationOnly)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(bench::repeated<3>);

}  // namespace
