// The driver directions window: the three appearances of one run's lines, and the export panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "reportengine/viewer/export_panel.h"
#include "reports/choosers/driver_directions_window.h"
#include "reports/choosers/prep_status_panel.h"
#include "tests/reports/report_context.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

using report::ExportFormat;

// Stores eight direction lines for run ZD1 and one for ZD2. The line type decides which appearance
// shows a line, so ZD1 has at least one line of each type the tests tell apart. The insert order
// is the stored order that the expected lists follow. The run warnings test uses the same two runs
// for their descriptions.
struct Directions : ReportContext {
    Directions() {
        struct Line {
            const char* run;
            const char* type;
            const char* text;
            const char* skip;
        };
        const Line lines[] = {
            {"ZD1", "Start", "Leave the garage", " "},      {"ZD1", "Direction", "Turn left on Oak", " "},
            {"ZD1", "Detail", "Pass the mill", " "},        {"ZD1", "Turn Back", "Turn around", " "},
            {"ZD1", "Stop", "Stop 12 at 5 Oak St", " "},    {"ZD1", "Blank", "", " "},
            {"ZD1", "Direction", "Turn right on Elm", " "}, {"ZD1", "Total", "Total 3.1 mi", " "},
            {"ZD2", "Direction", "Another run's turn", " "}};
        routing().execute(
            "INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('ZD1', 'Oak loop'), ('ZD2', 'Elm loop')");
        // LineText1 gets two spaces on both sides and ShortText none, while the tests compare bare
        // words exactly, so padding must not reach the page. The Blank line, whose text is empty,
        // is stored as four spaces.
        for (const Line& l : lines)
            routing().execute(
                db::Sql("INSERT INTO RUNDIR (RUN, LineType, LineText1, LineText2, ShortText, ShortDist) "
                        "VALUES (?, ?, ?, ?, ?, '0.5 mi')",
                        {l.run, l.type, QStringLiteral("  %1  ").arg(l.text), l.skip, l.text}));
    }
};

// Collects the printed lines in page and item order, without trimming them. The pattern is what
// keeps the headings out: it is case-sensitive, and "Stop " needs its space, so "Stop 12" matches
// and "Stops" does not. A new fixture line without one of these words would not be seen here.
QStringList lineTexts(const report::Document& doc, bool boldOnly = false) {
    QStringList all;
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item);
                t && t->text.contains(QRegularExpression("Turn|Stop |Leave|Pass|Total")) &&
                (!boldOnly || t->font().bold))
                all << t->text;
    return all;
}

TEST(DriverDirections, EachAppearanceKeepsItsLinesInStoredOrder) {
    Directions d;
    reports::DriverDirectionsWindow window(d.ctx);
    // The spaces around the run ID must be ignored. Very Brief leaves out the Detail and the Turn
    // Back line.
    EXPECT_EQ(lineTexts(window.directions("Very Brief", " ZD1 ")),
              (QStringList{"Leave the garage", "Turn left on Oak", "Stop 12 at 5 Oak St", "Turn right on Elm",
                           "Total 3.1 mi"}));
    // Brief adds the Turn Back line, "Turn around", and still leaves out the Detail line.
    EXPECT_EQ(lineTexts(window.directions("Brief", "ZD1")),
              (QStringList{"Leave the garage", "Turn left on Oak", "Turn around", "Stop 12 at 5 Oak St",
                           "Turn right on Elm", "Total 3.1 mi"}));
    // Of the lines in Brief, the stop is the one set in bold.
    EXPECT_EQ(lineTexts(window.directions("Brief", "ZD1"), true), (QStringList{"Stop 12 at 5 Oak St"}));
    // Detailed prints the lines of all types; seven of the eight are counted because the Blank
    // line has no word that lineTexts looks for.
    EXPECT_EQ(lineTexts(window.directions("Detailed", "ZD1")).size(), 7);
    // A run without lines prints its headings.
    const report::Document none = window.directions("Detailed", "NOSUCH");
    ASSERT_EQ(none.pageCount(), 1);
    EXPECT_TRUE(lineTexts(none).isEmpty());
    // An appearance that is not one of the three, case included, prints nothing.
    EXPECT_TRUE(window.directions("brief", "ZD1").empty());
}

