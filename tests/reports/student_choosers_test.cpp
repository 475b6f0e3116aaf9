// The student report windows: the catalogue's chooser from the search window and from the student
// window, and "Student Reports" with its two lists and the transportation profile, on the demo
// district; their pages are looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"
#include "tests/reports/report_pages.h"
#include "tests/reports/student_district.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

// Texts over one another, off the page or cut by their box.
QStringList problems(const report::Document& doc) {
    return faults(doc) + cutTexts(doc);
}

struct Desk : StudentDistrict {
    // A search's selection, with the columns its lists show.
    Desk() {
        // The selection runs opposite to the first expected sort: by STUID descending, ZCY (Cy)
        // comes before ZANN (Ann), so a report with ALPHA first must have sorted by itself. Bea is
        // left out. Both tables have an ADDR1, so the student's own is renamed MAIN_ADDR. First
        // names are stored with blanks around them, and trim makes "ALPHA, Ann" out of " Ann ".
        ctx.runSelectionSql = db::Sql(
            "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
            "MAIN_ADDR, "
            "STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, STUDENT.PHONE, "
            "STUDENT.BIRTHDATE, STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, "
            "STUDENT.EMAIL, "
            "STU_ADDR.ADDR1, trim(STUDENT.LASTNAME) || ', ' || trim(STUDENT.FIRSTNAME) AS STUNAME FROM "
            "STUDENT "
            "INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = STUDENT.INT_STUID WHERE STU_ADDR.PLACEKIND = "
            "'ELIGIBLE' AND "
            "STUDENT.INT_STUID IN (?, ?) ORDER BY STUDENT.STUID DESC",
            {cid, alpha});
    }
    // The position in entries() is also the row in the combo box. An alias that is not in the
    // catalogue leaves the row as it was, and that report is printed.
    bool print(reports::CustomReportChooser& chooser, const QString& alias, const QString& title = "Fall") {
        for (size_t i = 0; i < chooser.entries().size(); ++i) {
            if (chooser.entries()[i].alias == alias)
                chooser.reportList()->setCurrentIndex(int(i));
        }
        chooser.titleBox()->setText(title);
        return chooser.print();
    }
    // The viewer is reached through the class, not through a chooser, so this gives the pages of
    // the last Print whichever chooser made it. Call it only after a Print that succeeded: with no
    // viewer open, viewer() is null.
    static const report::Document& shown() {
        return reports::CustomReportChooser::viewer()->viewer()->document();
    }
    // Three sort levels, captions first and then directions. The empty second and third levels add
    // nothing to the order, so this sorts by last name alone.
    reports::StudentReportSorts sorts{{"Last Name", "", ""}, {"Ascending", "", ""}, {}};
};

// The pages of a preview window that a fixed list's Print opened (the others are closed first).
const report::Document* newestPreview() {
    // Each match replaces the one before, so with several previews open the result would be
    // whichever Qt lists last. Null means that none is visible, which is how the tests see that a
    // refused Print opened nothing.
    const report::Document* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<report::ReportViewerWindow*>(w); preview && preview->isVisible())
            found = &preview->viewer()->document();
    }
    return found;
}

void closePreviews() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<report::ReportViewerWindow*>(w))
            w->close();
    }
}

