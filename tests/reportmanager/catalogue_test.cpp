// The report catalogue: finding reports, copying and deleting them with their files, and the windows
// that do it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/status_line.h"
#include "reportengine/designer/layout_designer.h"
#include "reportmanager/catalogue/catalogue_store.h"
#include "reportmanager/catalogue/catalogue_window.h"
#include "reportmanager/catalogue/copy_window.h"
#include "reportmanager/catalogue/properties_window.h"
#include "reportmanager/designer/designer_window.h"
#include "tests/reportmanager/report_manager_desk.h"
#include "tests/support/programs.h"
#include "tests/support/widget_driving.h"

namespace zv::reportmanager::test {
namespace {

// Checks the two name rules without a database: which characters a short name may not hold, and
// how file names are made from it. Space, hyphen and underscore are allowed.
TEST(CatalogueRules, ShortNamesAndFileNames) {
    for (const char* bad :
         {"a.b", "a'b", "a,b", "a:b", "a;b", "a/b", "a\\b", "a?b", "a{b", "a}b", "a[b", "a]b", "a|b", "a`b",
          "a!b", "a@b", "a#b", "a$b", "a%b", "a^b", "a&b",  "a*b", "a(b", "a)b", "a+b", "a=b", "a\"b"})
        EXPECT_TRUE(hasRefusedCharacter(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(hasRefusedCharacter(QStringLiteral("My Run List-2_b")));

    // The short name is trimmed, then the suffix for the layout's role and the extension are
    // added, so " ab " as the main layout gives ab.rpx.
    EXPECT_EQ(copyFileName(QStringLiteral(" ab "), LayoutRole::Main), QStringLiteral("ab.rpx"));
    EXPECT_EQ(copyFileName(QStringLiteral("ab"), LayoutRole::Sub), QStringLiteral("abSub.rpx"));
    EXPECT_EQ(copyFileName(QStringLiteral("ab"), LayoutRole::SubSub), QStringLiteral("abSubSub.rpx"));
    EXPECT_EQ(copyFileName(QStringLiteral("ab"), LayoutRole::SubSub2), QStringLiteral("abSubSub2.rpx"));

    // Both kinds of slash count as separators and the last part is kept, so a stored path comes
    // down to a bare file name. A part that names no file, such as ".." or a blank, gives an empty
    // string.
    const std::pair<const char*, const char*> stored[] = {{" Run.rpx ", "Run.rpx"},
                                                          {"..\\..\\zivavid.mdb", "zivavid.mdb"},
                                                          {"../x/Run.rpx", "Run.rpx"},
                                                          {"..", ""},
                                                          {" ", ""},
                                                          {"C:\\Rpts\\Run.rpx", "Run.rpx"}};
    for (const auto& [in, out] : stored)
        EXPECT_EQ(layoutFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(CatalogueStore, FindsByGroupNameAndCustomFlag) {
    ReportDesk desk;
    // The desk comes with reports of its own. Emptying both tables leaves the three added below,
    // so whole result lists can be compared.
    desk.catalogue().execute("DELETE FROM RptEnroll");
    desk.catalogue().execute("DELETE FROM RptProfile");
    desk.addCustom(QStringLiteral("RunList"), QStringLiteral("Run List"), {QStringLiteral("RunList.rpx")},
                   {QStringLiteral("RUNSEARCH"), QStringLiteral("RUNS"), QStringLiteral("RUNDIR")});
    desk.addCustom(QStringLiteral("BusSum"), QStringLiteral("Bus Run Summary"),
                   {QStringLiteral("BusSum.rpx")}, {QStringLiteral("RUNS")});
    desk.addCustom(QStringLiteral("Odd"), QStringLiteral("50%_off"), {QStringLiteral("Odd.rpx")},
                   {QStringLiteral("RUNS")});
    // Makes BusSum a standard report, which is why the search for custom reports below leaves it
    // out.
    desk.catalogue().execute("UPDATE RptProfile SET Standard = 1 WHERE ID = 'BusSum'");

    // Writes the result as one line, "id" or "id/group", so that a single comparison covers the
    // rows found, their order and whether a group was filled in.
    const auto ids = [&](const CatalogueFilter& filter) {
        QStringList found;
        for (const CatalogueRow& row : findReports(desk.catalogue(), filter))
            found << row.id + (row.group.isEmpty() ? QString() : QLatin1Char('/') + row.group);
        return found.join(QLatin1Char(' '));
    };
    // The order follows the report names, not the IDs: "50%_off", "Bus Run Summary", "Run List".
    EXPECT_EQ(ids({}), QStringLiteral("Odd BusSum RunList"));
    // With all groups shown there is a row for each enrolment, so RunList appears three times. Its
    // groups come out sorted, although they were added as RUNSEARCH, RUNS, RUNDIR.
    EXPECT_EQ(ids({.showAllGroups = true}),
              QStringLiteral("Odd/RUNS BusSum/RUNS RunList/RUNDIR RunList/RUNS RunList/RUNSEARCH"));
    EXPECT_EQ(ids({.showAllGroups = true, .group = QStringLiteral("RUNDIR")}),
              QStringLiteral("RunList/RUNDIR"));
    EXPECT_EQ(ids({.onlyCustom = true}), QStringLiteral("Odd RunList"));
    // A name matches from its beginning and without regard to case, so "run" finds "Run List" but
    // not "Bus Run Summary". With searchEntire set, the text may stand anywhere in the name.
    EXPECT_EQ(ids({.name = QStringLiteral("run")}), QStringLiteral("RunList"));
    EXPECT_EQ(ids({.name = QStringLiteral("Run"), .searchEntire = true}), QStringLiteral("BusSum RunList"));
    // A name of blanks counts as no filter and finds the same reports as the empty filter above.
    EXPECT_EQ(ids({.name = QStringLiteral("   ")}), QStringLiteral("Odd BusSum RunList"));
    // The name's wild cards are its own characters.
    EXPECT_EQ(ids({.name = QStringLiteral("%")}), QString());
    // Begins "50%_off" character by character. As SQL wild cards, the percent sign alone in the
    // check before would have found all three reports.
    EXPECT_EQ(ids({.name = QStringLiteral("50%_")}), QStringLiteral("Odd"));
}

TEST(CatalogueStore, CopyMakesFilesRowsAndEnrolmentsOrNothing) {
    ReportDesk desk;
    db::Connection& rpt = desk.catalogue();
    // The source has three of the four possible layouts. The copy gets three files and an empty
    // fourth name, not a file made for a role that the source does not use.
    ASSERT_EQ(
        copyReport(rpt, desk.folder(),
                   {QStringLiteral("RunStopStudent2"), QStringLiteral(" ab "), QStringLiteral(" Mine ")}),
        CopyOutcome::Created);
    for (const char* name : {"ab.rpx", "abSub.rpx", "abSubSub.rpx"})
        EXPECT_TRUE(desk.hasFile(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(desk.hasFile(QStringLiteral("abSubSub2.rpx")));
    // The ID is looked up in another case than it was stored in, and the profile returned carries
    // the stored spelling, "ab".
    const auto copy = readProfile(rpt, QStringLiteral("AB"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, QStringLiteral("ab"));
    EXPECT_EQ(copy->name, QStringLiteral("Mine"));
    // A copy of a standard report is a custom one, which is what makes it open to editing and
    // deleting. The alias still names the report it was taken from.
    EXPECT_FALSE(copy->standard);
    EXPECT_EQ(copy->alias, QStringLiteral("RunStopStudent2"));
    EXPECT_EQ(copy->layouts, (std::array<QString, 4>{QStringLiteral("ab.rpx"), QStringLiteral("abSub.rpx"),
                                                     QStringLiteral("abSubSub.rpx"), QString()}));
    ASSERT_EQ(enrolmentsOf(rpt, QStringLiteral("ab")).size(), 1u);
    EXPECT_EQ(enrolmentsOf(rpt, QStringLiteral("ab"))[0].group, QStringLiteral("RUNS"));
    EXPECT_EQ(sys::readFile(desk.file(QStringLiteral("abSub.rpx"))),
              sys::readFile(desk.file(QStringLiteral("RunStopStudent2Sub.rpx"))));

    // "cd" would take another report's "cdSub.rpx"; "AB" is the copy's ID in another case.
    desk.writeFile(QStringLiteral("CDSUB.RPX"));
    // RunStopStudent has a sub-report, so its copy would need cdSub.rpx as well as cd.rpx. The
    // clash is found before anything is written, and so no cd.rpx is left behind.
    EXPECT_EQ(copyReport(rpt, desk.folder(),
                         {QStringLiteral("RunStopStudent"), QStringLiteral("cd"), QStringLiteral("x")}),
              CopyOutcome::NameInUse);
    EXPECT_FALSE(desk.hasFile(QStringLiteral("cd.rpx")));
    // A row alone also takes the name: no file called ef.rpx exists, yet "EF" is refused. Files
    // and rows must both be free.
    rpt.execute("INSERT INTO RptProfile (ID, RptName) VALUES ('ef', 'row without files')");
    EXPECT_EQ(
        copyReport(rpt, desk.folder(), {QStringLiteral("RunRpt"), QStringLiteral("EF"), QStringLiteral("x")}),
        CopyOutcome::NameInUse);
    EXPECT_FALSE(desk.hasFile(QStringLiteral("EF.rpx")));
    // An unknown source is an ordinary outcome that the caller can test for, while a source with a
    // missing file, below, raises an Error.
    EXPECT_EQ(
        copyReport(rpt, desk.folder(), {QStringLiteral("Gone"), QStringLiteral("gh"), QStringLiteral("x")}),
        CopyOutcome::SourceMissing);

    // A source whose sub-report file is missing: the main copy is taken back, no row is added.
    QFile::remove(desk.file(QStringLiteral("RunStopStudentSub.rpx")));
    EXPECT_THROW(copyReport(rpt, desk.folder(),
                            {QStringLiteral("RunStopStudent"), QStringLiteral("ij"), QStringLiteral("x")}),
                 Error);
    EXPECT_FALSE(desk.hasFile(QStringLiteral("ij.rpx")));
    EXPECT_EQ(desk.rowsOf(QStringLiteral("ij")), 0);
}

TEST(CatalogueStore, DeleteRemovesRowsThenFilesAndOnlyInTheReportFolder) {
    ReportDesk desk;
    db::Connection& rpt = desk.catalogue();
    desk.addCustom(
        QStringLiteral("Mine"), QStringLiteral("Mine"),
        {QStringLiteral("Mine.rpx"), QStringLiteral("MineSub.rpx"), QStringLiteral("..\\..\\outside.rpx")},
        {QStringLiteral("RUNS"), QStringLiteral("RUNSEARCH")});
    // Lies beside the report folder, in its parent. The profile's third layout is stored with a
    // path that leads upwards, and deleting the report must not follow it.
    const QString outside = sys::joinPath(desk.folder(), QStringLiteral("../outside.rpx"));
    sys::writeFileAtomically(outside, "keep");
    QFile::remove(desk.file(QStringLiteral("MineSub.rpx")));  // missing: counts as deleted

    // The ID is trimmed and matched without regard to case, so " mine " deletes "Mine".
    const DeleteResult result = deleteReport(rpt, desk.folder(), QStringLiteral(" mine "));
    EXPECT_TRUE(result.deleted);
    // filesLeft stays empty although MineSub.rpx was already gone and the third layout names no
    // file in the folder: neither counts as a file that could not be removed.
    EXPECT_TRUE(result.filesLeft.isEmpty());
    EXPECT_EQ(desk.rowsOf(QStringLiteral("Mine")), 0);
    EXPECT_FALSE(desk.hasFile(QStringLiteral("Mine.rpx")));
    EXPECT_TRUE(QFile::exists(outside));

    // For a standard report nothing is touched: the result says not deleted, and both its file and
    // its rows are still there.
    EXPECT_FALSE(deleteReport(rpt, desk.folder(), QStringLiteral("RunRpt")).deleted);  // standard
    EXPECT_TRUE(desk.hasFile(QStringLiteral("RunRpt.rpx")));
    EXPECT_GT(desk.rowsOf(QStringLiteral("RunRpt")), 0);
}

// Sets up one desk with a catalogue window on it. The window is built from desk.ctx, so desk has
// to be declared first; members are destroyed in reverse order, which takes the window down while
// the desk still exists.
class CatalogueWindowTest : public ::testing::Test {
protected:
    ReportDesk desk;
    CatalogueWindow window{desk.ctx};
    // Looks the ID up in column 0. The result is negative when the report is not listed.
    int rowOf(const QString& id) { return window.list()->findRow(id, 0); }
    // A report of one's own, "Mine" on runs, found and selected in the shown catalogue.
    void selectMine() {
        // The report is added before Find_Click() reads the catalogue, because a row can be
        // selected only once it is listed.
        desk.addCustom(QStringLiteral("Mine"), QStringLiteral("Mine"), {QStringLiteral("Mine.rpx")},
                       {QStringLiteral("RUNS")});
        window.show();
        window.Find_Click();
        window.selectRow(rowOf(QStringLiteral("Mine")));
    }
};

TEST_F(CatalogueWindowTest, DeleteClearsTheSelectionAndAskedNoDeletesNothing) {
    selectMine();
    // Holds for one question. The second Delete_Click() is then answered Yes.
    desk.messages.answer(sys::Answer::No);
    window.Delete_Click();
    // Two rows stand for one untouched report: its profile and its single enrolment.
    EXPECT_EQ(desk.rowsOf(QStringLiteral("Mine")), 2);

    // Read before the second Delete, so that the count afterwards can be compared with it and must
    // be lower by exactly one.
    const QString total = window.findChild<QLineEdit*>(QStringLiteral("TotSel"))->text();
    window.Delete_Click();  // Yes
    EXPECT_EQ(desk.rowsOf(QStringLiteral("Mine")), 0);
    EXPECT_FALSE(desk.hasFile(QStringLiteral("Mine.rpx")));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("TotSel"))->text().toInt(), total.toInt() - 1);
    EXPECT_TRUE(window.selReport().isEmpty());

    // Earlier messages are cleared so that the text looked for can come only from Edit. With the
    // selection gone, Edit explains itself and opens no properties window.
    desk.messages.clear();
    window.Edit_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("did not select a Report to Edit")));
    EXPECT_EQ(window.propertiesWindow(), nullptr);
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(CatalogueWindowTest, StandardReportIsNotDeletedAndGroupsAreListedPerGroup) {
    window.show();
    // Counted with one row a report, for comparison once the groups are listed separately.
    const int once = window.list()->rowCount();
    window.selectRow(rowOf(QStringLiteral("SimpleRunStop")));
    window.findChild<QCheckBox*>(QStringLiteral("ShowAllGroups"))->setChecked(true);
    window.Delete_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("standard report which you cannot delete")));
    EXPECT_TRUE(desk.hasFile(QStringLiteral("SimpleRunStop.rpx")));
    // Every Delete ends by finding the reports again, here one row a report and group.
    EXPECT_GT(window.list()->rowCount(), once);
    EXPECT_EQ(window.list()->columnCount(), 5);
    // Activating the window again leaves each group once in the group box.
    window.hide();
    window.show();
    // Compared with the table itself, not with a fixed number, so the test holds when groups are
    // added to the desk's data. A second filling on top of the first would double the box's count.
    EXPECT_EQ(desk.catalogue().scalar("SELECT COUNT(*) FROM RptGroup WHERE Product = 'ZIVAVID'").toInt(),
              window.findChild<ui::MultiColumnCombo*>(QStringLiteral("cmbRptGroup"))->rowCount());
}

TEST_F(CatalogueWindowTest, CopyRefusesBadNamesAndTitleBarCloseReturns) {
    window.show();
    window.selectRow(rowOf(QStringLiteral("RunRpt")));
    window.Add_Click();
    CopyWindow* copy = window.copyWindow();
    ASSERT_NE(copy, nullptr);
    // A dialog over the catalogue, which stays in sight under it.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(copy->windowModality(), Qt::ApplicationModal);

    // The dialog stays open after each refusal, so the same window is used for the bad character,
    // the blank fields and the name in use.
    copy->newShort()->setText(QStringLiteral("a.b"));
    copy->Create_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("improper character")));
    desk.messages.clear();
    copy->newShort()->clear();
    copy->Create_Click();
    // Both blank fields are reported in one go, the short name first, so a user does not learn of
    // the second after mending the first.
    ASSERT_EQ(desk.messages.shown().size(), 2u);
    EXPECT_EQ(desk.messages.shown()[0].title, QStringLiteral("Report Short Name Blank"));
    EXPECT_EQ(desk.messages.shown()[1].title, QStringLiteral("Report Short New Name Blank"));
    EXPECT_TRUE(copy->isVisible());

    desk.messages.clear();
    copy->newName()->setText(QStringLiteral("Copy"));
    // The full name is filled in by now, which leaves the short name as the single reason to
    // refuse.
    copy->newShort()->setText(QStringLiteral("RunRpt"));  // its file is there
    copy->Create_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("already being used")));

