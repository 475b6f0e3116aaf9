// Pupilsync's window on a copy of the demo district.
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>

#include "platform/ui/tabs.h"
#include "studentimport/update/pupilsync_program.h"
#include "studentimport/update/update_window.h"
#include "tests/support/program_desk.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"
#include "tests/support/widget_driving.h"

namespace zv::studentimport {
namespace {

// A desk with the update window on it. Finished reports land in a list instead of in preview
// windows, so a test can check their number, order and titles.
class UpdateDesk : public test::ProgramDesk {
public:
    UpdateDesk() : ProgramDesk(pupilsyncStartOptions()) {
        // Set in the constructor's body, when the window and the list it fills both exist.
        window.showReport = [this](report::Document pages) { shown.push_back(std::move(pages)); };
    }
    QString updateDatabase() const { return inst->path(install::DatabaseFile::StudentUpdate); }
    // The download: the first student with a new last name, and one new student without an address.
    void download() {
        auto input = db::Connection::open(updateDatabase());
        // Every field but the last name is copied from the student, so the name is the one
        // difference the update can find. The values must stay in the order of the INSERT's
        // columns, where LASTNAME is a literal and takes none: STUID first, then the eight of the
        // loop.
        QVariantList first = {value("SELECT STUID FROM STUDENT WHERE INT_STUID = 1")};
        for (const char* column :
             {"FIRSTNAME", "SCHOOL", "GRADE", "ADDR1", "PHONE", "PARENT", "EMERGCONTACT", "EMERGPHONE"}) {
            first << value(QStringLiteral("SELECT %1 FROM STUDENT WHERE INT_STUID = 1").arg(column));
        }
        input->execute(
            db::Sql("INSERT INTO PUPILSYNC (STUID, LASTNAME, FIRSTNAME, SCHOOL, GRADE, ADDR1, PHONE, "
                    "PARENT, EMERGCONTACT, EMERGPHONE) VALUES (?, 'Newname', ?, ?, ?, ?, ?, ?, ?, ?)",
                    first));
        // The empty address is what makes the import turn NEW1 down with a notice.
        input->execute(
            db::Sql("INSERT INTO PUPILSYNC (STUID, LASTNAME, ADDR1) VALUES ('NEW1', 'Nohome', '')"));
    }
    UpdateWindow window{ctx};
    std::vector<report::Document> shown;
};

TEST(UpdateWindowDefaults, OpenOnTheFirstTabWithTheDefaults) {
    UpdateDesk desk;
    auto& w = desk.window;
    const char* ticked[] = {"chkUpdNAME",      "chkUpdGRADE",        "chkUpdSCHOOL",     "chkUpdPHONE",
                            "chkUpdPARENT",    "chkUpdEMERGCONTACT", "chkUpdEMERGPHONE", "chkUpdACTIVE",
                            "chkUpdDWNLDADDR", "chkImport",          "optIfUnchanged",   "optChanged",
                            "optTRANSIT"};
    const char* clear[] = {"chkUpdDOB",         "chkUpdEMAIL",    "chkUSER1",      "chkUSERDT2",
                           "chkStuInfoRpt",     "chkDelStuRpt",   "optFirstLast",  "chkSPECNEEDS",
                           "optSetALLInactive", "optSetInactive", "chkRemoveStop", "chkDelInactive"};
    for (const char* name : ticked) {
        EXPECT_TRUE(test::ticked(&w, name)) << name;
    }
    for (const char* name : clear) {
        EXPECT_FALSE(test::ticked(&w, name)) << name;
    }
    EXPECT_EQ(w.findChild<ui::Tabs*>("SSTab1")->currentIndex(), 0);
    // Without the download address there is nothing for the address rule to decide, so its options
    // go grey. The second click brings them back with the earlier choice still ticked.
    test::click(&w, "chkUpdDWNLDADDR");
    EXPECT_FALSE(test::enabled(&w, "optAlways"));
    test::click(&w, "chkUpdDWNLDADDR");
    EXPECT_TRUE(test::enabled(&w, "optIfUnchanged"));
    EXPECT_TRUE(test::ticked(&w, "optIfUnchanged"));
}

TEST(UpdateWindowRun, AMissingUpdateDatabaseChangesNothingAndTheWindowStays) {
    UpdateDesk desk;
    // With this option a run would set students inactive, so unchanged ACTIVE values show that the
    // run ended before that step.
    test::click(&desk.window, "optSetInactive");
    QFile::remove(desk.updateDatabase());
    const QStringList before =
        test::rowTexts(desk.routing(), "SELECT STUID, ACTIVE, PUPILSYNC_STATUS FROM STUDENT");
    desk.window.cmdUpdate_Click();
    EXPECT_TRUE(desk.messages.sawText("Oops, can't find the Student Update Database (Pupilsync.mdb) file."));
    EXPECT_EQ(test::rowTexts(desk.routing(), "SELECT STUID, ACTIVE, PUPILSYNC_STATUS FROM STUDENT"), before);
    // Opening a database can create a missing file, so this also checks that no empty one was left
    // in its place.
    EXPECT_FALSE(QFile::exists(desk.updateDatabase()));
    // The value is -1 as long as the program has not ended; Exit makes it 0.
    EXPECT_EQ(desk.endedWith, -1);
    // A button still disabled here would mean that the failed run had left the window locked.
    EXPECT_TRUE(test::enabled(&desk.window, "cmdDelInactiveStus"));
}

TEST(UpdateWindowRun, ANoStopsTheRunAndTheNoticesComeAfterTheCommitBeforeTheReports) {
    UpdateDesk desk;
    desk.download();
    test::click(&desk.window, "optSetInactive");
    test::click(&desk.window, "chkNewStuRpt");
    test::click(&desk.window, "chkDelStuRpt");
    // Answers the question that comes before students are set inactive. After the No the run must
    // not have touched a student.
    desk.messages.answer(sys::Answer::No);
    desk.window.cmdUpdate_Click();
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STUDENT WHERE ACTIVE = 0"), 0);

    // Drops the refused run's messages, so that the notice checked below belongs to the second
    // run.
    desk.messages.clear();
    desk.window.cmdUpdate_Click();
    EXPECT_TRUE(desk.messages.sawText("NEW STUDENT, NEW1 NOT IMPORTED.  NO ADDRESS."));
    EXPECT_EQ(desk.value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = 1").toString(), "Newname");
    // Student 1 is the only existing student in the download, so all others go inactive: 9 of 10,
    // for example. NEW1 was not imported and does not enter the total.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STUDENT WHERE ACTIVE = 0"),
              desk.count("SELECT COUNT(*) FROM STUDENT") - 1);
    // Two boxes were ticked, so two reports are due. The check also guards the two index accesses
    // that follow.
    ASSERT_EQ(desk.shown.size(), 2u);
    EXPECT_EQ(desk.shown[0].title, "New Student List");
    EXPECT_EQ(desk.shown[1].title, "Missing Student List");
    EXPECT_EQ(desk.endedWith, -1);
}

TEST(UpdateWindowRun, AMissingConverterIsReportedAndTheWindowStays) {
    UpdateDesk desk;
    test::RecordingPrograms programs;
    // The recorder stands in for starting real programs, and here it plays a failed start.
    programs.startSucceeds = false;
    desk.window.cmdConvert_Click();
    EXPECT_TRUE(desk.messages.sawText("Feedmorph"));
    EXPECT_EQ(desk.endedWith, -1);
    programs.startSucceeds = true;
    // Forgets the failed attempt, so that the count of one below belongs to the second click.
    programs.started.clear();
    desk.window.cmdConvert_Click();
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "Feedmorph");
    EXPECT_TRUE(programs.started[0].arguments.isEmpty());
}

TEST(UpdateWindowRun, ReportsBeforeAnyUpdateShowTheirHeadingsAndNoRows) {
    UpdateDesk desk;
    for (const char* box : {"chkStuInfoRpt", "chkCritStuInfoRpt", "chkContactRpt", "chkNewStuRpt",
                            "chkEligAddrNotUpdRpt", "chkDelStuRpt"}) {
        test::click(&desk.window, box);
    }
    test::click(&desk.window, "optFirstLast");
    desk.window.cmdReport_Click();
    // Six ticked boxes give six reports, and the duplicates option adds the seventh.
    ASSERT_EQ(desk.shown.size(), 7u);
    for (const auto& pages : desk.shown) {
        // Each report without rows is still one page, not an empty document.
        EXPECT_EQ(pages.pageCount(), 1) << pages.title.toStdString();
    }
    EXPECT_EQ(desk.endedWith, -1);
}

// Exit ends the program, connections closed, also while report previews (windows of their own) are open.
TEST(UpdateWindowRun, ExitClosesTheConnectionsAndEndsTheProgram) {
    UpdateDesk desk;
    desk.window.show();
    test::click(&desk.window, "cmdEXIT");
    EXPECT_EQ(desk.endedWith, 0);
    // The null pointers show that both connections were given up, not merely that the program
    // ended.
    EXPECT_EQ(desk.ctx.zivavid, nullptr);
    EXPECT_EQ(desk.ctx.security, nullptr);
}

TEST(UpdateWindowRun, DeleteInactiveStudentsAsksNothingAndProtectsNobody) {
    UpdateDesk desk;
    // Student 1 has special needs and the protecting box is ticked, yet this button must delete
    // all five inactive students. The expected difference of exactly 5 relies on the demo district
    // having no other inactive ones.
    test::click(&desk.window, "chkSPECNEEDS");
    desk.routing().execute(db::Sql("UPDATE STUDENT SET ACTIVE = 0 WHERE INT_STUID <= 5"));
    desk.routing().execute(db::Sql("UPDATE STUDENT SET SPECIAL_NEEDS = 1 WHERE INT_STUID = 1"));
    const qint64 before = desk.count("SELECT COUNT(*) FROM STUDENT");
    desk.window.cmdDelInactiveStus_Click();
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STUDENT"), before - 5);
    ASSERT_FALSE(desk.messages.shown().empty());
    EXPECT_EQ(desk.messages.shown().back().title, "Inactive Students Deleted");
}

}  // namespace
}  // namespace zv::studentimport
