// The time lines' model on small hand-made tables (zones, counters, summaries, the detail view), and the
// run time line window on the demo district.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/colours.h"
#include "platform/ui/find.h"
#include "runs/search/run_search_query.h"
#include "runs/timeline/run_timeline_window.h"
#include "runs/timeline/timeline_dialogs.h"
#include "runs/timeline/timeline_store.h"
#include "tests/runs/groups_fixture.h"
#include "tests/support/widget_driving.h"

namespace zv::runs::timeline {
namespace {

// Minutes since midnight, the unit of the runs and bars: h(8, 1) is 481.
constexpr int h(int hours, int minutes = 0) {
    return hours * 60 + minutes;
}

// Takes minutes like the run helper but stores seconds, as zones are kept in seconds: h(8) is 480
// and becomes 28800.
Zone zone(const char* name, int startMinute, int endMinute, QColor colour = Qt::yellow) {
    return {QString::fromLatin1(name), startMinute * 60, endMinute * 60, std::move(colour)};
}

// Adds the blank key as the last entry, where readTimeLineCodes() has it too. Items without a code
// are counted there, so "NO SCHOOL" and its like come last in a summary.
CodeList list(std::initializer_list<CodeEntry> entries) {
    CodeList l{entries};
    l.entries.push_back({QStringLiteral(" "), {}, DefaultSchoolTypeColour});
    return l;
}

// Without an end time endSeconds is not set either, which sends the run to the catch-all zone.
// School type and trip type are fixed at ELEM and AM whatever the school, and tests that need
// others change the result.
TimeLineRun run(const char* id, const char* school, std::optional<int> start, std::optional<int> end) {
    TimeLineRun r;
    r.runId = QString::fromLatin1(id);
    r.school = QString::fromLatin1(school);
    r.campuskind = QStringLiteral("ELEM");
    r.ridekind = QStringLiteral("AM");
    r.areamark = QStringLiteral(" ");
    r.vehicle = QStringLiteral("12");
    r.routeId = QStringLiteral("NOT FOUND");
    r.startMinute = start;
    r.endMinute = end;
    if (end) {
        r.endSeconds = *end * 60;
    }
    return r;
}

// Two zones (morning to 8:00, midday to 12:00), two schools of one type, trip types AM and PM.
TimeLineData district() {
    TimeLineData d;
    // The zones are handed over in the wrong order on purpose: zonesWithCatchAll() sorts them by
    // end time, so MORNING comes first.
    d.zones = zonesWithCatchAll({zone("MIDDAY", h(9), h(12)), zone("MORNING", h(6), h(8))}, Qt::gray);
    d.schools = list({{"ADAMS", "ELEM", {}}, {"LINCOLN", "ELEM", {}}, {"OAK", " ", {}}});
    d.campuskinds = list({{"ELEM", {}, QColor(0, 200, 0)}, {"HIGH", {}, QColor(200, 0, 0)}});
    d.ridekinds = list({{"AM", {}, {}}, {"PM", {}, {}}});
    d.locations = list({{"NORTH", {}, {}}});
    // Comes after the lists and zones are complete and before the first addRun(), the order that
    // ThereIsNoLimitOnRunsOrCodes keeps as well.
    clearRuns(d);
    return d;
}

// One text per row. A heading or summary row has a single cell, while a run row in the detail view
// reads vehicle and run id, as in "12|R1".
QStringList texts(const ChartContent& content) {
    QStringList out;
    for (const ui::ScheduleRow& row : content.rows) {
        out << row.cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST(TimeLineModel, ARunGoesToTheFirstZoneThatEndsAtOrAfterItsEnd) {
    const std::vector<Zone> zones = zonesWithCatchAll(
        {zone("LATE", h(7), h(8)), zone("EARLY", h(6), h(8)), zone("NOON", h(11), h(12))}, Qt::gray);
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_EQ(zones[0].name, "EARLY");  // same end: the earlier start first
    EXPECT_EQ(zones[3].name, NoTimeZone);
    // The catch-all zone begins where the last real zone ends and runs to 23:59:59, the last
    // second of the day.
    EXPECT_EQ(zones[3].startSeconds, h(12) * 60);
    EXPECT_EQ(zones[3].endSeconds, 24 * 3600 - 1);

    // Only the end time decides. 8:00 still belongs to EARLY, as the limit is inclusive; 8:01 goes
    // to NOON although that starts at 11:00; 5:00 falls to the first zone; 12:01 and a missing end
    // go to the catch-all.
    const struct {
        std::optional<int> endMinute;
        int zone;
    } cases[] = {{h(8), 0}, {h(8, 1), 2}, {h(5), 0}, {h(12, 1), 3}, {std::nullopt, 3}};
    for (const auto& c : cases) {
        const std::optional<int> seconds = c.endMinute ? std::optional<int>(*c.endMinute * 60) : std::nullopt;
        EXPECT_EQ(zoneOfRun(zones, seconds), c.zone) << c.endMinute.value_or(-1);
    }
    // Without any zones the catch-all is the only one and covers the day from midnight, so a run
    // still gets a valid index.
    const std::vector<Zone> none = zonesWithCatchAll({}, Qt::gray);
    EXPECT_EQ(none[0].startSeconds, 0);
    EXPECT_EQ(zoneOfRun(none, h(23) * 60), 0);
}

TEST(TimeLineModel, SummariesCountEachGroupInEachZone) {
    TimeLineData d = district();
    addRun(d, run("R1", "LINCOLN", h(6, 50), h(7, 40)));
    addRun(d, run("R2", "lincoln ", h(6, 30), h(7, 10)));   // codes match trimmed and case-blind
    addRun(d, run("R3", "ADAMS", h(13), h(14)));            // after every zone
    addRun(d, run("R4", "GONE", h(9), h(10)));              // a school not in SCHOOL
    addRun(d, run("R5", " ", std::nullopt, std::nullopt));  // no school, no times

    // The rows add up to 4 of the 5 runs. R4 names a school that is in no list and appears
    // nowhere, while R5 has a blank school and counts under "NO SCHOOL". OAK has no runs and so no
    // row.
    const ChartContent schools = drawSummary(d, Summary::School, false);
    EXPECT_EQ(schools.columns.at(0).first, "School");
    EXPECT_EQ(texts(schools),
              QStringList({"ADAMS   ( 1 Vehicles)", "LINCOLN   ( 2 Vehicles)", "NO SCHOOL   ( 1 Vehicles)"}));
    // Both LINCOLN runs fall in MORNING and share one bar, from the earliest start (R2, 6:30) to
    // the latest end (R1, 7:40). The bar's text is their number with a blank in front.
    ASSERT_EQ(schools.rows[1].bars.size(), 1u);
    EXPECT_EQ(schools.rows[1].bars[0].startMinute, h(6, 30));
    EXPECT_EQ(schools.rows[1].bars[0].endMinute, h(7, 40));
    EXPECT_EQ(schools.rows[1].bars[0].text, " 2");
    EXPECT_TRUE(schools.rows[2].bars.empty());  // counted, but it has no times to draw

    // Hidden catch-all zone: ADAMS keeps its row and its count, without a bar.
    const ChartContent hidden = drawSummary(d, Summary::School, true);
    EXPECT_EQ(hidden.rows[0].cells.at(0), "ADAMS   ( 1 Vehicles)");
    EXPECT_TRUE(hidden.rows[0].bars.empty());

    const ChartContent zones = drawSummary(d, Summary::TimeZone, false);
    // R1 and R2 end in the morning and R4 at 10:00. R3 ends after the last zone and R5 has no end,
    // so both land in the catch-all. Unlike a school row, the zone's own row disappears when the
    // catch-all is hidden.
    EXPECT_EQ(texts(zones), QStringList({"MORNING   ( 2 Vehicles)", "MIDDAY   ( 1 Vehicles)",
                                         "NO TIME ZONE    ( 2 Vehicles)"}));
    EXPECT_EQ(drawSummary(d, Summary::TimeZone, true).rows.size(), 2u);

    // Every school type and location has a row, with or without runs; trip types only with runs.
    EXPECT_EQ(
        texts(drawSummary(d, Summary::SchoolType, false)),
        QStringList({"ELEM   ( 5 Vehicles)", "HIGH   ( 0 Vehicles)", "NO SCHOOL TYPE   ( 0 Vehicles)"}));
    // run() sets no location, so all five runs are counted under the blank entry.
    EXPECT_EQ(texts(drawSummary(d, Summary::Location, false)),
              QStringList({"NORTH   ( 0 Vehicles)", "NO LOCATION   ( 5 Vehicles)"}));
    EXPECT_EQ(texts(drawSummary(d, Summary::Ridekind, false)), QStringList({"AM   ( 5 Vehicles)"}));

    const ChartContent byType = drawSummary(d, Summary::SchoolBySchoolType, false);
    // Type headings appear even with nothing beneath them. OAK would stand under "NO SCHOOL TYPE"
    // but has no runs, and R5 is missing because a run without a school belongs to no school row.
    EXPECT_EQ(texts(byType), QStringList({"ELEM", "ADAMS   ( 1 Vehicles)", "LINCOLN   ( 2 Vehicles)", "HIGH",
                                          "NO SCHOOL TYPE"}));
    EXPECT_TRUE(byType.rows[0].heading);
}

TEST(TimeLineModel, ThereIsNoLimitOnRunsOrCodes) {
    TimeLineData d;
    d.zones = zonesWithCatchAll({}, Qt::gray);
    CodeList schools;
    // Padding to three digits makes the order as text the same as the order by number, so S499 is
    // the last row.
    for (int i = 0; i < 500; ++i) {
        schools.entries.push_back({QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), {}, {}});
    }
    schools.entries.push_back({QStringLiteral(" "), {}, {}});
    d.schools = schools;
    // An empty list still gets its blank entry from list().
    d.campuskinds = d.ridekinds = d.locations = list({});
    clearRuns(d);
    // More runs than a 16-bit counter can hold (65535). Spread over 500 schools they make 140 for
    // each.
    for (int i = 0; i < 70000; ++i) {
        addRun(d,
               run("R", qPrintable(QStringLiteral("S%1").arg(i % 500, 3, 10, QLatin1Char('0'))), 400, 460));
    }
    EXPECT_EQ(d.zones[0].runCount, 70000);
    const ChartContent content = drawSummary(d, Summary::School, false);
    // The blank school entry has no runs, so it adds no row to the 500.
    ASSERT_EQ(content.rows.size(), 500u);
    EXPECT_EQ(content.rows[499].cells.at(0), "S499   ( 140 Vehicles)");
}

TEST(TimeLineModel, DetailGroupsRunsUnderCountingHeadings) {
    TimeLineData d = district();
    TimeLineRun a = run("R1", "LINCOLN", h(7), h(7, 45));
    // A bell time gives the row a second bar, a marker that stands before the run's own bar. Code
    // that wants the run bar of such a row has to take index 1.
    a.bellMinute = h(7, 50);
    a.regenerate = true;
    TimeLineRun b = run("R2", "LINCOLN", std::nullopt, h(8));  // no start: a row, no bar
    TimeLineRun c = run("R3", "OAK", h(8), h(9));
    c.campuskind = QStringLiteral("NOSUCH");  // a school type that is in no list keeps the default colour
    TimeLineRun e = run("R4", "OAK", h(9), h(10));
    // A blank type does match an entry, the blank one, and takes its colour. A type in no list
    // matches nothing, so R3's bar below has no valid colour.
    e.campuskind = QStringLiteral(" ");
    for (TimeLineRun* r : {&a, &b, &c, &e}) {
        addRun(d, *r);
    }

    const ChartContent bySchool = drawRunDetail(d, GroupBy::School);
    // Rows 0 and 3 are headings, and the runs follow at 1, 2, 4 and 5. R2 counts in its heading
    // although it has no bar.
    EXPECT_EQ(texts(bySchool),
              QStringList({"LINCOLN   2 Vehicles", "12|R1", "12|R2", "OAK   2 Vehicles", "12|R3", "12|R4"}));
    const ui::ScheduleRow& first = bySchool.rows[1];
    ASSERT_EQ(first.bars.size(), 2u);
    EXPECT_TRUE(first.bars[0].isMarker);
    EXPECT_EQ(first.bars[0].startMinute, h(7, 50));
    EXPECT_EQ(barData(first.bars[0]).kind, BarKind::Bell);
    EXPECT_EQ(barData(first.bars[1]).kind, BarKind::Run);
    EXPECT_EQ(barData(first.bars[1]).runId, "R1");
    EXPECT_EQ(first.bars[1].colour, QColor(0, 200, 0));
    EXPECT_EQ(first.background, RegenerateColour);
    EXPECT_TRUE(bySchool.rows[2].bars.empty());
    EXPECT_FALSE(bySchool.rows[4].bars[0].colour.isValid());
    EXPECT_EQ(bySchool.rows[5].bars[0].colour, DefaultSchoolTypeColour);

    // The four runs share one route id, so a single heading covers them, and it counts "Runs"
    // where the school heading counts "Vehicles".
    EXPECT_EQ(texts(drawRunDetail(d, GroupBy::Route)).at(0), "NOT FOUND   4 Runs");
    // Data with no zones and no lists gives an empty chart.
    EXPECT_TRUE(drawRunDetail(TimeLineData{}, GroupBy::School).rows.empty());
}

TEST(TimeLineStore, ReadsNullsDatePartsAndOddColoursWithoutFailing) {
    test::GroupsFixture f;
    db::Connection& db = *f.ctx.zivavid;
    // The demo's own zones are removed so that the indexes checked below are known.
    db.execute(db::Sql("DELETE FROM CLOCKBELTS"));
    // The first row has a date before its time and a word for its colour, the second a plain time
    // and a number. 65280 is 255 * 256, full green with no red or blue.
    db.execute(
        db::Sql("INSERT INTO CLOCKBELTS (CLOCKBELT_NAME, STARTTIME, ENDTIME, BARCOLOR) VALUES "
                "('AM', '1899-12-30 06:00:00', '08:30:00', 'teal'), ('PM', '13:00:00', '16:00:00', 65280)"));
    db.execute(db::Sql("UPDATE RUN SET STARTTIME = NULL WHERE RUN = 'E001-A01'"));
    db.execute(
        db::Sql("UPDATE RUN SET ENDTIME = '2005-01-10 08:15:00', BELLTIME = NULL WHERE RUN = 'E001-P01'"));

    // The codes are read before the runs, because loadRuns() files each run under a zone that must
    // already be there.
    TimeLineData d = readTimeLineCodes(db);
    ASSERT_EQ(d.zones.size(), 3u);
    EXPECT_EQ(d.zones[0].startSeconds, 6 * 3600);
    EXPECT_EQ(d.zones[0].colour, ui::colourFromValue(ui::SystemButtonFace));  // "teal" is no number
    EXPECT_EQ(d.zones[1].colour, QColor(0, 255, 0));
    EXPECT_EQ(d.schools.entries.back().key, " ");

    // The selection's text holds placeholders, so its parameters have to go with it when the ORDER
    // BY is added.
    loadRuns(d, db,
             db::Sql(f.everyRunSelection().text + " ORDER BY RUN.SCHOOL, RUN.STARTTIME, RUN.ENDTIME",
                     f.everyRunSelection().params));
    const qint64 runs = db.scalar(db::Sql("SELECT COUNT(*) FROM RUN")).toLongLong();
    ASSERT_EQ(static_cast<qint64>(d.runs.size()), runs);
    // Returns a copy of the run. The id has to be one of the loaded runs.
    const auto find = [&](const char* id) {
        return *std::find_if(d.runs.begin(), d.runs.end(),
                             [&](const TimeLineRun& r) { return r.runId == id; });
    };
    EXPECT_FALSE(find("E001-A01").startMinute);
    EXPECT_EQ(find("E001-P01").endMinute, h(8, 15));
    // The date part is dropped, and 8:15 lies within the first zone, which ends at 8:30.
    EXPECT_EQ(find("E001-P01").zone, 0);
    EXPECT_FALSE(find("E001-P01").bellMinute);

    db.execute(db::Sql("UPDATE RUN SET DEADHEAD_BEFORE_TIME = 3.98333333333333 WHERE RUN = 'E001-A01'"));
    const std::optional<RunInquiry> inquiry = readRunInquiry(db, "E001-A01");
    ASSERT_TRUE(inquiry);
    // A missing time is shown as a single blank, not as midnight or an empty text.
    EXPECT_EQ(inquiry->startTime, " ");
    EXPECT_EQ(inquiry->deadHeadBegMin, "4");  // minutes as a person reads them
    EXPECT_FALSE(readRunInquiry(db, "NO SUCH RUN"));
}

TEST(RunTimeLineWindow, ShowsTheSelectionAndItsSummariesAndOpensTheInquiry) {
    test::GroupsFixture f;
    RunTimeLineWindow w(f.ctx, f.everyRunSelection());
    w.show();
    ui::ScheduleChart& chart = w.chart();
    const qint64 runs = f.ctx.zivavid->scalar(db::Sql("SELECT COUNT(*) FROM RUN")).toLongLong();
    int runRows = 0;
    int runRow = -1;
    for (int r = 0; r < chart.rowCount(); ++r) {
        if (!chart.row(r).heading) {
            ++runRows;
            // Keeps the first run row with exactly two bars, a bell marker and the run itself. The
            // double click further down needs the bar at index 1.
            runRow = runRow < 0 && chart.barCount(r) == 2 ? r : runRow;
        }
    }
    EXPECT_EQ(runRows, runs);
    EXPECT_EQ(w.printOptions().title,
              f.ctx.zivavid->scalar(db::Sql("SELECT DistName FROM DISTRICT")).toString());

    // The bands follow the box, whatever view is drawn.
    ui::find<QCheckBox>(&w, "chkColorBars")->click();
    // The catch-all zone gets no band, hence one fewer than there are zones.
    EXPECT_EQ(chart.bands().size(), w.data().zones.size() - 1);
    test::click(&w, "Clockbelts_Show");
    EXPECT_EQ(chart.columnCount(), 1);
    EXPECT_EQ(chart.bands().size(), w.data().zones.size() - 1);
    ui::find<QCheckBox>(&w, "chkColorBars")->click();
    EXPECT_TRUE(chart.bands().empty());

    // The detail view again; a double click on a run bar opens its inquiry, a bell marker nothing.
    test::click(&w, "Detail_Line");
    ASSERT_GE(runRow, 0);
    // Brings the run's bar into view first, as a click at a point outside the viewport would not
    // reach it.
    chart.setScrollPosition({runRow, chart.bar(runRow, 1).startMinute});
    QString shownRun;
    // The inquiry is modal, so the double click does not return until it is closed. The second
    // function therefore reads the run id and closes the window while the first is still waiting.
    const bool opened = test::withModal(
        [&] { QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, chart.barRect(runRow, 1).center()); },
        [&](QWidget& modal) {
            shownRun = ui::find<QLineEdit>(&modal, "RunID")->text();
            test::click(&modal, "Closeit");
        });
    EXPECT_TRUE(opened);
    EXPECT_EQ(shownRun, chart.row(runRow).cells.at(1));

    // Route order reloads and draws the detail view grouped by route.
    test::click(&w, "Route");
    EXPECT_TRUE(ui::find<QRadioButton>(&w, "Detail_Line")->isChecked());
    // A heading ending in " Runs" is the sign of grouping by route, since grouping by school ends
    // in " Vehicles".
    EXPECT_TRUE(chart.row(0).heading);
    EXPECT_TRUE(chart.row(0).cells.at(0).endsWith(" Runs"));
}

TEST(RunTimeLineWindow, TheSortChoiceReadsTheSearchAndTheTimeZonesAsTheyNowStand) {
    test::GroupsFixture f;
    db::Sql selection = std::get<RunSearchQuery>(buildRunSearch({.runId = "E001"})).schoolSelection;
    // The window gets a function and not a fixed selection, so the new value given to `selection`
    // below reaches it. The variable is captured by reference and must outlive the window.
    RunTimeLineWindow w(f.ctx, [&] { return selection; });
    const auto runCount = [&] { return static_cast<qint64>(w.data().runs.size()); };
    const qint64 e001 = f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUN WHERE RUN LIKE 'E001%'").toLongLong();
    EXPECT_EQ(runCount(), e001);
    const std::size_t zones = w.data().zones.size();

    // A new search and a time zone added in the time-zone program meanwhile.
    selection = f.everyRunSelection();
    f.ctx.zivavid->execute(
        "INSERT INTO CLOCKBELTS (CLOCKBELT_NAME, STARTTIME, ENDTIME, BARCOLOR) VALUES "
        "('EVENING', '18:00:00', '21:00:00', 255)");
    // Nothing in the window follows the two changes by itself. The click reads the runs and the
    // zones again.
    test::click(&w, "Route");
    EXPECT_EQ(runCount(), f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUN").toLongLong());
    EXPECT_EQ(w.data().zones.size(), zones + 1);
}

TEST(RunTimeLineWindow, PrintOptionsCancelChangesNothingAndOkTakesEveryField) {
    const ui::SchedulePrintOptions before{
        .title = "Demo", .subtitle = "Sub", .titleAlignment = Qt::AlignRight};
    {
        PrintOptionsWindow w(before, nullptr);
        // The box lists the alignments by position: 1 is right, as here, and 2 is centred, as
        // chosen in the second window.
        EXPECT_EQ(ui::find<QComboBox>(&w, "cmbAlign")->currentIndex(), 1);
        ui::find<QLineEdit>(&w, "txtTitle")->setText("Changed");
        test::click(&w, "Command2");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // Opened on the same `before`, so the title check below also shows that the cancelled text
    // went nowhere.
    PrintOptionsWindow w(before, nullptr);
    ui::find<QLineEdit>(&w, "txtFooter")->setText("Footer");
    ui::find<QComboBox>(&w, "cmbAlign")->setCurrentIndex(2);
    ui::find<QCheckBox>(&w, "chkBars")->setChecked(false);
    test::click(&w, "Command1");
    const ui::SchedulePrintOptions after = w.settings();
    EXPECT_EQ(after.title, "Demo");
    EXPECT_EQ(after.footer, "Footer");
    EXPECT_EQ(after.titleAlignment, Qt::AlignHCenter);
    EXPECT_FALSE(after.colourBars);
    // Not touched in the window, so it keeps its default and shows that unticking the bars leaves
    // the neighbouring option alone.
    EXPECT_TRUE(after.rowColours);
}

TEST(RunTimeLineWindow, ASummaryCountTooLongForItsBarStandsBesideIt) {
    // Two runs of five minutes each: at the chart's scale their count does not fit inside the bar.
    TimeLineData d = district();
    // The times are equal, so the summary draws one bar from 6:55 to 7:00 with the text " 2".
    addRun(d, run("R1", "LINCOLN", h(6, 55), h(7)));
    addRun(d, run("R2", "LINCOLN", h(6, 55), h(7)));
    ChartContent content = drawSummary(d, Summary::School, false);
    ui::ScheduleChart chart(QStringLiteral("ctSchedule1"));
    chart.resize(900, 300);
    chart.setContent(std::move(content.columns), std::move(content.rows));
    chart.show();
    const QRect bar = chart.barRect(0, 0);
    const QRect text = chart.barTextRect(0, 0);
    const int needed = chart.fontMetrics().horizontalAdvance(" 2");
    // Guards the case itself: if the bar were wide enough for its text, the checks below would
    // prove nothing.
    ASSERT_LT(bar.width(), needed);
    EXPECT_GE(text.left(), bar.right());
    EXPECT_GE(text.width(), needed);
    EXPECT_EQ(text.top(), bar.top());
}

TEST(RunTimeLineWindow, TheRunInquiryShowsEveryValueWhole) {
    // A description as the demo's runs have them and dead-head minutes as the calculation stores them.
    RunInquiry run;
    // The values go in directly and do not pass readRunInquiry(), which would shorten
    // 3.98333333333333 to "4". The boxes therefore have to hold the long form.
    run.runId = "E002-A01";
    run.description = "Washington Elementary AM 1";
    run.startTime = "8:20:00 AM";
    run.deadHeadBegMin = "3.98333333333333";
    run.deadHeadEndMin = "-2";
    run.numMinutes = "23.8833333333333";
    RunInquiryWindow w(run, nullptr);
    w.show();
    // Goes through all line edits of the window, so a box added later is checked too. The text
    // needs 8 pixels to spare beyond its own width.
    for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 8, box->width())
            << box->objectName().toStdString() << ": " << box->text().toStdString();
    }
}

}  // namespace
}  // namespace zv::runs::timeline