TEST(StudentReportChoosers, TheSearchReportsReadTheKeptSearchAndTheSortsAtEachPrint) {
    Desk d;
    ScriptedMessages messages;
    // The window gets a function, not a copy of the sorts, so the change to d.sorts below reaches
    // the next Print without opening the window again.
    reports::CustomReportChooser* chooser =
        reports::showStudentSearchReports(d.ctx, nullptr, [&] { return d.sorts; });
    EXPECT_EQ(chooser->findChild<QLabel*>("Form_Title")->text(), "Student Search Reports");
    ASSERT_EQ(chooser->entries().size(), 6u);

    ASSERT_TRUE(d.print(*chooser, "StuTrans"));
    QString text = allText(Desk::shown());
    EXPECT_LT(text.indexOf("ALPHA, Ann"), text.indexOf("CID, Cy")) << text.toStdString();
    // Ann's AM trip was added with the letters MTWRF; the report writes Thursday as Th, hence
    // MTWThF.
    EXPECT_TRUE(text.contains("MTWThF")) << "the trips under each student";
    EXPECT_TRUE(problems(Desk::shown()).isEmpty()) << problems(Desk::shown()).join('\n').toStdString();
    savePictures(Desk::shown(), "StuTrans");

    d.sorts.order[0] = "Descending";
    ASSERT_TRUE(d.print(*chooser, "StuTrans"));
    text = allText(Desk::shown());
    EXPECT_GT(text.indexOf("ALPHA, Ann"), text.indexOf("CID, Cy")) << "the sorts are read at Print";

    // The student window's reports cover its one student and leave the search's selection alone.
    reports::CustomReportChooser* own = reports::showOpenStudentReports(d.ctx, nullptr, d.alpha);
    EXPECT_EQ(own->findChild<QLabel*>("Form_Title")->text(), "Student Reports");
    ASSERT_TRUE(d.print(*own, "Student1Line"));
    text = allText(Desk::shown());
    EXPECT_TRUE(text.contains("ALPHA, Ann"));
    EXPECT_FALSE(text.contains("CID, Cy"));
    savePictures(Desk::shown(), "Student1Line");
    ASSERT_TRUE(d.print(*chooser, "Student2Line"));
    text = allText(Desk::shown());
    EXPECT_TRUE(text.contains("ALPHA, Ann") && text.contains("CID, Cy")) << "the search, not the one student";
    ASSERT_TRUE(d.print(*own, "StuTrans"));
    // TempSelStus holds the students of the last transportation report prepared. The joined ids
    // equal alpha only if hers is the single row, so the two students of the earlier StuTrans must
    // be gone.
    EXPECT_EQ(d.count("SELECT group_concat(INT_STUID) FROM TempSelStus"), d.alpha);

    chooser->close();
    own->close();
    closePreviews();
}

TEST(StudentReportChoosers, EveryCatalogueReportOfTheSearchLaysOutCleanly) {
    Desk d;
    ScriptedMessages messages;
    reports::CustomReportChooser* chooser =
        reports::showStudentSearchReports(d.ctx, nullptr, [&] { return d.sorts; });
    // The loop runs over a copy, so nothing that Print does to the chooser's own list can disturb
    // it.
    for (const reports::CatalogueEntry& entry : std::vector(chooser->entries())) {
        SCOPED_TRACE(entry.alias.toStdString());
        // The test stops on a refused Print, because shown() would then give the pages of the
        // report before it.
        ASSERT_TRUE(d.print(*chooser, entry.alias));
        const report::Document& pages = Desk::shown();
        EXPECT_TRUE(allText(pages).contains("ALPHA, Ann"));
        EXPECT_TRUE(problems(pages).isEmpty()) << problems(pages).join('\n').toStdString();
        savePictures(pages, entry.alias);
    }
    EXPECT_TRUE(messages.shown().empty());
    chooser->close();
    closePreviews();
}

TEST(StudentReportChoosers, FromAModalStudentWindowTheViewerTakesInput) {
    Desk d;
    closePreviews();
    {
        QDialog student;  // a new student's window is modal
        student.setModal(true);
        student.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &student);
        reports::CustomReportChooser* chooser = reports::showOpenStudentReports(d.ctx, &student, d.alpha);
        ASSERT_TRUE(d.print(*chooser, "Student1Line"));
        report::ReportViewerWindow* viewer = reports::CustomReportChooser::viewer();
        EXPECT_EQ(chooser->parentWidget(), &student);
        EXPECT_EQ(viewer->parentWidget(), &student) << "a window outside the modal one takes no input";
        EXPECT_TRUE(viewer->isWindow());
    }
    // Leaving the block destroyed the dialog, and Qt destroys child windows with their parent, so
    // chooser and viewer are gone. viewer() must then give null rather than a stale pointer.
    EXPECT_EQ(reports::CustomReportChooser::viewer(), nullptr) << "closed with the student window";
}

TEST(StudentReportChoosers, AStudentNotYetSavedHasNoReports) {
    Desk d;
    EXPECT_EQ(reports::showOpenStudentReports(d.ctx, nullptr, 0), nullptr);
    // A student without an eligible address gives the one-student selection no row.
    d.routing().execute(db::Sql("UPDATE STU_ADDR SET PLACEKIND = 'DOWNLOAD' WHERE INT_STUID = ?", {d.alpha}));
    EXPECT_TRUE(d.routing().rows(reports::oneStudentSelection(d.alpha)).empty());
    // Cy's address was left alone, so his one row shows that the update, not the query itself,
    // emptied Ann's selection.
    EXPECT_EQ(d.routing().rows(reports::oneStudentSelection(d.cid)).size(), 1u);
}

