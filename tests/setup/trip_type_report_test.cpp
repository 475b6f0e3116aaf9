// Print of the trip types: the whole table under the district's name, with the three flags ticked
// as stored, whatever row is highlighted.

#include <gtest/gtest.h>
#include <QApplication>

#include "reportengine/viewer/report_viewer_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/codetables/reports/trip_type_report.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

// Collects the text items in page order and skips lines and other items. Callers compare whole
// entries, so "AM" is found only as a text of its own and not as part of the print time.
QStringList texts(const report::Document& doc) {
    QStringList all;
    for (const report::Page& page : doc.pages) {
        for (const report::Item& item : page.items) {
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                all << t->text;
            }
        }
    }
    return all;
}

int ticks(const report::Document& doc) {
    // A ticked box draws its mark as two lines; the rules are single lines across the page.
    int lines = 0;
    for (const report::Page& page : doc.pages) {
        for (const report::Item& item : page.items) {
            // The limit of 400 separates the short strokes of a tick from the rules. Four ticks
            // give eight short lines, and the halving below turns them back into four.
            if (const auto* l = std::get_if<report::LineItem>(&item); l && l->line.length() < 400) {
                ++lines;
            }
        }
    }
    return lines / 2;
}

TEST(TripTypeReport, ListsEveryTripTypeUnderTheDistrictName) {
    CodeTableDesk d;
    // Leaves the inserted district as the only one, so the name in the heading cannot come from
    // another row.
    d.db().execute("DELETE FROM DISTRICT");
    d.db().execute("INSERT INTO DISTRICT (DISTNAME) VALUES ('Oak Valley Schools')");
    // DEFAULT is an SQL keyword and has to be quoted as a column name. The doubled apostrophe
    // stores O'HARA, a code that would break a statement pasted together without care.
    d.db().execute(
        "INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION, \"DEFAULT\", SPECNEEDS_DEFAULT, ACTIVE) VALUES "
        "('AM', 'Morning', 1, 0, 1), ('PM', 'Afternoon', 0, 1, 0), ('O''HARA', 'Named', 0, 0, 1)");
    auto& list = d.openList(setup::ridekindTable());
    // A highlighted row would narrow the report if it followed the selection; AM and O'HARA are
    // expected all the same.
    d.selectByMouse(d.rowOf("PM"));
    const report::Document doc = setup::tripTypeReport(d.ctx, list.listSql());
    const QStringList all = texts(doc);
    for (const char* expected :
         {"Oak Valley Schools", "Trip Types", "Trip Type", "Description", "Default", "Special", "Active",
          "AM", "Morning", "PM", "Afternoon", "O'HARA", "Page", "of", "9/2/2025 7:05:00 AM"}) {
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(ticks(doc), 4) << "AM default and active, PM special, O'HARA active";
}

TEST(TripTypeReport, PrintOpensThePreviewAndAnEmptyTableStillHasItsHeadings) {
    CodeTableDesk d;
    d.openList(setup::ridekindTable());
    d.clickList("Print");
    QApplication::processEvents();
    // The preview is a window of its own, so it is looked for among the application's top-level
    // windows by object name. If it is not there or not visible the result is null, which the
    // ASSERT below catches before close() is called on it.
    auto* preview = qobject_cast<report::ReportViewerWindow*>([] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("TripTypePreview") && w->isVisible()) {
                return w;
            }
        }
        // The cast gives both return statements the same type, which the lambda needs to deduce
        // its result.
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_NE(preview, nullptr);
    preview->close();
    // This test inserts no trip types, so the report must keep its title while listing no code.
    const report::Document doc = setup::tripTypeReport(d.ctx, d.list().listSql());
    EXPECT_TRUE(texts(doc).contains("Trip Types"));
    EXPECT_FALSE(texts(doc).contains("AM"));
    EXPECT_EQ(d.endedWith, -1);
}

}  // namespace
}  // namespace zv::test
