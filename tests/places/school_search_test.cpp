/*
 * Tests finding, locating, showing, editing and deleting schools from the search window, and the
 * save function of the store beneath the editor. Each test, or each pass of a looped one, works on
 * a desk of its own, so no change carries over. The buttons act on the last search or on the row
 * selected in its list, so the tests search and select before they click. A write through
 * desk.routing() while a window is open plays the part of another desk, and most of the guards are
 * tested that way.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "places/schools/school_editor.h"
#include "places/schools/school_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/multi_column_combo.h"
#include "tests/places/school_desk.h"

using namespace zv;

namespace {

// Gives one entry for each row in list order and keeps duplicates, so a school listed twice makes
// a comparison fail.
QStringList listed(test::SchoolDesk& desk) {
    auto* list = desk.search().findChild<ui::MultiColumnList*>("lstSchool");
    QStringList codes;
    for (int r = 0; r < list->rowCount(); ++r) {
        codes << list->text(r);
    }
    return codes;
}

// Another desk writes while a message of the given title is open; the answer is the script's.
class AnotherDeskAtMessage final : public sys::MessageSink {
public:
    // setMessageSink hands back the sink it replaces, which show needs for forwarding and the
    // destructor for restoring. m_previous is declared last, so the object is installed as sink
    // only after its other members are built.
    AnotherDeskAtMessage(test::SchoolDesk& desk, QString title, QString sql)
        : m_desk(desk),
          m_title(std::move(title)),
          m_sql(std::move(sql)),
          m_previous(sys::setMessageSink(this)) {}
    // The object must go before the desk it refers to, which is why the tests create it in an
    // inner block.
    ~AnotherDeskAtMessage() override { sys::setMessageSink(m_previous); }
    // The write runs before the message is passed on, so it is in place by the time the asking
    // code gets its answer. It runs for each message with the title, not just the first.
    sys::Answer show(const sys::Message& message) override {
        if (message.title == m_title) {
            m_desk.routing().execute(db::Sql(m_sql));
        }
        return m_previous->show(message);
    }

private:
    test::SchoolDesk& m_desk;
    QString m_title;
    QString m_sql;
    // Not owned; it must outlive this object.
    sys::MessageSink* m_previous;
};

}  // namespace

TEST(SchoolSearch, CriteriaFindEachSchoolOnce) {
    test::SchoolDesk desk;
    // E001 now belongs to both ELEM and MIDDLE, so a search for the two groups matches it twice
    // and must still list it once.
    desk.routing().execute(db::Sql("INSERT INTO SCHOOL_AGETIER (SCHOOL, AGETIER) VALUES ('E001', 'MIDDLE')"));
    // H001 gets a zero X and M001 a missing Y, the two ways of not being on the map; E001 and E002
    // keep both coordinates.
    desk.routing().execute(db::Sql("UPDATE SCHOOL SET XPOS = 0 WHERE SCHOOL = 'H001'"));
    desk.routing().execute(db::Sql("UPDATE SCHOOL SET YPOS = NULL WHERE SCHOOL = 'M001'"));
    struct Case {
        const char* name;
        std::function<void(test::SchoolDesk&)> criteria;
        // Written in sorted order, because the codes found are sorted before they are compared.
        QStringList schools;
    };
    const Case cases[] = {
        {"everything", [](test::SchoolDesk&) {}, {"E001", "E002", "H001", "M001"}},
        {"name begins, trailing blanks",
         [](test::SchoolDesk& d) { d.type(&d.search(), "txtSCHOOLNAME", "wash  "); },
         {"E002"}},
        {"a % is no wildcard", [](test::SchoolDesk& d) { d.type(&d.search(), "txtSCHOOLNAME", "%"); }, {}},
        {"two grade groups of one school: listed once",
         [](test::SchoolDesk& d) {
             d.search().findChild<ui::Tabs*>("schoolTab")->showTab(1);
             d.select(&d.search(), "cmbAgetier", {"ELEM", "MIDDLE"});
         },
         {"E001", "E002", "M001"}},
        {"on the map: both coordinates, neither 0",
         [](test::SchoolDesk& d) { d.click(&d.search(), "chkGeocode"); },
         {"E001", "E002"}},
        {"not on the map",
         [](test::SchoolDesk& d) { d.click(&d.search(), "chkNoGeocode"); },
         {"H001", "M001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the criteria would add up: the name "%" of one case would leave the
        // later ones with no schools.
        desk.click(&desk.search(), "cmdReset");
        c.criteria(desk);
        desk.click(&desk.search(), "cmdFind");
        QStringList found = listed(desk);
        found.sort();
        EXPECT_EQ(found, c.schools);
        EXPECT_EQ(desk.text(&desk.search(), "txtNumSelected"), QString::number(c.schools.size()));
    }
    // A search without result keeps the query of the last one that found schools.
    ASSERT_TRUE(desk.search().keptQuery().has_value());
    // The case run last was the one for schools not on the map, and it found H001 and M001, so its
    // null test must be in the kept query.
    EXPECT_TRUE(desk.search().keptQuery()->render().contains("XPOS IS NULL"));
}

TEST(SchoolSearch, GeocodeAndShowBeforeAnySearchAskForOne) {
    test::SchoolDesk desk;
    // The map is started first, so an empty request list is owed to the missing search and not to
    // a missing map.
    desk.startMap();
    desk.click(&desk.search(), "cmdGeocode");
    desk.click(&desk.search(), "cmdShowSchools");
    EXPECT_EQ(desk.messages.shown().size(), 2u);
    EXPECT_TRUE(desk.requests.empty());

    desk.findSchools();
    desk.click(&desk.search(), "cmdShowSchools");
    // The request arrives while events are processed, so the test waits up to five seconds. It
    // must stop here on failure, because the next lines read the second request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.requests.size() == 2u; }, 5000));
    EXPECT_EQ(desk.requests[1].script, "Show.ShowPoints");
    EXPECT_EQ(desk.requests[1].text(0), "Schools");
    EXPECT_TRUE(desk.requests[1].text(2).endsWith("school.avl"));
    // The map is sent the very SQL text of the kept query, so it shows the same schools as the
    // list.
    EXPECT_EQ(desk.requests[1].text(3), desk.search().keptQuery()->render());
}

TEST(SchoolSearch, DeleteRefusesWhileStudentsOrStopsRemainAndOtherwiseTakesEverythingAtOnce) {
    test::SchoolDesk desk;
    desk.findSchools();
    // Counted from the data, so the expected message follows the number of students the demo
    // school has.
    const qint64 students = desk.count("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = 'E001'");
    desk.select(&desk.search(), "lstSchool", {"E001"});
    desk.click(&desk.search(), "cmdDelete");
    EXPECT_TRUE(
        desk.messages.sawText(QStringLiteral("There are %1 students still assigned to E001.").arg(students)));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'E001'"), 1);

    // Without students, its stops still hold it.
    desk.routing().execute(db::Sql("UPDATE STUDENT SET SCHOOL = 'E002' WHERE SCHOOL = 'E001'"));
    desk.messages.clear();
    // The selection made before the first refusal still holds; a refused delete must leave it
    // alone.
    desk.click(&desk.search(), "cmdDelete");
    EXPECT_TRUE(desk.messages.sawText("stops still assigned to E001."));

    // Without stops: the question, and No keeps everything.
    desk.routing().execute(db::Sql("UPDATE STOP SET SCHOOL = 'E002' WHERE SCHOOL = 'E001'"));
    desk.messages.clear();
    desk.messages.answer(sys::Answer::No);
    desk.click(&desk.search(), "cmdDelete");
    EXPECT_TRUE(desk.messages.sawText("This school has grade groups assigned"));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E001'"), 2);

    desk.messages.answer(sys::Answer::Yes);
    desk.click(&desk.search(), "cmdDelete");
    EXPECT_TRUE(desk.messages.sawText("School has been deleted"));
    for (const char* table : {"SCHOOL", "SCHOOL_AGETIER", "SCHOOL_AGETIER_RIDEKIND"}) {
        EXPECT_EQ(desk.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHOOL = 'E001'").arg(table)), 0)
            << table;
    }
    // No new search was made, so the delete itself must refresh the list.
    EXPECT_FALSE(listed(desk).contains("E001"));
}

// A student or a stop given to the school by another desk while a message of the delete or of the
// save is open keeps the school and its code: nothing is left naming a code that is gone.
TEST(SchoolSearch, StudentsOrStopsGivenToTheSchoolDuringAQuestionKeepItsCode) {
    struct Case {
        // The start of the name picks the path: "rename" goes through the editor, and the others
        // go through Delete.
        const char* name;
        const char* meanwhile;  // the other desk's write
        const char* saw;
    };
    const Case cases[] = {
        {"delete, a student",
         "UPDATE STUDENT SET SCHOOL = 'M001' WHERE INT_STUID = (SELECT MIN(INT_STUID) FROM STUDENT)",
         "There are 1 students still assigned to M001."},
        {"delete, a stop",
         "UPDATE STOP SET SCHOOL = 'M001' WHERE INT_STOPID = (SELECT MIN(INT_STOPID) FROM STOP)",
         "There are 1 stops still assigned to M001."},
        {"rename, a student",
         "UPDATE STUDENT SET SCHOOL = 'M001' WHERE INT_STUID = (SELECT MIN(INT_STUID) FROM STUDENT)",
         "There are 1 students still assigned to M001."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolDesk desk;
        // M001 is emptied first so that the opening checks pass and the message appears. The other
        // desk then gives it exactly one student or stop, hence "There are 1" in the expected
        // texts.
        desk.routing().execute(db::Sql("UPDATE STUDENT SET SCHOOL = 'E001' WHERE SCHOOL = 'M001'"));
        desk.routing().execute(db::Sql("UPDATE STOP SET SCHOOL = 'E001' WHERE SCHOOL = 'M001'"));
        const bool rename = QString(c.name).startsWith("rename");
        if (rename) {
            desk.editSchool("M001");
            // The unknown campus type entered below raises this message during the save, which
            // gives the other desk its moment to write.
            AnotherDeskAtMessage other(desk, "School Type is Invalid", c.meanwhile);
            desk.type(desk.editor(), "txtSchool", "M002");
            desk.editor()->findChild<ui::MultiColumnCombo*>("cmbCAMPUSKIND")->setText("NOSUCHTYPE");
            desk.click(desk.editor(), "cmdOK");
            // After the refused rename the field shows the stored code again.
            EXPECT_EQ(desk.text(desk.editor(), "txtSchool"), "M001");
        } else {
            desk.findSchools();
            desk.select(&desk.search(), "lstSchool", {"M001"});
            AnotherDeskAtMessage other(desk, "Grade Groups Exist", c.meanwhile);
            desk.messages.answer(sys::Answer::Yes);
            desk.click(&desk.search(), "cmdDelete");
            EXPECT_FALSE(desk.messages.sawText("School has been deleted"));
        }
        EXPECT_TRUE(desk.messages.sawText(c.saw));
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'M001'"), 1);
        // The grade group row must survive as well, so a refused delete has not removed part of
        // the school.
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'M001'"), 1);
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'M002'"), 0);
    }
}

TEST(SchoolSearch, EditOfASchoolThatIsGoneSaysSoAndOpensNothing) {
    test::SchoolDesk desk;
    desk.findSchools();
    desk.select(&desk.search(), "lstSchool", {"H001"});
    // Another desk renames it meanwhile.
    desk.routing().execute(db::Sql("UPDATE SCHOOL SET SCHOOL = 'H002' WHERE SCHOOL = 'H001'"));
    desk.click(&desk.search(), "cmdEdit");
    EXPECT_EQ(desk.search().editor(), nullptr);
    EXPECT_TRUE(desk.messages.sawText("The school H001 is no longer there"));
    // The refused edit also refreshes the list: the new code shows without another search.
    EXPECT_TRUE(listed(desk).contains("H002"));

    desk.messages.clear();
    desk.search().findChild<ui::MultiColumnList*>("lstSchool")->clearSelection();
    desk.click(&desk.search(), "cmdEdit");
    EXPECT_TRUE(desk.messages.sawText("Please select a school from the list to edit."));
}

TEST(SchoolSearch, SavingASchoolThatWasDeletedMeanwhileWritesNothing) {
    test::SchoolDesk desk;
    desk.editSchool("H001");
    // Students and stops move to E001 first, so the deletion leaves none of them naming H001.
    desk.routing().execute(db::Sql("UPDATE STUDENT SET SCHOOL = 'E001' WHERE SCHOOL = 'H001'"));
    desk.routing().execute(db::Sql("UPDATE STOP SET SCHOOL = 'E001' WHERE SCHOOL = 'H001'"));
    desk.routing().execute(db::Sql("DELETE FROM SCHOOL WHERE SCHOOL = 'H001'"));
    desk.type(desk.editor(), "txtSchoolName", "Roosevelt High School");
    // The editor still holds the school, but its row is gone; the save must report that and not
    // insert the row again.
    desk.click(desk.editor(), "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Nothing was saved."));
    EXPECT_FALSE(desk.messages.sawText("School has been saved."));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'H001'"), 0);
}

// Another desk may take a code between the check and the write: the save then writes nothing.
TEST(SchoolStore, ACodeTakenSinceTheCheckIsNotWritten) {
    test::SchoolDesk desk;
    places::SchoolRecord school;
    // Lower case on purpose: "e001" must count as the code E001 already in use.
    school.school = "e001";
    school.name = "Twin";
    school.addr1 = "1 Elm St";
    const QDateTime now(QDate(2025, 9, 2), QTime(8, 0));
    // Calling the store directly skips the check made by the editor, so the refusal has to come
    // from the save itself.
    EXPECT_EQ(places::saveSchool(desk.routing(), {school, QString(), true, std::nullopt, QString()}, now),
              places::SchoolSaveResult::CodeTaken);
    school.school = "E002";
    // Here M001 is to be renamed to E002, a code another school holds; the row of M001 must stay
    // as it is.
    EXPECT_EQ(places::saveSchool(desk.routing(), {school, "M001", false, std::nullopt, QString()}, now),
              places::SchoolSaveResult::CodeTaken);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOLNAME = 'Twin'"), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'M001'"), 1);
}
