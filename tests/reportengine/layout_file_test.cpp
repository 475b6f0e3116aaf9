#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/layout_file.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;

TEST(LayoutFile, ReadsWritesAndReadsBackTheSameLayout) {
    Layout layout = parseLayout(test::stopLayoutXml().toUtf8());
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
    EXPECT_EQ(again.groups.front().header.newPage, NewPage::Before);
    EXPECT_EQ(again.findControl("SubStudents")->parameters, QStringList{"INT_STOPID"});
    EXPECT_EQ(again.page.left, 1440);
    EXPECT_EQ(again.page.top, 720);
    // Written again, the file is byte for byte the same: it diffs well under version control.
    EXPECT_EQ(layoutToXml(again), layoutToXml(layout));
}

TEST(LayoutFile, LengthsTakeUnits) {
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