TEST(DriverDirections, ExportWritesTheFileOrReportsWhyNot) {
    Directions d;
    ScriptedMessages messages;
    reports::DriverDirectionsWindow window(d.ctx);
    window.setRunId("ZD1");
    window.appearance()->setCurrentText("Brief");
    window.exportPanel()->setExporting(true);
    window.exportPanel()->chooseFormat(ExportFormat::Text);
    ASSERT_TRUE(window.print());
    EXPECT_EQ(window.status()->text()->text(), "Report Exported to File!");
    // No file name was entered, so the report goes to the name proposed for the text format.
    QFile written(d.ctx.paths.progPath + "QORReport.TXT");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Turn left on Oak"));

    // A target below a file, which no one can write: a message, no success line, the file intact.
    QTemporaryDir dir;
    QFile existing(dir.filePath("keep.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    ChosenFiles files;
    // The path treats the file keep.pdf as a folder. That fails whatever rights the user has,
    // which a write-protected folder would not ensure.
    files.answer(dir.filePath("keep.pdf/report.pdf"));
    window.exportPanel()->chooseFormat(ExportFormat::Pdf);
    // Browsing comes after the format, because choosing a format proposes a file name of its own
    // and would replace the picked one.
    window.exportPanel()->browse();
    EXPECT_FALSE(window.print());
    EXPECT_TRUE(messages.sawText("could not be written"));
    // The first export left exactly this text in the panel, so the failed one has to replace it.
    EXPECT_NE(window.status()->text()->text(), "Report Exported to File!");
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "old");
    // The directions window hands out no pointer to its viewer, so viewers are found by class
    // name. inherits() compares with the name in the meta-object, which includes the namespaces.
    // topLevelWidgets() returns a list of its own, so closing windows does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("zv::report::ReportViewerWindow"))
            w->close();
}

}  // namespace
}  // namespace zv::test

#include "reports/choosers/run_warnings_report.h"

namespace zv::test {
namespace {

TEST(RunWarnings, TheOpenRunsWarningsUnderItsHeadings) {
    Directions d;
    // One warning for each run, so that a report that ignored the run ID would show the text of
    // ZD2.
    d.routing().execute(
        "INSERT INTO RUNWARNING (RUN, WarningType, WarningDateTime, WarningText) VALUES "
        "('ZD1', 'LATE', '2025-09-02 07:05:00', 'Arrives 4 minutes after the bell'), "
        "('ZD2', 'FULL', '2025-09-02 07:06:00', 'Another run is full')");
    QStringList all;
    // Binding the loop to the pages member keeps the returned document alive until the loop ends.
    // Going through a function that returns a reference would not do so before C++23.
    for (const report::Page& page : reports::runWarningsReport(d.ctx, " ZD1 ").pages)
        for (const report::Item& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item))
                all << t->text;
    // contains() on a string list compares whole entries, so each of these texts must be a text
    // item of its own, without padding.
    EXPECT_TRUE(all.contains("Run Warnings"));
    EXPECT_TRUE(all.contains("Oak loop"));
    EXPECT_TRUE(all.contains("Arrives 4 minutes after the bell"));
    // The stored 2025-09-02 07:05:00 prints without leading zeros in month, day and hour, and with
    // a two-digit year.
    EXPECT_TRUE(all.contains("9/2/25 7:05 AM"));
    EXPECT_FALSE(all.contains("Another run is full"));
    // No warnings: the headings alone.
    const report::Document none = reports::runWarningsReport(d.ctx, "NOSUCH");
    ASSERT_EQ(none.pageCount(), 1);
}

}  // namespace
}  // namespace zv::test
