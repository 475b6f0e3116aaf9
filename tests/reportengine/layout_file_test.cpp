/*
 * Parses report layouts from XML, writes them back, and checks that no value is lost and that
 * faulty input raises an Error. The tests pass the shared stop layout or small inline XML through
 * parseLayout or readLayoutFile and compare the Layout or the message that results. The include
 * test also loads and runs a report, because an include stays a reference in the Layout until
 * Report::load resolves it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;

TEST(LayoutFile, ReadsWritesAndReadsBackTheSameLayout) {
    Layout layout = parseLayout(test::stopLayoutXml().toUtf8());
    // The script holds ampersands, a less-than sign and the sequence that ends a CDATA section, so
    // a writer that puts it out raw, or in one plain CDATA block, would fail the comparison below.
    layout.script = QStringLiteral("function Detail_Format() { if (a < b && c > d) x = \"]]>\"; }");
    layout.pageHeader->backColor = QColor(0xEE, 0xEE, 0xEE);
    layout.groups.front().repeatHeader = true;
    Control& total = *layout.findControl(QStringLiteral("txtTotal"));
    total.running = true;
    total.scope = SummaryScope::Page;
    total.font = FontSpec{QStringLiteral("Courier New"), 8.5, true, true, true};
    total.canShrink = true;

    QTemporaryDir dir;
    const QString path = dir.filePath("RunStops.rpx");
    writeLayoutFile(path, layout);
    const Layout again = readLayoutFile(path);
    EXPECT_EQ(again, layout);
    // Equality alone would also hold if both reads dropped the same value, so these lines compare
    // with the XML itself: left="1in" is 1440 units and top="0.5in" is 720.
    EXPECT_EQ(again.groups.front().header.newPage, NewPage::Before);
    EXPECT_EQ(again.findControl("SubStudents")->parameters, QStringList{"INT_STOPID"});
    EXPECT_EQ(again.page.left, 1440);
    EXPECT_EQ(again.page.top, 720);
    // Written again, the file is byte for byte the same: it diffs well under version control.
    EXPECT_EQ(layoutToXml(again), layoutToXml(layout));
}

TEST(LayoutFile, LengthsTakeUnits) {
    // A bare number is already in layout units, 1440 to the inch and 20 to the point: 0.5 * 1440 =
    // 720 and 36 * 20 = 720. The metric cases allow a tolerance for floating-point conversion.
    EXPECT_EQ(parseLength("720"), 720);
    EXPECT_EQ(parseLength("0.5in"), 720);
    EXPECT_EQ(parseLength("36pt"), 720);
    EXPECT_NEAR(*parseLength("2.54cm"), 1440, 1e-9);
    EXPECT_NEAR(*parseLength("25.4mm"), 1440, 1e-9);
    EXPECT_FALSE(parseLength("wide"));
}

TEST(LayoutFile, MalformedFilesNameTheirFaultAndLine) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    const Case cases[] = {
        {"", "no report element"},
        {"<layout/>", "<layout>, not <report>"},
        {"<report><section kind=\"detail\" height=\"wide\"/></report>", "height=\"wide\" is not a length"},
        {"<report><section kind=\"pageHeader\"/></report>", "no detail section"},
        {"<report>\n<section kind=\"detail\">\n<button name=\"x\"/></section></report>",
         "<button> is not known"},
        {"<report><section kind=\"groupHeader\"/><section kind=\"detail\"/></report>", "inside a <group>"},
        {"<report><section kind=\"detail\"><label canGrow=\"maybe\"/></section></report>",
         "neither true nor false"},
        {"<report><section kind=\"detail\"><field summary=\"median\"/></section></report>",
         "summary=\"median\""},
        {"<report><page left=\"5in\" right=\"5in\"/><section kind=\"detail\"/></report>", "no room"},
        {"<report><section kind=\"detail\"/><section kind=\"detail\"/></report>", "appears twice"},
        {"<report><section kind=\"detail\"><label name=\"a\"></section></report>", "line 1"},
    };
    for (const Case& c : cases) {
        try {
            parseLayout(QByteArray(c.xml), QStringLiteral("Bad.rpx"));
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrLayoutMalformed) << c.xml;
            EXPECT_TRUE(e.description().contains(QLatin1String(c.expected))) << e.what();
            EXPECT_TRUE(e.description().contains(QStringLiteral("\"Bad.rpx\""))) << e.what();
        }
    }
    EXPECT_THROW(readLayoutFile(QStringLiteral("/nonexistent/Missing.rpx")), Error);
}

TEST(LayoutFile, LayoutsShareAFrameByIncludingIt) {
    QTemporaryDir dir;
    // The frame carries an empty detail section because a layout without one is rejected. The xml
    // delimiter is required: text="Now()" has a parenthesis followed by a quote, which would end a
    // plain raw string.
    test::writeText(dir.filePath("Frame.rpx"), R"xml(<report name="Frame">
  <section kind="detail" height="0"/>
  <section kind="pageFooter" name="PageFooter" height="300">
    <field name="txtDate" left="0" width="3000" height="260" text="Now()"/>
    <label name="lblPage" left="7000" width="600" height="260" text="Page"/>
    <field name="Field2" left="7600" width="400" height="260" pageField="pageNumber"/>
    <label name="lblOf" left="8000" width="300" height="260" text="of"/>
    <field name="Field3" left="8300" width="400" height="260" pageField="pageCount"/>
  </section>
</report>)xml");
    // The include says frame.RPX and pagefooter where the file is Frame.rpx and the section
    // PageFooter, so both lookups must ignore case, even on a case-sensitive file system.
    const QString runList = R"xml(<report name="RunList_1Line">
  <section kind="detail" height="260">
    <field name="txtRun" left="0" width="2000" height="260" field="RUN"/>
  </section>
  <section kind="pageFooter" height="100">
    <include layout="frame.RPX" section="pagefooter" top="40"/>
    <label name="lblMine" left="4000" top="40" width="1500" height="260" text="Run List"/>
  </section>
</report>)xml";
    test::writeText(dir.filePath("RunList_1Line.rpx"), runList);

    // The file keeps its include; only a run places the frame's controls.
    const Layout design = readLayoutFile(dir.filePath("RunList_1Line.rpx"));
    ASSERT_EQ(design.pageFooter->includes.size(), 1u);
    EXPECT_EQ(design.pageFooter->controls.size(), 1u);
    EXPECT_EQ(parseLayout(layoutToXml(design)), design);

    auto report = Report::load(dir.filePath("RunList_1Line.rpx"));
    // The footer grows from 100 to 340: the include's top of 40 plus the frame section's height of
    // 300. The included controls shift by the same 40, which takes Field3 from top 0 to 40.
    EXPECT_EQ(report->layout().pageFooter->height, 340);
    EXPECT_EQ(report->layout().findControl("Field3")->rect.top(), 40);
    auto names = std::make_shared<const QStringList>(QStringList{"RUN"});
    report->setRows({db::Row(names, {"R1"})});
    // The footer texts share top 40, so they come out by left edge: 0, 4000, 7000, 7600, 8000,
    // 8300. That puts Run List between the date and the page number.
    EXPECT_EQ(test::allTexts(report->run()),
              (QStringList{"R1", "Now()", "Run List", "Page", "1", "of", "1"}));

    test::writeText(dir.filePath("Self.rpx"), QString(runList).replace("frame.RPX", "Self.rpx"));
    EXPECT_THROW(Report::load(dir.filePath("Self.rpx")), Error);
    // QString::replace is case-sensitive by default, so the include's section attribute changes
    // while kind="pageFooter", with its capital F, stays valid.
    test::writeText(dir.filePath("NoSection.rpx"), QString(runList).replace("pagefooter", "GroupFooter9"));
    try {
        Report::load(dir.filePath("NoSection.rpx"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("no section \"GroupFooter9\"")) << e.what();
    }
}