TEST(StudentListReports, PrintsTheChosenListOrNothing) {
    Desk d;
    ScriptedMessages messages;
    closePreviews();
    reports::ListReportWindow* window =
        reports::showStudentListReports(d.ctx, nullptr, [&] { return d.ctx.runSelectionSql; });
    ASSERT_EQ(window->reportList()->rowCount(), 3);
    // An empty name, an unknown one and one in the wrong case are all refused. Blanks around a
    // name are accepted, as the second case below shows.
    for (const char* typed : {"", "Student Report - 3 Line", "student report - 1 line"}) {
        window->reportList()->setText(typed);
        EXPECT_FALSE(window->print()) << typed;
    }
    EXPECT_EQ(newestPreview(), nullptr);

    struct Case {
        const char* name;
        const char* picture;
        QStringList shows;
    };
    // The expected values trace back to StudentDistrict: TTh is Ann's PM trip added as "TR", 12.5
    // is the CUM_TIME set for ZS1, and 4/1/2016 is the stored birth date 2016-04-01.
    const Case cases[] = {
        {"Student Report - 1 Line",
         "StudentList1",
         {"Student List", "Spec. Need", "ALPHA, Ann", "9 Ann Rd", "Fall"}},
        {"  Student Report - 2 Line ",
         "StudentList2",
         {"Leave Unattened", "Eligibilty", "(262) 555-0100", "4/1/2016"}},
        {"Student's Transportation Profile",
         "StuStopInfo",
         {"Pick Up Information", "Drop Off Information", "ZS1", "MTWThF", "TTh", "ZR1", "12.5", "NOT FOUND"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->reportList()->setText(c.name);
        window->titleBox()->setText("Fall");
        ASSERT_TRUE(window->print());
        const report::Document* pages = newestPreview();
        ASSERT_NE(pages, nullptr);
        const QString text = allText(*pages);
        for (const QString& shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(problems(*pages).isEmpty()) << problems(*pages).join('\n').toStdString();
        savePictures(*pages, c.picture);
        closePreviews();
    }
    window->close();
}

TEST(StudentListReports, TheWholeDemoDistrictLaysOutCleanly) {
    Desk d;
    // There is no WHERE and no join, so each student gives one row. MAIN_ADDR, MAIN_ZIP and
    // STUNAME are named as in Desk's selection. The quoted comma and blank between the names is
    // split over two literals, which C++ joins.
    d.ctx.runSelectionSql = db::Sql(
        "SELECT STUDENT.*, STUDENT.ADDR1 AS MAIN_ADDR, STUDENT.ZIP AS MAIN_ZIP, trim(STUDENT.LASTNAME) || ', "
        "' || "
        "trim(STUDENT.FIRSTNAME) AS STUNAME FROM STUDENT ORDER BY STUDENT.LASTNAME, STUDENT.FIRSTNAME");
    closePreviews();
    reports::ListReportWindow* window =
        reports::showStudentListReports(d.ctx, nullptr, [&] { return d.ctx.runSelectionSql; });
    for (const char* name : {"Student Report - 2 Line", "Student's Transportation Profile"}) {
        window->reportList()->setText(name);
        ASSERT_TRUE(window->print());
        const report::Document* pages = newestPreview();
        ASSERT_NE(pages, nullptr);
        EXPECT_GT(pages->pageCount(), 5);
        // arg() fills both %1 marks with the same number, so this finds the page count as the last
        // page shows it: with 7 pages, "Page 7 of 7", each part on its own line.
        EXPECT_TRUE(allText(*pages).contains(QStringLiteral("Page\n%1\nof\n%1").arg(pages->pageCount())));
        EXPECT_TRUE(problems(*pages).isEmpty()) << problems(*pages).join('\n').toStdString();
        savePictures(*pages, QStringLiteral("demo-") + QString(name).remove(' ').remove('\''));
        closePreviews();
    }
    window->close();
}

}  // namespace
}  // namespace zv::test