    copy->close();  // the title bar
    // Lets work queued by the close run before the checks. From here the state is asked of the
    // catalogue window, since it no longer holds a copy window.
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.copyWindow(), nullptr);
}

// A report's name is shown as it was typed, markup and all.
TEST_F(CatalogueWindowTest, ANameWithMarkupIsShownAsTyped) {
    const QString name = QStringLiteral("<b>Run</b> list");
    desk.addCustom(QStringLiteral("Mine"), name, {QStringLiteral("Mine.rpx")}, {QStringLiteral("RUNS")});
    window.show();
    window.Find_Click();
    window.selectRow(rowOf(QStringLiteral("Mine")));
    window.Add_Click();
    ASSERT_NE(window.copyWindow(), nullptr);
    const auto* oldRpt = window.copyWindow()->findChild<QLabel*>(QStringLiteral("OldRpt"));
    ASSERT_NE(oldRpt, nullptr);
    // text() returns the string as it was set even when the label renders markup, so comparing it
    // is not enough. The format has to be checked too, because a QLabel left on its default
    // guesses rich text from tags such as <b>.
    EXPECT_EQ(oldRpt->textFormat(), Qt::PlainText);
    EXPECT_EQ(oldRpt->text(), name);
}

TEST_F(CatalogueWindowTest, CopyOpensPropertiesOnTheCopyWhoseNameCanChange) {
    window.show();
    window.selectRow(rowOf(QStringLiteral("RunRpt")));
    window.Add_Click();
    window.copyWindow()->newName()->setText(QStringLiteral("My Run List"));
    // The blanks around the short name are dropped on the way in: the profile is read back below
    // as "MyRuns".
    window.copyWindow()->newShort()->setText(QStringLiteral(" MyRuns "));
    window.copyWindow()->Create_Click();
    QApplication::processEvents();
    PropertiesWindow* properties = window.propertiesWindow();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->nameBox()->text(), QStringLiteral("My Run List"));
    // The buttons follow the report: RunRpt's copy has its sub-report button disabled, while OK is
    // enabled because a copy is a custom report.
    EXPECT_FALSE(properties->findChild<QPushButton*>(QStringLiteral("Mod_Sub"))->isEnabled());
    EXPECT_TRUE(properties->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());

    properties->nameBox()->setText(QStringLiteral("   "));
    properties->OK_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("not entered a Report Name")));
    // The refused blank name must not reach the catalogue, so the name given in the copy window is
    // still stored.
    EXPECT_EQ(readProfile(desk.catalogue(), QStringLiteral("MyRuns"))->name, QStringLiteral("My Run List"));

    properties->nameBox()->setText(QStringLiteral(" Runs of Mine "));
    properties->descriptionBox()->setPlainText(QStringLiteral("For the office"));
    properties->OK_Click();
    EXPECT_EQ(readProfile(desk.catalogue(), QStringLiteral("MyRuns"))->name, QStringLiteral("Runs of Mine"));
    // The saved line stands for its five seconds, then the window goes back to the catalogue.
    ui::StatusLine* status = properties->statusLine();
    EXPECT_TRUE(properties->isVisible());
    EXPECT_TRUE(status->isShowing());
    EXPECT_EQ(status->text(), QStringLiteral("Report: Runs of Mine saved."));
    EXPECT_FALSE(status->autoFillBackground());  // the suite's done line, in the window's own colours
    // Has to be checked before the timer is restarted below, since start(0) also changes the
    // interval to 0.
    EXPECT_EQ(status->timer().interval(), 5000);
    // OK is disabled while the saved line stands, so the same change cannot be saved twice during
    // the wait.
    EXPECT_FALSE(properties->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
    EXPECT_FALSE(window.isVisible());
    status->timer().start(0);  // let the time run out now
    // The return happens when the timer fires, which needs a running event loop, so the test polls
    // for it instead of checking at once.
    EXPECT_TRUE(zv::test::eventually([&] { return window.isVisible(); }));
    EXPECT_EQ(window.propertiesWindow(), nullptr);
    // Column 1 holds the name. The new name moves the report in a list sorted by name, and the
    // selection must have moved with it.
    EXPECT_EQ(window.list()->cell(window.list()->currentRow(), 1), QStringLiteral("Runs of Mine"));
}

