// A garbled or hostile layout is refused with a message naming its fault, and no layout, query or run can
// take the machine's memory or time without a bound.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "report_fixture.h"
#include "reportengine/export.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"
#include "tests/support/mutation.h"

using namespace zv;
using namespace zv::report;

namespace {

QString detailWith(const QString& inside,
                   const QString& sectionAttributes = QStringLiteral("height=\"260\"")) {
    return QStringLiteral("<report name=\"Bad\"><section kind=\"detail\" %1>%2</section></report>")
        .arg(sectionAttributes, inside);
}

QString repeated(const QString& control, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += control;
    return out;
}

void expectRunFails(Report& report, int number, const char* text) {
    try {
        report.run();
        ADD_FAILURE() << "ran: " << text;
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), number);
        EXPECT_TRUE(e.description().contains(QLatin1String(text))) << e.what();
    }
}

}  // namespace

TEST(LayoutBounds, LengthsAndSizesOutsideThePageAreRefusedNamingTheAttribute) {
    const std::pair<QString, const char*> cases[] = {
        {detailWith({}, "height=\"inf\""), "height=\"inf\""},
        {detailWith({}, "height=\"nan\""), "height=\"nan\""},
        {detailWith({}, "height=\"1e9\""), "height=\"1e9\""},
        {detailWith({}, "height=\"-1\""), "height=\"-1\""},
        {detailWith({}, "height=\"40in\""), "taller than 3 pages"},
        {detailWith("<label name=\"a\" left=\"1e308\" width=\"10\" height=\"10\"/>"), "left=\"1e308\""},
        {detailWith("<label name=\"a\" left=\"nan\" width=\"10\" height=\"10\"/>"), "left=\"nan\""},
        {detailWith("<label name=\"a\" top=\"NaN\" width=\"10\" height=\"10\"/>"), "top=\"NaN\""},
        {detailWith("<label name=\"a\" left=\"100\" width=\"20in\" height=\"10\"/>"), "\"a\" (left, width"},
        {detailWith("<label name=\"a\" top=\"50in\" width=\"10\" height=\"10\"/>"), "\"a\" (top or height)"},
        {detailWith("<line name=\"a\" lineWidth=\"9in\"/>"), "lineWidth"},
        {detailWith("<label name=\"a\" size=\"1e9\"/>"), "size=\"1e9\""},
        {detailWith("<label name=\"a\" size=\"inf\"/>"), "size=\"inf\""},
        {QStringLiteral("<report><page width=\"1e300\"/><section kind=\"detail\"/></report>"),
         "width=\"1e300\""},
        {QStringLiteral("<report><page height=\"100in\"/><section kind=\"detail\"/></report>"),
         "larger than"},
        {detailWith("<include layout=\"../elsewhere/x.rpx\" section=\"Detail\"/>"), "../elsewhere/x.rpx"},
        {detailWith("<include layout=\"/etc/x.rpx\" section=\"Detail\"/>"), "/etc/x.rpx"},
        {detailWith("<include layout=\"C:\\x.rpx\" section=\"Detail\"/>"), "C:\\x.rpx"},
        {detailWith("<subreport name=\"s\" layout=\"../x.rpx\" width=\"10\" height=\"10\"/>"), "../x.rpx"},
        {detailWith(repeated("<label name=\"a\" width=\"10\" height=\"10\"/>", 20000)),
         "more than 2000 controls"},
    };
    for (const auto& [xml, expected] : cases) {
        try {
            parseLayout(xml.toUtf8(), QStringLiteral("Bad.rpx"));
            ADD_FAILURE() << "accepted: " << qPrintable(xml.left(200));
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrLayoutMalformed);
            EXPECT_TRUE(e.description().contains(QLatin1String(expected))) << e.what();
        }
    }
    // At the bounds: a section three pages tall and a control across the paper.
    EXPECT_NO_THROW(parseLayout(
        detailWith("<label name=\"a\" width=\"12240\" height=\"10\"/>", "height=\"47520\"").toUtf8()));
}

