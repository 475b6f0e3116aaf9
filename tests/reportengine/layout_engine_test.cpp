/*
 * Runs reports through the layout engine and checks the pages that come out: the order of their
 * texts, where pages break, positions, sums and errors. The tests on the fixture write a SQLite
 * database and layout files into a temporary folder, load a report from there and let it query its
 * rows. The later tests parse a layout from XML in the code and hand the rows over directly, so
 * they need neither files nor a data source. Positions and heights are in twips, 1440 to the inch,
 * and grow downwards, which is what the page arithmetic in the tests rests on.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QFile>
#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

namespace {

// A test calls make first and load afterwards, since load passes on the data source that make
// creates. The report comes back not yet run, so a test can still change its query, texts or
// progress callback.
class StopReport : public ::testing::Test {
protected:
    // The counts multiply: make(2, 3, 2) gives 2 runs of 3 stops with 2 students each, 12 students
    // in all. Both layouts go into one folder because the stop layout names the student layout as
    // its subreport.
    void make(int runs, int stops, int students) {
        makeRunDatabase(m_dir.filePath("work.db"), runs, stops, students);
        writeText(m_dir.filePath("RunStops.rpx"), stopLayoutXml());
        writeText(m_dir.filePath("students.rpx"), studentLayoutXml());
        m_source = std::make_shared<SqliteDataSource>();
        m_source->add(QStringLiteral("Working"), m_dir.filePath("work.db"));
    }
    std::unique_ptr<Report> load(const QString& name = QStringLiteral("RunStops.rpx")) {
        auto report = Report::load(m_dir.filePath(name));
        report->setDataSource(m_source);
        return report;
    }

    QTemporaryDir m_dir;
    // Shared with the loaded reports, so a test can open spans and send queries on the same source
    // that a report uses.
    std::shared_ptr<SqliteDataSource> m_source;
};

// Whether another program can write the file without waiting for anyone's lock.
bool writesAtOnce(const QString& path) {
    // Stays null if no handle is made, and sqlite3_close accepts null.
    sqlite3* db = nullptr;
    // A new connection has no busy timeout, so a lock held elsewhere gives an error at once
    // instead of a wait. Each success adds one row to W, which a later test counts.
    bool written =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS W(X); INSERT INTO W VALUES (1)",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    // With a rollback journal, BEGIN IMMEDIATE succeeds beside a reader and the commit is what
    // needs the file alone. An open read therefore shows here, not in the statements before.
    written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // A commit refused as busy leaves the transaction open, so it is rolled back. If none was
    // begun, the statement merely fails and its result is ignored.
    if (!written)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return written;
}

// Gives the lowest edge of an item on the page, whatever kind of item it is.
double bottomOf(const Item& item) {
    return std::visit(
        [](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            // A line can be drawn in either direction, so the larger y of its two ends counts. The
            // choice is made at compile time, because the branch not taken is then never compiled
            // for a type that lacks its member.
            if constexpr (std::is_same_v<T, LineItem>)
                return std::max(i.line.y1(), i.line.y2());
            else
                return i.rect.bottom();
        },
        item);
}

}  // namespace

TEST_F(StopReport, GroupsStartPagesAndCarryTheirStopsStudentsAndSums) {
    make(2, 3, 2);
    auto report = load();
    // Replaces the text from the layout, which is "District Name" when nothing is set.
    report->control("DistName")->setText(QStringLiteral("Maple District"));
    const Document document = report->run();

    ASSERT_EQ(document.pageCount(), 2);  // a new page for each run
    const QStringList first = pageTexts(document.pages[0]);
    // The page header comes first, then the group header, then each stop followed at once by the
    // students of its subreport, and last the group and page footers. The sum is 3 stops × 2
    // students = 6, and the first page already has to show the total of 2 pages.
    const QStringList expected = {"Maple District",
                                  "Run Stops",
                                  "RUN -",
                                  "R0001",
                                  "Run number 1",
                                  "Seq",
                                  "Location",
                                  "1",
                                  "10 Main St",
                                  "Student 1-1-1",
                                  "Grade:",
                                  "01",
                                  "Student 1-1-2",
                                  "Grade:",
                                  "02",
                                  "2",
                                  "20 Main St",
                                  "Student 1-2-1",
                                  "Grade:",
                                  "01",
                                  "Student 1-2-2",
                                  "Grade:",
                                  "02",
                                  "3",
                                  "30 Main St",
                                  "Student 1-3-1",
                                  "Grade:",
                                  "01",
                                  "Student 1-3-2",
                                  "Grade:",
                                  "02",
                                  "Students on run:",
                                  "6",
                                  "Page",
                                  "1",
                                  "of",
                                  "2"};
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(pageTexts(document.pages[1]).contains("R0002"));
    EXPECT_FALSE(pageTexts(document.pages[1]).contains("Student 1-1-1"));
    EXPECT_EQ(pageTexts(document.pages[1]).mid(pageTexts(document.pages[1]).size() - 4),
              (QStringList{"Page", "2", "of", "2"}));
}

TEST_F(StopReport, SubreportsThatOutgrowAPageSplitAcrossPagesWithinTheMargins) {
    make(3, 4, 30);  // 120 students a run: about three pages each
    const Document document = load()->run();
    ASSERT_GT(document.pageCount(), 6);
    // The bottom margin is 720 twips and the page footer above it is 300 tall. On paper 15840
    // twips high the margin begins at 15120 and the footer at 14820.
    const double bottomMargin = document.pageSize.height() - 720;
    const double footerTop = bottomMargin - 300;
    int students = 0;
    for (const Page& page : document.pages) {
        for (const Item& item : page.items) {
            // One twip of slack allows for rounding.
            EXPECT_LE(bottomOf(item), bottomMargin + 1);
            // Body texts end above the page footer.
            if (const auto* text = std::get_if<TextItem>(&item); text && text->text.startsWith("Student")) {
                EXPECT_LE(text->rect.bottom(), footerTop + 1);
            }
        }
        // No two texts overlap.
        std::vector<QRectF> rects;
        // Each rectangle shrinks by a twip on every side, so texts that merely touch do not count
        // as overlapping.
        for (const Item& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item))
                rects.push_back(text->rect.adjusted(1, 1, -1, -1));
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                EXPECT_FALSE(rects[a].intersects(rects[b])) << "page overlap";
        // The digit in the pattern keeps out the footer's "Students on run:", which begins with
        // the same word.
        students += int(pageTexts(page).filter(QRegularExpression("^Student \\d")).size());
    }
    // All 360 students are there once the pages are added up, so a page break neither drops nor
    // repeats one.
    EXPECT_EQ(students, 3 * 4 * 30);
}

TEST_F(StopReport, AReportWithoutRowsPrintsItsHeadings) {
    make(0, 0, 0);
    auto report = load();
    const Document document = report->run();
    ASSERT_EQ(document.pageCount(), 1);
    // Only the page header and footer print; without rows there is no group, so its headings and
    // its sum are missing.
    EXPECT_EQ(pageTexts(document.pages[0]),
              (QStringList{"District Name", "Run Stops", "Page", "1", "of", "1"}));
}

TEST_F(StopReport, CanGrowFieldsPushTheControlsBelowThem) {
    make(1, 1, 1);
    auto report = load();
    // Takes the place of the layout's own query, so it has to supply the columns the layout uses.
    // INT_STOPID 1 is the id by which the subreport finds the student of the stop.
    report->setSql(
        db::Sql("SELECT 1 AS RUN, 1 AS RUNSEQ, ? AS ADDR1, 1 AS INT_STOPID, 0 AS NUM_STUDENTS",
                {QStringLiteral(
                    "A very long address that cannot fit in two inches of paper and wraps on many lines")}));
    const Document document = report->run();
    const Page& page = document.pages.at(0);
    QRectF address, student;
    for (const Item& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item)) {
            if (text->text.startsWith("A very long"))
                address = text->rect;
            if (text->text.startsWith("Student"))
                student = text->rect;
        }
    // Single-line fields in this file are 260 high, so the address must have grown beyond two
    // lines. Had either text not been found, its rectangle would still be empty and one of these
    // two checks would fail.
    EXPECT_GT(address.height(), 2 * 260);
    EXPECT_GE(student.top(), address.bottom() - 1);
}

TEST_F(StopReport, ASubreportThatIncludesItselfIsRefused) {
    make(1, 1, 1);
    writeText(m_dir.filePath("Loop.rpx"), stopLayoutXml(QStringLiteral("Loop.rpx")));
    try {
        load(QStringLiteral("Loop.rpx"))->run();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSubreportLoop);
        EXPECT_TRUE(e.description().contains("includes itself")) << e.what();
    }
    // Through another layout too: A holds B, which holds A.
    writeText(m_dir.filePath("A.rpx"), stopLayoutXml(QStringLiteral("B.rpx")));
    // B names its parent in another letter case; the run must end in an Error here as well instead
    // of going round without end.
    writeText(m_dir.filePath("B.rpx"), stopLayoutXml(QStringLiteral("a.RPX")));
    EXPECT_THROW(load(QStringLiteral("A.rpx"))->run(), Error);
}

TEST_F(StopReport, ProgressReportsTheRowsAndCancels) {
    make(5, 20, 0);
    auto report = load();
    std::vector<Progress> seen;
    // The callback is asked repeatedly during the run: true lets it go on, false cancels it.
    report->setProgress([&](const Progress& p) {
        seen.push_back(p);
        return true;
    });
    report->run();
    ASSERT_FALSE(seen.empty());
    // 5 runs × 20 stops are 100 rows, and the last call reports the finished state with one page
    // for each run.
    EXPECT_EQ(seen.back().rowsDone, 100);
    EXPECT_EQ(seen.back().rowsTotal, 100);
    EXPECT_EQ(seen.back().pages, 5);

    // Replaces the first callback and cancels at the first call that reports 40 rows or more. The
    // same report can be run a second time.
    report->setProgress([](const Progress& p) { return p.rowsDone < 40; });
    try {
        report->run();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrReportCancelled);
    }
}

// A run's queries share read transactions, which keep writers waiting while they last; none outlasts
// the run, whether it ends, is cancelled or fails, and a query that fails ends its own.
TEST_F(StopReport, NoReadOfTheFileOutlastsTheRun) {
    make(5, 20, 2);
    const QString file = m_dir.filePath("work.db");
    auto report = load();
    EXPECT_GT(report->run().pageCount(), 5);  // the students' subreports ran as well
    EXPECT_TRUE(writesAtOnce(file)) << "after the run";

    // Cancelling in the middle of the rows leaves the run by an exception, and its read
    // transaction has to end on that path too.
    report->setProgress([](const Progress& p) { return p.rowsDone < 40; });
    EXPECT_THROW(report->run(), Error);
    EXPECT_TRUE(writesAtOnce(file)) << "after a cancelled run";

    {
        // The read begun by the first query stays open until the outermost span ends; the end of
        // the inner span must not close it.
        QuerySpan outer(m_source.get());
        m_source->query({}, db::Sql("SELECT COUNT(*) FROM STOPS"), 0);
        {
            QuerySpan inner(m_source.get());
            m_source->query({}, db::Sql("SELECT COUNT(*) FROM STOPS"), 0);
        }
        EXPECT_FALSE(writesAtOnce(file)) << "the outer span still reads";
        // The failure ends the shared read although the outer span is still alive, which lets the
        // next write through.
        EXPECT_THROW(m_source->query({}, db::Sql("SELECT * FROM NO_SUCH_TABLE"), 0), Error);
        // This is the third write to succeed, after those following the full and the cancelled
        // run; the refused one was rolled back. That is why W holds 3 rows.
        EXPECT_TRUE(writesAtOnce(file)) << "after a failed query";
        // The next query reads anew and sees the write.
        EXPECT_EQ(m_source->query({}, db::Sql("SELECT COUNT(*) FROM W"), 0).front().integerAt(0), 3);
    }
    // The query on W began a new read inside the outer span, so the end of that span has to close
    // this one too.
    EXPECT_TRUE(writesAtOnce(file)) << "after the span";
}

TEST_F(StopReport, RowsGivenDirectlyAndWritesRefused) {
    make(1, 1, 1);
    auto report = load();
    report->setSql(db::Sql("DELETE FROM STOPS"));
    EXPECT_THROW(report->run(), Error);
    // A harmless first statement must not carry a write along behind it.
    report->setSql(db::Sql("SELECT 1; DELETE FROM STOPS"));
    EXPECT_THROW(report->run(), Error);
    // Counted over a separate connection: the one stop made is still there.
    EXPECT_EQ(db::Connection::open(m_dir.filePath("work.db"))->scalar("SELECT COUNT(*) FROM STOPS").toInt(),
              1);

    auto names = std::make_shared<const QStringList>(QStringList{"RUN", "RUNSEQ", "ADDR1", "NUM_STUDENTS"});
    db::Rows rows;
    for (int k = 1; k <= 3; ++k)
        rows.emplace_back(names, QVariantList{"X1", k, QStringLiteral("%1 Elm").arg(k), k * 10});
    // Rows given directly are used instead of the query, so the refused SQL still set on this
    // report no longer matters. They have no INT_STOPID column, and the run completes even so.
    report->setRows(rows);
    const QStringList texts = allTexts(report->run());
    EXPECT_TRUE(texts.contains("3 Elm"));
    EXPECT_TRUE(texts.contains("60"));  // the group's sum
}

TEST(Summaries, RunByGroupReportAndPage) {
    // A running sum without a scope starts anew with each group, while scope="report" carries it
    // across groups. The count stands in the group header, so it must be known before the rows of
    // its group are printed.
    Layout layout = parseLayout(R"(<report name="Sums">
  <group field="K">
    <section kind="groupHeader" height="260">
      <field name="headCount" left="0" width="1000" height="260" field="V" summary="count"/>
    </section>
    <section kind="groupFooter" height="260">
      <field name="avg" left="0" width="1000" height="260" field="V" summary="average" format="0.0"/>
      <field name="max" left="1000" width="1000" height="260" field="V" summary="max"/>
    </section>
  </group>
  <section kind="detail" height="260">
    <field name="running" left="0" width="1000" height="260" field="V" summary="sum" running="true"/>
    <field name="runningAll" left="2000" width="1000" height="260" field="V" summary="sum" scope="report" running="true"/>
  </section>
  <section kind="reportFooter" height="260">
    <field name="total" left="0" width="1000" height="260" field="V" summary="sum" scope="report" format="#,##0.00"/>
  </section>
</report>)");
    Report report(layout);
    auto names = std::make_shared<const QStringList>(QStringList{"K", "V"});
    report.setRows({db::Row(names, {"a", 1}), db::Row(names, {"a", 2}), db::Row(names, {"b", 1000}),
                    db::Row(names, {"b", QVariant()})});
    // Group a prints its count 2, the running pairs 1, 1 and 3, 3, then average 1.5 and maximum 2.
    // In group b the null value is not counted, so the count is 1 and the average 1000.0, and the
    // null row repeats 1000 and 1003. The report total is 1 + 2 + 1000 = 1003.
    EXPECT_EQ(allTexts(report.run()), (QStringList{"2", "1", "1", "3", "3", "1.5", "2", "1", "1000", "1003",
                                                   "1000", "1003", "1000.0", "1000", "1,003.00"}));
}

TEST(Pages, RepeatedGroupHeadsAndBandsKeptTogether) {
    Layout layout = parseLayout(R"(<report name="Long">
  <page top="720" bottom="720"/>
  <group field="K" repeatHeader="true">
    <section kind="groupHeader" height="600">
      <field name="head" left="0" width="3000" height="260" field="K"/>
    </section>
    <section kind="groupFooter" height="0"/>
  </group>
  <section kind="detail" height="1000" keepTogether="true">
    <field name="line1" left="0" top="0" width="3000" height="260" field="V"/>
    <field name="line2" left="0" top="700" width="3000" height="260" field="V"/>
  </section>
</report>)");
    Report report(layout);
    auto names = std::make_shared<const QStringList>(QStringList{"K", "V"});
    db::Rows rows;
    // Rows 0 to 29 belong to the first group and rows 30 to 39 to the second.
    for (int k = 0; k < 40; ++k)
        rows.emplace_back(names, QVariantList{k < 30 ? "first" : "second", k});
    report.setRows(rows);
    const Document document = report.run();
    // 14400 twips of body a page: the head and 13 bands of 1000, and 800 left where a band would
    // be cut between its lines if it were not kept together.
    ASSERT_EQ(document.pageCount(), 4);
    for (const Page& page : document.pages) {
        const QStringList texts = pageTexts(page);
        ASSERT_FALSE(texts.isEmpty());
        // The repeated group header puts a group name at the top of every page, also where a group
        // merely continues.
        EXPECT_TRUE(texts.front() == "first" || texts.front() == "second") << texts.front().toStdString();
        EXPECT_LE(texts.count("first"), 1);
        EXPECT_LE(texts.count("second"), 1);
        // Both lines of a band stand on the same page.
        for (const QString& text : texts)
            if (text.front().isDigit()) {
                // Both fields of the band print V, so a band that stayed whole shows its number
                // twice on its page.
                EXPECT_EQ(texts.count(text), 2) << "band " << text.toStdString() << " was split";
            }
    }
    // The third page holds a head and four bands, 4600 twips, then the second head and nine more
    // bands, 14200 in all. Row 39 no longer fits and goes to the fourth page below a repeated
    // head.
    EXPECT_EQ(pageTexts(document.pages[2]).front(), "first");  // rows 26 to 29 of the first group
    EXPECT_TRUE(pageTexts(document.pages[2]).contains("second"));
    EXPECT_EQ(pageTexts(document.pages[3]).front(), "second");
}

// A band kept together that holds a subreport moves whole to the next page when the rest of the
// page cannot hold it, rather than leaving part of its subreport's lines behind.
TEST(Pages, ABandKeptTogetherTakesItsSubreportAlong) {
    // The subreport names no layout file here; the test supplies the report for it in code. Its
    // declared height of 300 is only a start, since it grows with its lines.
    Layout host = parseLayout(R"(<report name="Students">
  <page top="720" bottom="720"/>
  <section kind="detail" height="600" keepTogether="true">
    <field name="head" left="0" top="0" width="3000" height="260" field="NAME"/>
    <subreport name="Trips" left="300" top="300" width="5000" height="300"/>
  </section>
</report>)");
    Layout trips = parseLayout(R"(<report name="Trips">
  <section kind="detail" height="500">
    <field name="trip" left="0" top="0" width="3000" height="260" field="TRIP"/>
  </section>
</report>)");
    Report report(host);
    auto names = std::make_shared<const QStringList>(QStringList{"NAME"});
    db::Rows rows;
    for (int k = 0; k < 8; ++k)
        rows.emplace_back(names, QVariantList{QStringLiteral("Student %1").arg(k)});
    report.setRows(rows);
    auto sub = std::make_unique<Report>(trips);
    auto tripNames = std::make_shared<const QStringList>(QStringList{"TRIP"});
    db::Rows tripRows;
    for (int k = 0; k < 6; ++k)
        tripRows.emplace_back(tripNames, QVariantList{QStringLiteral("trip %1").arg(k)});
    // The same six trips print below each student, because the rows are fixed and do not depend on
    // the host's row.
    sub->setRows(tripRows);
    // The control takes over ownership, so sub is empty afterwards. This has to happen before the
    // run, which would otherwise have no report to print there.
    report.control("Trips")->setDeclaredSubreport(std::move(sub));
    // 14400 twips of body: four students of 300 + 6 × 500, and 1200 left, where the fifth
    // student's name and two of its trips would fit.
    const Document document = report.run();
    // A student takes 3300 twips and four take 13200, so eight students fill exactly two pages.
    ASSERT_EQ(document.pageCount(), 2);
    for (const Page& page : document.pages) {
        const QStringList texts = pageTexts(page);
        const auto students = texts.filter(QStringLiteral("Student")).size();
        // A student kept whole gives seven texts, the name and six trips. A band split between
        // pages would break this count on both of them.
        EXPECT_EQ(texts.size(), students * 7) << texts.join(", ").toStdString();
    }
}