// Another catalogue deleted the report while its properties were open here: OK saves nothing, says
// so instead of "saved", and goes back to a catalogue that no longer lists it.
TEST_F(CatalogueWindowTest, PropertiesOfAReportDeletedMeanwhileAreNotReportedSaved) {
    selectMine();
    window.Edit_Click();
    PropertiesWindow* properties = window.propertiesWindow();
    ASSERT_NE(properties, nullptr);
    // Goes straight to the store, past the catalogue window, so neither open window is told of the
    // deletion.
    ASSERT_TRUE(deleteReport(desk.catalogue(), desk.folder(), QStringLiteral("Mine")).deleted);

    properties->nameBox()->setText(QStringLiteral("Renamed"));
    properties->OK_Click();
    EXPECT_TRUE(desk.messages.sawText(QStringLiteral("no longer in the catalogue")));
    EXPECT_NE(properties->statusLine()->text(), QStringLiteral("Report: Renamed saved."));
    // Saving must not bring the deleted report back as a new row.
    EXPECT_EQ(desk.rowsOf(QStringLiteral("Mine")), 0);
    QApplication::processEvents();
    EXPECT_EQ(window.propertiesWindow(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(rowOf(QStringLiteral("Mine")), 0);
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(CatalogueWindowTest, StandardReportOpensReadOnlyAndTheDesignerCannotSave) {
    QString opened;
    bool openedStandard = false;
    // Takes the place of the real designer and records what it would be given, so no designer
    // window opens in this test. The second value tells whether the report is a standard one.
    window.setDesignerOpener([&](const QString& path, bool standard) {
        opened = path;
        openedStandard = standard;
    });
    window.show();
    window.selectRow(rowOf(QStringLiteral("RunStopStudent")));
    window.Edit_Click();
    PropertiesWindow* properties = window.propertiesWindow();
    ASSERT_NE(properties, nullptr);
    // A standard report cannot be saved, but its layouts can still be opened to look at: OK is
    // disabled while the sub-report button stays enabled.
    EXPECT_FALSE(properties->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
    EXPECT_TRUE(properties->findChild<QPushButton*>(QStringLiteral("Mod_Sub"))->isEnabled());
    properties->workWithLayout(LayoutRole::Sub);
    // The role is turned into the full path of the matching layout in the report folder.
    EXPECT_EQ(opened, desk.file(QStringLiteral("RunStopStudentSub.rpx")));
    EXPECT_TRUE(openedStandard);
    properties->close();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

// Enter presses OK in the properties window after its designer button was clicked and the designer
// came and went, as it did before; the designer buttons are still reached by Tab.
TEST_F(CatalogueWindowTest, EnterPressesOkAfterTheDesignerWasOpened) {
    int opened = 0;
    window.setDesignerOpener([&](const QString&, bool) { ++opened; });
    selectMine();
    window.Edit_Click();
    PropertiesWindow* properties = window.propertiesWindow();
    ASSERT_NE(properties, nullptr);
    properties->activateWindow();
    // Keyboard focus depends on the window being active, and the window system grants that with a
    // delay. Without the wait focusWidget() could be null.
    ASSERT_TRUE(zv::test::eventually([&] { return properties->isActiveWindow(); }, 5000));
    zv::test::click(properties, QStringLiteral("Mod_Format"));
    EXPECT_EQ(opened, 1);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused->objectName(), QStringLiteral("Mod_Format"));
    QTest::keyClick(focused, Qt::Key_Return);
    // Had the designer button kept the focus, Return could have pressed it again and the count
    // would be 2.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(properties->statusLine()->text(), QStringLiteral("Report: Mine saved."));
    // TabFocus without click focus is what makes this work: a mouse click runs the button but
    // leaves the focus where it was.
    EXPECT_EQ(properties->findChild<QPushButton*>(QStringLiteral("Mod_Format"))->focusPolicy(), Qt::TabFocus);
}

// After a copy the catalogue selects the new report, whether its properties were saved or left, and
// also once an earlier save has asked the catalogue to refresh on its return.
TEST_F(CatalogueWindowTest, ACopyIsSelectedWhenTheCatalogueComesBack) {
    window.show();
    for (const char* leave : {"OK", "ExitIt"}) {
        SCOPED_TRACE(leave);
        // Both passes use the same window, so the second begins with the first copy selected and
        // has to choose its source again.
        window.selectRow(rowOf(QStringLiteral("RunRpt")));
        window.Add_Click();
        const QString id = QStringLiteral("Copy") + QString::fromLatin1(leave);
        // "Aaa" sorts the copy ahead of RunRpt and shifts the rows below it. A catalogue that
        // restored the old row number would land on another report, so this shows that the
        // selection goes by ID.
        window.copyWindow()->newName()->setText(QStringLiteral("Aaa ") + id);
        window.copyWindow()->newShort()->setText(id);
        window.copyWindow()->Create_Click();
        QApplication::processEvents();
        PropertiesWindow* properties = window.propertiesWindow();
        ASSERT_NE(properties, nullptr);
        if (QLatin1String(leave) == QLatin1String("OK")) {
            properties->descriptionBox()->setPlainText(QStringLiteral("Mine"));
            properties->OK_Click();
            // Cuts the five-second wait of the saved line short; leaving through ExitIt has no
            // such wait.
            properties->statusLine()->timer().start(0);
        } else {
            properties->ExitIt_Click();
        }
        // Both conditions are needed: the catalogue must be in sight again and must have let go of
        // the properties window.
        ASSERT_TRUE(zv::test::eventually([&] { return window.isVisible() && !window.propertiesWindow(); }));
        EXPECT_EQ(window.selReport(), id);
        EXPECT_EQ(window.list()->cell(window.list()->currentRow(), 0), id);
    }
}

// A report deleted while one of its layouts is open in the designer, by this program's Delete or by
// another program: neither Save nor the question on closing writes its file again, so no layout
// outlives its report, the short name can be taken by a new copy, and that copy's layout is not
// overwritten by the deleted one.
TEST(ReportManager, ALayoutWhoseReportWasDeletedIsNotWrittenAgain) {
    ReportDesk desk;
    const auto program = openPrintcraft(desk.ctx);
    auto* catalogue = qobject_cast<CatalogueWindow*>(program.get());
    ASSERT_NE(catalogue, nullptr);
    // Copies SimpleRunStop under the short name "Mine" through the windows and returns whether the
    // row exists. It uses EXPECT, since ASSERT cannot return from a function that gives a value;
    // callers assert on the result instead. The properties window that follows a copy is left
    // open.
    const auto copyAsMine = [&] {
        desk.messages.clear();
        catalogue->selectRow(catalogue->list()->findRow(QStringLiteral("SimpleRunStop"), 0));
        catalogue->Add_Click();
        catalogue->copyWindow()->newName()->setText(QStringLiteral("Mine"));
        catalogue->copyWindow()->newShort()->setText(QStringLiteral("Mine"));
        catalogue->copyWindow()->Create_Click();
        QApplication::processEvents();
        EXPECT_FALSE(desk.messages.sawText(QStringLiteral("already being used")));
        return readProfile(desk.catalogue(), QStringLiteral("Mine")).has_value();
    };
    // Gives empty bytes when the file cannot be opened.
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString mine = desk.file(QStringLiteral("Mine.rpx"));
    const QString told = QStringLiteral("Mine.rpx has been deleted");

    for (const bool here : {true, false}) {
        SCOPED_TRACE(here ? "deleted here" : "deleted by another program");
        ASSERT_TRUE(copyAsMine());
        PropertiesWindow* properties = catalogue->propertiesWindow();
        ASSERT_NE(properties, nullptr);
        properties->workWithLayout(LayoutRole::Main);
        auto* designer = qobject_cast<DesignerWindow*>(zv::test::openWindow(QStringLiteral("frmARDesigner")));
        ASSERT_NE(designer, nullptr);
        ASSERT_TRUE(designer->saveAllowed());
        // Moves one label so that the designer holds an unsaved change. Without it, neither Save
        // nor closing would have anything to write, and the test would prove nothing.
        report::Layout changed = designer->designer()->currentLayout();
        changed.findControl(QStringLiteral("lblSeq"))->rect.moveLeft(90);
        designer->designer()->change(changed, QStringLiteral("Move"));
        // Brings the catalogue back while the designer stays open with its change, which is the
        // state in which the report is then deleted.
        properties->close();
        QApplication::processEvents();

        desk.messages.clear();
        if (here) {
            catalogue->selectRow(catalogue->list()->findRow(QStringLiteral("Mine"), 0));
            catalogue->Delete_Click();  // Yes
            // The designer says at once that the layout can no longer be saved.
            EXPECT_TRUE(desk.messages.sawText(told));
            EXPECT_FALSE(designer->saveAllowed());
            EXPECT_FALSE(designer->findChild<QPushButton*>(QStringLiteral("SaveRpt"))->isVisible());
        } else {
            // Deletes through the store alone, so the designer hears nothing and finds out when
            // Save is pressed: it returns false and tells the user then.
            ASSERT_TRUE(deleteReport(desk.catalogue(), desk.folder(), QStringLiteral("Mine")).deleted);
            EXPECT_FALSE(designer->SaveRpt_Click());
            EXPECT_TRUE(desk.messages.sawText(told));
        }
        ASSERT_FALSE(desk.hasFile(QStringLiteral("Mine.rpx")));

        // A new copy under the same short name, and its layout stays as copied.
        ASSERT_TRUE(copyAsMine());
        catalogue->propertiesWindow()->close();
        QApplication::processEvents();
        // Read before the old designer gets its chance to save, as the state that the new copy's
        // file has to keep.
        const QByteArray copied = bytesOf(mine);
        desk.messages.clear();
        EXPECT_FALSE(designer->SaveRpt_Click());
        designer->close();  // a question to save would be answered Yes
        QApplication::processEvents();
        // One check for two steps: the user was already told of the deletion, so neither the
        // repeated Save nor the closing may show a message or a question.
        EXPECT_TRUE(desk.messages.shown().empty());
        EXPECT_EQ(bytesOf(mine), copied);
        // Frees the short name again, because the next pass of the loop copies to "Mine" too.
        ASSERT_TRUE(deleteReport(desk.catalogue(), desk.folder(), QStringLiteral("Mine")).deleted);
    }
}

}  // namespace
}  // namespace zv::reportmanager::test
