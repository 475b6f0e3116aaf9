// The update's reports: their queries, markers and layouts.
#include "studentimport/update/update_reports.h"
#include "platform/db/database.h"
#include "reportengine/layout_file.h"
#include "studentimport/update/update_input.h"
#include "studentimport/update/update_report_layouts.h"
#include "tests/studentimport/update_fixture.h"

namespace zv::test {
namespace {

using studentimport::ReportChoice;
using studentimport::ReportMode;
using studentimport::UpdateReportKind;

// Adds a direct look at a report's query, so that a test can check single columns and markers
// without laying the report out.
class UpdateReports : public UpdateFixture {
protected:
    QStringList reportRows(const ReportChoice& c, const QString& columns) {
        // The report's query becomes a subquery, so the test names just the columns it checks;
        // they come back joined by "|". Both texts go into one arg() call because a chained one
        // would also replace any %1 inside the query. Only the query's text is passed on, without
        // parameters.
        return rows(
            QStringLiteral("SELECT %1 FROM (%2)").arg(columns, studentimport::updateReportQuery(c).text));
    }
};

TEST_F(UpdateReports, SideBySideShowsEachSidesNameAndMarksExactChanges) {
    addStudent({.stuid = "R1", .last = "Old"});
    // The address differs from "1 Oak St" in case and outer blanks alone. The full report compares
    // exactly and marks it with 1, while the critical report ignores such a difference.
    download({{.stuid = "R1", .last = "New", .addr1 = " 1 OAK ST "}});
    studentimport::prepareProposedDownload(*routing, pupilsync);
    const ReportChoice all{UpdateReportKind::StudentInfo, ReportMode::Proposed};
    EXPECT_EQ(reportRows(all, "STUNAME, OLD_STUNAME, CHG_ADDR1, CHG_ZIP"),
              QStringList{"New, Al|Old, Al|1|0"});
    const ReportChoice critical{UpdateReportKind::CriticalInfo, ReportMode::Proposed};
    EXPECT_TRUE(reportRows(critical, "STUID").isEmpty());  // case and blanks are no critical change
    // The same change is now read in Changed mode, after the update has written the new name to
    // the student; the old name must still be there to show.
    update();
    const ReportChoice changed{UpdateReportKind::StudentInfo, ReportMode::Changed};
    EXPECT_EQ(reportRows(changed, "STUNAME, OLD_STUNAME, CHG_ADDR1"), QStringList{"New, Al|Old, Al|1"});
}

TEST_F(UpdateReports, ProposedReportsMapSchoolCodesFirst) {
    // DIST-ELM maps to ELM, the school R2 already has. Left unmapped, R2 would count as a change
    // of school; R3 has no student record and so is the one new student.
    input->executeScript("INSERT INTO XREF_SCHOOL VALUES ('DIST-ELM', 'ELM');");
    addStudent({.stuid = "R2"});
    download({{.stuid = "R2", .school = "DIST-ELM"}, {.stuid = "R3"}});
    studentimport::prepareProposedDownload(*routing, pupilsync);
    EXPECT_TRUE(reportRows({UpdateReportKind::CriticalInfo, ReportMode::Proposed}, "STUID").isEmpty());
    EXPECT_EQ(reportRows({UpdateReportKind::NewStudents, ReportMode::Proposed}, "STUID"), QStringList{"R3"});
}

TEST_F(UpdateReports, DuplicatesInBothModesAndOnlyGroupsWithAHandMadeStudent) {
    // Both Twins come from the import, while the Pair has one student of each origin: D3 keeps the
    // default creator USER.
    addStudent({.stuid = "D1", .last = "Twin", .createdBy = "Pupilsync"});
    addStudent({.stuid = "D2", .last = "Twin", .createdBy = "Pupilsync"});
    addStudent({.stuid = "D3", .last = "Pair"});
    addStudent({.stuid = "D4", .last = "Pair", .createdBy = "Pupilsync"});
    for (ReportMode mode : {ReportMode::Changed, ReportMode::Proposed}) {
        ReportChoice c{UpdateReportKind::Duplicates, mode, studentimport::DuplicateKind::FirstLast};
        // No download is written and no update runs, because both modes find duplicates among the
        // students themselves. Pair sorts before Twin, hence D3 and D4 first.
        EXPECT_EQ(reportRows(c, "STUID"), (QStringList{"D3", "D4", "D1", "D2"}));
        c.onlyHandCreated = true;
        // The filter works on whole groups: D4 was imported but stays because D3 was made by hand,
        // and the Twins drop out together.
        EXPECT_EQ(reportRows(c, "STUID"), (QStringList{"D3", "D4"}));
    }
}

TEST_F(UpdateReports, EveryLayoutIsLaidOutWithItsRows) {
    addStudent({.stuid = "L1"});
    addStudent({.stuid = "L2"});
    // One download feeds the different reports: L1 has moved, L9 is new, and L2 is missing because
    // it has no row.
    download({{.stuid = "L1", .addr1 = "2 Moved St"}, {.stuid = "L9", .addr1 = "9 New St"}});
    studentimport::UpdateOptions o;
    o.addressRule = studentimport::AddressRule::Always;
    update(o);
    const ReportChoice choices[] = {{UpdateReportKind::StudentInfo, ReportMode::Changed},
                                    {UpdateReportKind::CriticalInfo, ReportMode::Changed},
                                    {UpdateReportKind::ContactInfo, ReportMode::Proposed},
                                    {UpdateReportKind::NewStudents, ReportMode::Changed},
                                    {UpdateReportKind::Missing, ReportMode::Changed},
                                    {UpdateReportKind::AddressChanged, ReportMode::Changed},
                                    {UpdateReportKind::AddressChanged, ReportMode::Proposed},
                                    {UpdateReportKind::Duplicates, ReportMode::Changed}};
    for (const ReportChoice& c : choices) {
        const auto pages =
            studentimport::runUpdateReport(routing->path(), *routing, c, "Lakemont Schools", now);
        // Stops the test on an empty document, since pages[0] is read next.
        ASSERT_GE(pages.pageCount(), 1) << pages.title.toStdString();
        QStringList texts;
        for (const auto& item : pages.pages[0].items) {
            // A page's items are of several kinds; get_if gives null for those that are not text,
            // and they are skipped.
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                texts << t->text;
            }
        }
        EXPECT_TRUE(texts.contains("Lakemont Schools")) << pages.title.toStdString();
        EXPECT_TRUE(texts.contains(pages.title)) << pages.title.toStdString();
    }
    // The all-changes report lists the moved student with the old address under its marker.
    const auto pages = studentimport::runUpdateReport(
        routing->path(), *routing, {UpdateReportKind::StudentInfo, ReportMode::Changed}, "", now);
    QStringList texts;
    for (const auto& item : pages.pages[0].items) {
        if (const auto* t = std::get_if<report::TextItem>(&item)) {
            texts << t->text;
        }
    }
    EXPECT_TRUE(texts.contains("2 Moved St"));
    EXPECT_TRUE(texts.contains("1 Oak St"));
}

}  // namespace
}  // namespace zv::test