TEST(LayoutBounds, IncludesAndSubreportsNestOnlySoDeep) {
    QTemporaryDir dir;
    // L0 includes L1, which includes L2 ... up to L11.
    for (int i = 0; i <= 11; ++i) {
        const QString include =
            i < 11 ? QStringLiteral("<include layout=\"L%1.rpx\" section=\"Detail\"/>").arg(i + 1)
                   : QString();
        report::test::writeText(dir.filePath(QStringLiteral("L%1.rpx").arg(i)), detailWith(include));
    }
    try {
        Report::load(dir.filePath("L0.rpx"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("nests includes more than 8 deep")) << e.what();
    }
    EXPECT_NO_THROW(Report::load(dir.filePath("L5.rpx"))) << "six levels are fine";

    // An include that multiplies its controls past the bound of a section.
    report::test::writeText(dir.filePath("Many.rpx"),
                            detailWith(repeated("<label name=\"a\" width=\"10\" height=\"10\"/>", 1500)));
    report::test::writeText(dir.filePath("Twice.rpx"),
                            detailWith("<include layout=\"Many.rpx\" section=\"Detail\"/>"
                                       "<include layout=\"Many.rpx\" section=\"Detail\"/>"));
    EXPECT_THROW(Report::load(dir.filePath("Twice.rpx")), Error);

    // Subreports: S0 holds S1, ... each a new file with a row of its own, past the bound.
    for (int i = 0; i <= 11; ++i) {
        const QString sub =
            i < 11 ? QStringLiteral(
                         "<subreport name=\"s\" layout=\"S%1.rpx\" width=\"100\" "
                         "height=\"100\"><sql>SELECT 1 AS X</sql></subreport>")
                         .arg(i + 1)
                   : QStringLiteral("<label name=\"a\" text=\"end\" width=\"100\" height=\"100\"/>");
        report::test::writeText(dir.filePath(QStringLiteral("S%1.rpx").arg(i)), detailWith(sub));
    }
    report::test::makeRunDatabase(dir.filePath("work.db"), 1, 1, 1);
    auto source = std::make_shared<SqliteDataSource>();
    source->add(QStringLiteral("Working"), dir.filePath("work.db"));
    auto deep = Report::load(dir.filePath("S0.rpx"));
    deep->setDataSource(source);
    deep->setSql(db::Sql(QStringLiteral("SELECT 1 AS X")));
    expectRunFails(*deep, ErrLayoutMalformed, "nests subreports more than 8 deep");
}

// Each file includes the next one's empty detail many times over: there are no controls to count,
// and each file is read once however often it is included, so the load ends at once instead of
// reading the last file 1,000,000,000 times.
TEST(LayoutBounds, AFileIncludedOverAndOverIsReadOnce) {
    QTemporaryDir dir;
    for (int i = 0; i <= 3; ++i) {
        const QString include =
            i < 3 ? repeated(QStringLiteral("<include layout=\"F%1.rpx\" section=\"Detail\"/>").arg(i + 1),
                             1000)
                  : QString();
        report::test::writeText(dir.filePath(QStringLiteral("F%1.rpx").arg(i)), detailWith(include));
    }
    const auto report = Report::load(dir.filePath("F0.rpx"));
    for (const Section* section : report->layout().sections())
        EXPECT_TRUE(section->controls.empty());

    // A file read once counts its nesting wherever it is included again: D0 nests six deep, fine
    // where Deep includes it, too deep below E1 and E2.
    for (int i = 0; i <= 6; ++i)
        report::test::writeText(
            dir.filePath(QStringLiteral("D%1.rpx").arg(i)),
            detailWith(i < 6 ? QStringLiteral("<include layout=\"D%1.rpx\" section=\"Detail\"/>").arg(i + 1)
                             : QString()));
    report::test::writeText(dir.filePath("E2.rpx"),
                            detailWith("<include layout=\"D0.rpx\" section=\"Detail\"/>"));
    report::test::writeText(dir.filePath("E1.rpx"),
                            detailWith("<include layout=\"E2.rpx\" section=\"Detail\"/>"));
    report::test::writeText(dir.filePath("Deep.rpx"),
                            detailWith("<include layout=\"D0.rpx\" section=\"Detail\"/>"
                                       "<include layout=\"E1.rpx\" section=\"Detail\"/>"));
    try {
        Report::load(dir.filePath("Deep.rpx"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("nests includes more than 8 deep")) << e.what();
    }
}

TEST(LayoutBounds, QueriesAndPagesHaveLimitsThatASettingRaises) {
    QTemporaryDir dir;
    report::test::makeRunDatabase(dir.filePath("work.db"), 2, 3, 1);
    auto source = std::make_shared<SqliteDataSource>();
    source->add(QStringLiteral("Working"), dir.filePath("work.db"));

    // A query without end: stopped at its limit, with a clear error.
    auto endless = std::make_unique<Report>(parseLayout(detailWith({}).toUtf8()));
    endless->setDataSource(source);
    endless->setSql(db::Sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n")));
    endless->setQueryTimeLimitMs(200);
    expectRunFails(*endless, ErrQueryTimeLimit, "time limit of 0.2 seconds");

    // A query whose rows never end is stopped once they pass the memory a query may fill, before its
    // time limit: rows come far faster than the memory of any machine lasts.
    auto flood = std::make_unique<Report>(parseLayout(detailWith({}).toUtf8()));
    flood->setDataSource(source);
    flood->setSql(
        db::Sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                               "SELECT i, 'a text of some length' AS t FROM n")));
    source->setRowBytesLimit(4 << 20);
    expectRunFails(*flood, ErrQuerySizeLimit, "more than 4 MB of rows");
    source->setRowBytesLimit(SqliteDataSource::DefaultRowBytesLimit);

    // 1,000 rows of a band one inch tall: far past a limit of 5 pages.
    const QString tall =
        detailWith("<field name=\"f\" field=\"i\" width=\"1000\" height=\"260\"/>", "height=\"1440\"");
    auto many = std::make_unique<Report>(parseLayout(tall.toUtf8()));
    many->setDataSource(source);
    many->setSql(db::Sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) SELECT i FROM n")));
    many->setPageLimit(5);
    expectRunFails(*many, ErrPageLimit, "runs past 5 pages");
    many->setPageLimit(200);
    EXPECT_GT(many->run().pages.size(), 5u) << "a district that prints more raises the limit";
}

// Mutated layouts are refused as layouts or run into pages and exports; nothing else happens to them.
TEST(LayoutBounds, SurvivesMutatedLayouts) {
    QTemporaryDir dir;
    report::test::writeText(dir.filePath("students.rpx"), report::test::studentLayoutXml());
    const QByteArray seed = report::test::stopLayoutXml().toUtf8();
    std::mt19937 random(41);
    auto names = std::make_shared<const QStringList>(
        QStringList{"RUN", "DESCRIPTION", "INT_STOPID", "RUNSEQ", "ADDR1", "NUM_STUDENTS"});
    int ran = 0;
    for (int i = 0; i < 300; ++i) {
        const QByteArray xml = zv::test::mutated(seed, random);
        QFile file(dir.filePath("RunStops.rpx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();
        try {
            const auto loaded = Report::load(dir.filePath("RunStops.rpx"));
            Report& report = *loaded;
            report.setRows({db::Row(names, {"R1", "Run", 1, 1, "1 A St", 3})});
            report.setScriptTimeLimitMs(500);
            const Document pages = report.run();
            ASSERT_LE(pages.pages.size(), 10u);
            exportDocument(pages, ExportFormat::Excel, dir.filePath("out.xlsx"));
            ++ran;
        } catch (const Error&) {
            // Refused with a message: what a garbled layout must get.
        }
    }
    EXPECT_GT(ran, 0);
}
