// "Stop Reports": the three stop lists on the last stop search that found stops, as the Stops
// program's Print opens them, with their pages looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "places/stops/stops_program.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"
#include "runs/stops/stop_search_window.h"
#include "tests/reports/report_context.h"
#include "tests/reports/report_pages.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

// Hidden viewer windows are skipped, so a closed preview no longer counts even if its object still
// exists. Qt promises no order for top-level widgets, so a caller finds a new preview by comparing
// two results, not by position.
std::vector<report::ReportViewerWindow*> previews() {
    std::vector<report::ReportViewerWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<report::ReportViewerWindow*>(w); preview && preview->isVisible())
            found.push_back(preview);
    }
    return found;
}

void closePreviews() {
    for (report::ReportViewerWindow* preview : previews())
        preview->close();
}

struct StopDesk : ReportContext {
    StopDesk() {
        // These field values are what the lists are checked for: Unit B and 53190 on two lines,
        // the comment on three. The < and & in the comment show that it is printed as plain text,
        // not read as markup.
        const qint64 stop = addStop("ZZ9");
        routing().execute(
            db::Sql("UPDATE STOP SET COMMENT = 'Gate code <4> & wait', RIGHTSIDE = 1, ACTIVE = 1, "
                    "ADDR2 = 'Unit B', CITY = 'LAKEMONT', STATE = 'WI', ZIP = '53190' WHERE INT_STOPID = ?",
                    {stop}));
    }
    // The pages of the preview that this Print opens.
    const report::Document& print(reports::ListReportWindow& window, const QString& name,
                                  const QString& title) {
        // The visible previews are noted before Print, and the one missing from that note
        // afterwards is the new one, so earlier previews may stay open. The returned pages belong
        // to that preview: read them before closing it.
        const std::vector<report::ReportViewerWindow*> before = previews();
        window.reportList()->setText(name);
        window.titleBox()->setText(title);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function has a result.
        EXPECT_TRUE(window.print()) << name.toStdString();
        for (report::ReportViewerWindow* preview : previews()) {
            if (std::find(before.begin(), before.end(), preview) == before.end())
                return preview->viewer()->document();
        }
        // Static, so that the reference handed back after a failure outlives the call.
        static const report::Document none;
        ADD_FAILURE() << "no preview";
        return none;
    }
};

TEST(StopReports, EachListShowsItsLinesOfTheLastSearch) {
    StopDesk d;
    ScriptedMessages messages;
    d.ctx.runSelectionSql =
        db::Sql("SELECT STOP.* FROM STOP WHERE STOP.STOPID LIKE ? ORDER BY STOP.ADDR1", {"Z%"});
    reports::ListReportWindow* window = reports::showStopReports(d.ctx, nullptr);
    EXPECT_EQ(window->windowTitle(), "Stop Reports");
    ASSERT_EQ(window->reportList()->rowCount(), 3);
    EXPECT_EQ(window->reportList()->cell(2, 1), "A three line list of selected stops");

    struct Case {
        const char* name;
        QStringList shows, hides;
    };
    // The checks are substring tests, so "Stop Type" is also found inside "Stop Type /". The hides
    // entries settle which layout was printed: the two-line list must have the first text and not
    // the second.
    const Case cases[] = {
        {"Stop Report - 1 Line",
         {"Stop List", "Stop ID", "Description", "ZZ9", "1 ZZ9 St", "Fall"},
         {"Stop ID /", "Stop Type", "Unit B", "Comment"}},
        {"Stop Report - 2 Line",
         {"Stop ID /", "School /", "Stop Type", "Address #2", "Right", "Unit B", "53190"},
         {"Stop Type /", "Comment", "Gate code"}},
        {"Stop Report - 3 Line",
         {"Stop Type /", "Comment", "Gate code <4> & wait", "Active:", "REGULAR"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const report::Document& pages = d.print(*window, c.name, "Fall");
        const QString text = allText(pages);
        for (const QString& shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
        for (const QString& hidden : c.hides)
            EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
        EXPECT_TRUE((faults(pages) + cutTexts(pages)).isEmpty())
            << (faults(pages) + cutTexts(pages)).join('\n').toStdString();
        savePictures(pages, QString(c.name).remove(' '));
        closePreviews();
    }
    // Each Print reads the search afresh; an empty title prints an empty title.
    d.ctx.runSelectionSql =
        db::Sql("SELECT STOP.* FROM STOP WHERE STOP.STOPTYPE = 'SCHOOL' ORDER BY STOP.ADDR1");
    // The same open window prints again after the selection changed. ZZ9 is a REGULAR stop, so it
    // drops out of the SCHOOL selection, and the missing "Fall" shows that the title box is read
    // again too.
    const QString text = allText(d.print(*window, "Stop Report - 1 Line", ""));
    EXPECT_FALSE(text.contains("ZZ9"));
    EXPECT_FALSE(text.contains("Fall"));
    EXPECT_TRUE(messages.shown().empty());
    closePreviews();
    window->close();
}

TEST(StopReports, PrintBeforeAnySearchOrWithATypedNameShowsNoList) {
    StopDesk d;
    ScriptedMessages messages;
    reports::ListReportWindow* window = reports::showStopReports(d.ctx, nullptr);
    window->reportList()->setText("Stop Report - 4 Line");
    // The name is checked before the search: no search has been run either, yet no message
    // appears. With a known name, the next Print gets past that check and asks for a search.
    EXPECT_FALSE(window->print());
    EXPECT_TRUE(messages.shown().empty()) << "an unknown name does nothing";
    window->reportList()->setText("Stop Report - 1 Line");
    EXPECT_FALSE(window->print());
    EXPECT_TRUE(messages.sawText("Find the stops to print first"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(previews().empty());
    window->activateWindow();  // keys reach the active window
    // The window system may grant activation late, so the test waits up to 5000 ms and goes no
    // further without it.
    ASSERT_TRUE(eventually([&] { return window->isActiveWindow(); }, 5000));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Escape is Exit";
}

TEST(StopReports, TheStopSearchOfStopsOpensThemFromPrint) {
    StopDesk d;
    ScriptedMessages messages;
    places::StopsDesk desk(d.ctx);
    desk.show();
    auto* print = desk.search().findChild<QPushButton*>("PrintIt");
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(desk.search().findChild<QPushButton*>("cmdSearch"), Qt::LeftButton);
    // A click on a disabled button does nothing, so the test stops here if the search has not
    // enabled Print.
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    auto* window = desk.search().findChild<reports::ListReportWindow*>("StopReports");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // This test never sets runSelectionSql itself, so ZZ9 on the pages comes from the search made
    // in the window.
    const report::Document& pages = d.print(*window, "Stop Report - 1 Line", "All stops");
    EXPECT_TRUE(allText(pages).contains("ZZ9")) << "the search's stops";
    closePreviews();
    window->close();
}

}  // namespace
}  // namespace zv::test
