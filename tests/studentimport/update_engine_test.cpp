// The merge of a download into the student tables.

#include <QFile>
#include <functional>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "studentimport/update/update_input.h"
#include "tests/studentimport/update_fixture.h"
#include "tests/support/programs.h"

namespace zv::test {
namespace {

using studentimport::AddressRule;
using studentimport::InactiveRule;
using studentimport::TripRebuild;
using studentimport::UpdateOptions;

// Gives the fixture the suite name that TEST_F prints and filters by.
class Update : public UpdateFixture {};

// With this rule a student whom the download lacks becomes inactive, so a wrong or empty download
// would do the most harm. The refusal tests use it for that reason.
UpdateOptions missingInactive() {
    UpdateOptions o;
    o.inactive = InactiveRule::SetMissingInactive;
    return o;
}

// One run over the four kinds of student: S1 moves, S2 differs from the download by case and
// blanks, S3 is missing from it and S4 is new.
TEST_F(Update, MovedNewAndMissingStudents) {
    const qint64 moved = addStudent({.stuid = "S1"});
    const qint64 same = addStudent({.stuid = "S2", .addr1 = "2 Elm St", .downloadAddr1 = "2 ELM ST "});
    const qint64 gone = addStudent({.stuid = "S3"});
    download({{.stuid = "S1", .addr1 = "9 New Rd"},
              {.stuid = "s2", .last = "Bell", .addr1 = " 2 elm st"},
              {.stuid = "S4", .last = "Cole", .grade = "9", .addr1 = "4 Pine St", .city = ""}});

    // The run commits before it returns, and the rows below are read back from the routing
    // database.
    const auto outcome = update(missingInactive());
    EXPECT_TRUE(outcome.statuses.contains("Student Update is complete."));
    EXPECT_TRUE(outcome.notices.empty());

    // Moved: both addresses and the student follow the download, the eligibility address loses its
    // map position, the mark is "C" and the trips are rebuilt without stops on that address.
    EXPECT_EQ(
        rows("SELECT PLACEKIND, ADDR1, XPOS FROM STU_ADDR WHERE INT_STUID = ? ORDER BY ADDRESSID", {moved}),
        (QStringList{"ELIGIBLE|9 New Rd|", "DOWNLOAD|9 New Rd|"}));
    EXPECT_EQ(rows("SELECT ADDR1, PUPILSYNC_STATUS, CHANGEDBY FROM STUDENT WHERE INT_STUID = ?", {moved}),
              QStringList{"9 New Rd|C|Pupilsync"});
    EXPECT_EQ(
        rows("SELECT ADDRESSID, RIDEKIND, INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? ORDER BY 2",
             {moved}),
        (QStringList{"1|AM|", "1|PM|"}));
    // A change of case and blanks only is no move: name updated, position and trip kept.
    EXPECT_EQ(rows("SELECT LASTNAME, PUPILSYNC_STATUS FROM STUDENT WHERE INT_STUID = ?", {same}),
              QStringList{"Bell|"});
    // Position 100 and stop 7 are what the fixture gave the student; both would be gone had the
    // address counted as a move.
    EXPECT_EQ(value("SELECT XPOS FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = 1", {same}).toInt(), 100);
    EXPECT_EQ(value("SELECT INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {same}).toInt(), 7);
    // New: marked "N", eligible, two addresses, its grade group's trips on address 2.
    const qint64 created = value("SELECT INT_STUID FROM STUDENT WHERE STUID = 'S4'").toLongLong();
    EXPECT_EQ(
        rows("SELECT PUPILSYNC_STATUS, ELIGIBILITY, CITY, CREATEDBY, ACTIVE FROM STUDENT WHERE INT_STUID = ?",
             {created}),
        QStringList{"N|ELIGIBLE||Pupilsync|1"});
    EXPECT_EQ(
        rows("SELECT ADDRESSID, PLACEKIND, CITY FROM STU_ADDR WHERE INT_STUID = ? ORDER BY 1", {created}),
        (QStringList{"1|DOWNLOAD|", "2|ELIGIBLE|"}));
    EXPECT_EQ(rows("SELECT ADDRESSID, RIDEKIND FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {created}),
              QStringList{"2|HAM"});
    // Missing: inactive since now, trips kept.
    EXPECT_EQ(rows("SELECT ACTIVE, STATUSCHGDT FROM STUDENT WHERE INT_STUID = ?", {gone}),
              QStringList{"0|2026-09-01 06:30:00"});
    // The backup holds the students as they were.
    EXPECT_EQ(value("SELECT ADDR1 FROM TEMP_OLDStu WHERE INT_STUID = ?", {moved}).toString(), "1 Oak St");
    // Three and not four: the backup is taken before S4 is inserted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TEMP_OLDStu"), 3);
}

// Every step says what it does as it starts and what it did, the input steps included, also where
// the step found nothing to do.
TEST_F(Update, StatusTextsFollowTheStepsInOrder) {
    // T1 moves and T2 is missing, which accounts for the counts: two marks cleared, one student
    // and one address of each kind updated, one stop removed and one student deleted for T2, and
    // two trips added for T1.
    addStudent({.stuid = "T1"});
    addStudent({.stuid = "T2"});
    download({{.stuid = "T1", .addr1 = "9 New Rd"}});
    UpdateOptions o = missingInactive();
    o.removeStops = true;
    o.deleteInactive = true;
    o.trips = TripRebuild::Both;
    const auto outcome = update(o);
    // The list is compared whole and letter for letter, so a changed wording, an extra text or
    // another order of steps fails here. Removing stops comes after setting students inactive and
    // before deleting them; trips come last, when the students who remain are settled.
    EXPECT_EQ(
        outcome.statuses,
        (QStringList{"Opening Zivavid database...",
                     "Linking Student Update File...",
                     "Linking School Cross Reference Table...",
                     "Updating the Conversion table...",
                     "Creating a backup table of existing student information...",
                     "Preparing students for update...",
                     "Student update status for all students was set to Blank,''.  2 rows were updated.",
                     "Updating student information...",
                     "Student information has been updated, 1 rows were updated..",
                     "Updating student addresses...",
                     "Student eligibility addresses have been updated, 1 rows were updated.",
                     "Student download addresses have been updated, 1 rows were updated.",
                     "Inserting new students...",
                     "New students have been added to your routing datbase.",
                     "Setting missing students to inactive...",
                     "Students not in download have been set to inactive.",
                     "Removing stops from inactive students...",
                     "Stops have been removed from inactive students.1 rows were updated.",
                     "Removing inactive students and related records...",
                     "1 inactive students and their related records were deleted from your routing "
                     "database.",
                     "Update student trips when pertinent information changed...",
                     "Trips were added for transit students.  There were 2 records were added.",
                     "ALL Trips were added for transit students.",
                     "Update special needs students' trips when pertinent information changed...",
                     "Trips were added for special needs students students, 0 records were added.",
                     "Student Update is complete."}));
}

TEST_F(Update, ANumberMatchesTrimmedAndCaseBlindAndABlankOneMatchesNobody) {
    // A student without a number and a download row without one must not find each other, or the
    // row would rename this student.
    const qint64 blank = addStudent({.stuid = "", .last = "Nobody"});
    const qint64 padded = addStudent({.stuid = "K7"});
    download({{.stuid = "  k7  ", .last = "Kay"}, {.stuid = "   ", .last = "Blank"}});
    // This row lacks both number and address, and the notice is "No Address": the address is
    // looked at first. One such row in two does not make the download refused.
    input->execute(db::Sql("UPDATE PUPILSYNC SET ADDR1 = '' WHERE LASTNAME = 'Blank'"));
    const auto outcome = update();
    EXPECT_EQ(value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = ?", {padded}).toString(), "Kay");
    EXPECT_EQ(value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = ?", {blank}).toString(), "Nobody");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT"), 2);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].title, "No Address");
}

TEST_F(Update, ANewNumberSentTwiceMakesOneStudentFromTheFirstRowWithAnAddress) {
    // Numbers match without regard to case, so N1 and n1 are one student. The first N1 row has no
    // address and is passed over, the second makes the student, and the third is ignored.
    UpdateOptions o;
    o.updateAddress = false;  // most rows lack an address: with the box ticked the download is refused
    download({{.stuid = "N1", .last = "First", .addr1 = ""},
              {.stuid = "N2", .addr1 = ""},
              {.stuid = "N1", .last = "Second", .addr1 = "5 Ash St"},
              {.stuid = "n1", .last = "Third", .addr1 = "6 Ash St"},
              {.stuid = "", .last = "NoId", .addr1 = "7 Ash St"}});
    const auto outcome = update(o);
    EXPECT_EQ(rows("SELECT STUID, LASTNAME FROM STUDENT"), QStringList{"N1|Second"});
    // The boxes come after the commit, in the order of their rows.
    ASSERT_EQ(outcome.notices.size(), 2u);
    EXPECT_EQ(outcome.notices[0].text, "NEW STUDENT, N2 NOT IMPORTED.  NO ADDRESS.");
    // The two blanks after the comma stand around the empty number.
    EXPECT_EQ(outcome.notices[1].text, "NEW STUDENT,  NOT IMPORTED.  NO STUDENT ID.");
}

// What a student cannot lack (the name, the first address line, the school and the grade) stays
// where the download leaves it empty, and the students who kept one are counted at the end.
TEST_F(Update, AnEmptyDownloadValueNeverBlanksANameAddressSchoolOrGrade) {
    // The row that each case spoils by blanking values; its values differ from those addStudent
    // gives, so the result shows which side each field came from.
    const DownloadRow full = {
        .last = "Cole", .school = "OAK", .grade = "9", .addr1 = "3 Bay Rd", .first = "Bo"};
    auto with = [&](auto change) {
        DownloadRow r = full;
        change(r);
        return r;
    };
    // K1 and K2 show that the name is taken as a unit: with a first name alone, the first name
    // follows the download and the middle name is emptied, but with neither name all three stay.
    // Blanks count as empty, as K3 and K5 show. The four full rows keep the share of rows with an
    // empty field low, since a download mostly without one is refused.
    const struct {
        const char* stuid;
        DownloadRow row;
        const char* after;  // last, first, middle, school, grade and address of the student
    } cases[] = {
        {"K1", with([](DownloadRow& r) { r.last = ""; }), "Ames|Bo||OAK|9|3 Bay Rd"},
        // A row without a name keeps the middle name too.
        {"K2", with([](DownloadRow& r) { r.last = r.first = ""; }), "Ames|Al|M|OAK|9|3 Bay Rd"},
        {"K3", with([](DownloadRow& r) { r.school = " "; }), "Cole|Bo||ELM|9|3 Bay Rd"},
        {"K4", with([](DownloadRow& r) { r.grade = ""; }), "Cole|Bo||OAK|1|3 Bay Rd"},
        {"K5", with([](DownloadRow& r) { r.addr1 = "  "; }), "Cole|Bo||OAK|9|1 Oak St"},
        {"K6", full, "Cole|Bo||OAK|9|3 Bay Rd"},
        {"K7", full, "Cole|Bo||OAK|9|3 Bay Rd"},
        {"K8", full, "Cole|Bo||OAK|9|3 Bay Rd"},
        {"K9", full, "Cole|Bo||OAK|9|3 Bay Rd"},
    };
    std::vector<DownloadRow> downloaded;
    for (const auto& c : cases) {
        const qint64 id = addStudent({.stuid = c.stuid});
        // Gives the student a middle name to lose; without it K1 and K2 would look the same in
        // that column.
        routing->execute(db::Sql("UPDATE STUDENT SET MIDDLENAME = 'M' WHERE INT_STUID = ?", {id}));
        downloaded.push_back(c.row);
        downloaded.back().stuid = c.stuid;
    }
    download(downloaded);
    UpdateOptions o;
    // Even the rule that always takes the download's address must not take an empty one.
    o.addressRule = AddressRule::Always;
    const auto outcome = update(o);
    for (const auto& c : cases) {
        EXPECT_EQ(
            rows("SELECT LASTNAME, FIRSTNAME, MIDDLENAME, SCHOOL, GRADE, ADDR1 FROM STUDENT WHERE STUID = ?",
                 {QString::fromLatin1(c.stuid)}),
            QStringList{c.after})
            << c.stuid;
    }
    // Both addresses of the student whose download had none stay as they were.
    EXPECT_EQ(rows("SELECT a.ADDR1 FROM STU_ADDR a JOIN STUDENT s USING (INT_STUID) WHERE s.STUID = 'K5' "
                   "ORDER BY a.ADDRESSID"),
              (QStringList{"1 Oak St", "1 Oak St"}));
    // Students are counted, not fields: K1 to K5 are five, and K2, who kept both names, counts
    // once.
    EXPECT_EQ(outcome.keptFromEmpty, 5);
    EXPECT_TRUE(outcome.statuses.contains(
        "5 students kept their name, address, school or grade, which the download left empty."));
}

// Lines that hold only the student id (a wrong delimiter or wrong converter settings): taken with
// the window's boxes, they would blank every matched student. Refused with the counts before
// anything changes; with those boxes cleared, the rest of the run goes on and loses nothing.
TEST_F(Update, ADownloadMostlyWithoutTheTickedFieldsIsRefusedUntilTheirBoxesAreCleared) {
    for (const char* stuid : {"I1", "I2", "I3"}) {
        addStudent({.stuid = stuid});
    }
    // I3 has a complete row and the three inserted next have a number alone, so each of the fields
    // is lacking in 3 of 4 students.
    download({{.stuid = "I3"}});
    input->execute(db::Sql("INSERT INTO PUPILSYNC (STUID) VALUES ('I1'), ('I2'), ('I4')"));
    // The whole table is compared, so a change in any column shows, the marks included.
    const QString students = "SELECT * FROM STUDENT ORDER BY INT_STUID";
    const QStringList before = rows(students);
    try {
        update(missingInactive());
        ADD_FAILURE() << "an id-only download was merged";
    } catch (const studentimport::DownloadRefused& e) {
        EXPECT_EQ(
            e.description(),
            "The student download was not merged, and nothing was changed: most of its 4 students lack "
            "fields the update is to take from it.  Of them, 3 have no name, 3 no grade, 3 no school, 3 "
            "no address, 3 no phone, 3 no parent name, 3 no emergency contact and 3 no emergency "
            "phone.\n\nThe converter's settings may not fit the district's file: check them, convert "
            "and import the file again, and update.  To update the other fields from this download, "
            "clear \"Student Name\", \"Grade*\", \"School*\", \"Address*\", \"Phone\", \"Parent "
            "Name\", \"Emergency Contact\" and \"Emergency Phone\".");
    }
    EXPECT_EQ(rows(students), before);
    // The backup table is made by the merge itself, so its absence shows that the refusal came
    // before that step.
    EXPECT_FALSE(routing->hasTable("TEMP_OLDStu"));

    // Clears the eight boxes that the message names: seven field switches and the address. New
    // students are switched off as well, because I4 has no address to be made with.
    UpdateOptions cleared = missingInactive();
    studentimport::FieldSwitches& f = cleared.fields;
    f.name = f.grade = f.school = f.phone = f.parent = f.emergContact = f.emergPhone = false;
    cleared.updateAddress = false;
    cleared.addNewStudents = false;
    update(cleared);
    // All three stay active although missing students are set inactive: a row with just a number
    // still counts as being in the download.
    EXPECT_EQ(rows("SELECT STUID, LASTNAME, FIRSTNAME, SCHOOL, GRADE, ADDR1, ACTIVE FROM STUDENT ORDER BY 1"),
              (QStringList{"I1|Ames|Al|ELM|1|1 Oak St|1", "I2|Ames|Al|ELM|1|1 Oak St|1",
                           "I3|Ames|Al|ELM|1|1 Oak St|1"}));
}

// A download that another program wrote may hold what no line of the standard file can: its first
// such row is named, and nothing changes.
TEST_F(Update, ADownloadHoldingWhatTheStandardFileCannotIsRefusedNamingTheRow) {
    const qint64 id = addStudent({.stuid = "W1"});
    // The SQL text in `set` is an expression that SQLite evaluates, which is how a zero byte, a
    // tab or a blob gets into the column. x'454C4D' is "ELM" as a blob: the right letters in the
    // wrong type are refused too.
    const struct {
        const char* what;
        const char* set;  // an UPDATE of the second download row
        const char* named;
    } cases[] = {
        {"a name of a megabyte", "LASTNAME = printf('%.1000000c', 'a')",
         "its LASTNAME is 1000000 characters long, and the field holds at most 40"},
        {"a zero byte", "FIRSTNAME = 'A' || char(0) || 'B'", "its FIRSTNAME holds a control character"},
        {"a tab", "PARENT = 'Pat' || char(9) || 'Kay'", "its PARENT holds a control character"},
        {"binary data", "SCHOOL = x'454C4D'", "its SCHOOL is not a text"},
        {"a number where the file has no types", "GRADE = 9", "its GRADE is not a text"},
    };
    for (const auto& c : cases) {
        // The case is recognized by the words "no types" in its description, so they must stay
        // there. A column declared as text would store 9 as '9'; a column without a type keeps the
        // number. The table stays untyped afterwards, so this case belongs last.
        if (std::string_view(c.what).find("no types") != std::string_view::npos) {
            input->executeScript(
                "DROP TABLE PUPILSYNC; CREATE TABLE PUPILSYNC (STUID, LASTNAME, FIRSTNAME, MIDDLENAME, "
                "ADDR1, "
                "ADDR2, CITY, STATE, ZIP, PHONE, EMAIL, SCHOOL, GRADE, SPECIAL_NEEDS, HOME_STOP, "
                "LEAVE_UNATTENDED, GENDER, BIRTHDATE, PARENT, EMERGCONTACT, EMERGPHONE, ETHNICITY, USER1, "
                "USER2, USER3, USER4, USER5, USERDT1, USERDT2);");
        }
        download({{.stuid = "W1", .last = "Bell"}, {.stuid = "W2"}});
        // The assignment is put into the statement as text, since a bound value would be stored as
        // it stands and not evaluated.
        input->execute(db::Sql(QStringLiteral("UPDATE PUPILSYNC SET %1 WHERE STUID = 'W2'").arg(c.set)));
        try {
            update(missingInactive());
            ADD_FAILURE() << c.what << " was merged";
        } catch (const Error& e) {
            // Row 1 is good and row 2 is not, so the message must count rows from 1 and give the
            // number of the bad row's student. The output is cut to 300 characters in case the
            // message holds the long value.
            EXPECT_TRUE(e.description().contains("its row 2 (student \"W2\")") &&
                        e.description().contains(c.named))
                << c.what << ": " << e.description().left(300).toStdString();
        }
        // W1's own row was fine and would have made the name "Bell"; one bad row stops the whole
        // merge.
        EXPECT_EQ(value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), "Ames")
            << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT"), 1) << c.what;
    }
}

TEST_F(Update, ALargeDownloadOfNewStudentsIsMadeWhole) {
    // A big city's download: the new students are made one after another while the download is read
    // (the benchmark of every student new shows the memory that takes).
    constexpr int Students = 100000;
    // One statement makes all the rows, S1 to S100000. Name, school, grade, address, phone and
    // contacts are filled, as a download mostly without them would be refused.
    input->execute(db::Sql(
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                       "INSERT INTO PUPILSYNC (STUID, LASTNAME, FIRSTNAME, SCHOOL, GRADE, ADDR1, "
                       "CITY, STATE, ZIP, PHONE, PARENT, EMERGCONTACT, EMERGPHONE) SELECT 'S' || i, "
                       "'Lastname' || i, 'Firstname', 'ELM', '1', i || ' Oak Street', 'Elmton', 'OH', "
                       "'45000', '555-123-4567', 'Parent Name', 'Parent Name', '555-123-4567' FROM c")
            .arg(Students)));
    // Closes the test's own connection to the update database before the merge reads it.
    input.reset();
    EXPECT_EQ(update().created, Students);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT"), Students);
    // A student from the middle, whose number and name come from the same i, shows that values of
    // different rows were not mixed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT WHERE STUID = 'S77777' AND LASTNAME = 'Lastname77777'"), 1);
}

TEST_F(Update, StudentsWhoShareANumberAreComparedWithTheirOwnBackup) {
    // With the school box cleared both students keep their schools, so neither has changed.
    UpdateOptions o;
    o.fields.school = false;
    const qint64 a = addStudent({.stuid = "D1", .school = "ELM"});
    const qint64 b = addStudent({.stuid = "D1", .school = "OAK"});
    download({{.stuid = "D1", .school = "ELM"}});
    update(o);
    EXPECT_EQ(rows("SELECT PUPILSYNC_STATUS FROM STUDENT WHERE INT_STUID IN (?, ?)", {a, b}),
              (QStringList{"", ""}));
    // Looking up the backup by number instead of by INT_STUID could compare the OAK student with
    // the ELM one, see a changed school, mark the student and rebuild the trips. Both stops,
    // number 7, must still be there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STOPID = 7"), 2);
}

// The student lives at 1 Oak St in each case, and what varies is the last downloaded address.
// Where both are equal, nobody has changed the address by hand and it follows the download; 8 Old
// Rd differs, so the office's 1 Oak St stays. Without a downloaded address there is nothing to
// compare: the address moves under Always, and then without the mark "C".
TEST_F(Update, AddressRules) {
    const struct {
        const char* what;
        AddressRule rule;
        QString downloadAddr1;  // the student's DOWNLOAD address before the run; empty: none
        bool moves;
        bool marked;
    } cases[] = {
        {"unchanged eligibility address follows", AddressRule::IfUnchanged, "1 Oak St", true, true},
        {"an address the office changed stays", AddressRule::IfUnchanged, "8 Old Rd", false, false},
        {"no download address stays", AddressRule::IfUnchanged, "", false, false},
        {"always, without a download address", AddressRule::Always, "", true, false},
    };
    for (const auto& c : cases) {
        // Each case starts from empty student tables, so that rows of the case before cannot be
        // matched.
        routing->executeScript("DELETE FROM STUDENT; DELETE FROM STU_ADDR; DELETE FROM STU_ADDR_RIDEKIND;");
        const qint64 id = addStudent({.stuid = "A1", .downloadAddr1 = c.downloadAddr1});
        download({{.stuid = "A1", .addr1 = "3 Bay Rd"}});
        UpdateOptions o;
        o.addressRule = c.rule;
        update(o);
        // COALESCE tells a removed map position from a kept one: a move must clear it, as it
        // belongs to the old address.
        EXPECT_EQ(
            rows(
                "SELECT ADDR1, COALESCE(XPOS, 'cleared') FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = 1",
                {id}),
            QStringList{c.moves ? "3 Bay Rd|cleared" : "1 Oak St|100"})
            << c.what;
        EXPECT_EQ(value("SELECT PUPILSYNC_STATUS FROM STUDENT WHERE INT_STUID = ?", {id}).toString() == "C",
                  c.marked)
            << c.what;
    }
}

TEST_F(Update, TripsOfAStudentWhosePairIsNotInTheDownloadAreRebuiltFromItsOwn) {
    // Trips are looked up by school and age tier. DEFAULT is an SQL keyword, so the column name
    // needs its quotes.
    routing->executeScript(
        "INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\") VALUES "
        "('OAK', 'ELEM', 'OAKAM', 1), ('ELM', 'ELEM', 'ELMAM', 1), ('PINE', 'ELEM', 'PINEAM', 0);");
    UpdateOptions o;
    // The students keep their own schools, OAK and PINE, while the download says ELM for both. The
    // changed addresses are what causes the rebuild.
    o.fields.school = false;
    const qint64 oak = addStudent({.stuid = "P1", .school = "OAK"});
    const qint64 pine = addStudent({.stuid = "P2", .school = "PINE"});
    download({{.stuid = "P1", .school = "ELM", .addr1 = "5 Fir St"},
              {.stuid = "P2", .school = "ELM", .addr1 = "6 Fir St"}});
    update(o);
    // Taking the pair from the download instead of from the student would give ELMAM here.
    EXPECT_EQ(rows("SELECT RIDEKIND FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {oak}),
              QStringList{"OAKAM"});
    // School rows without a default give no trips, and no fall-back to the grade group's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {pine}), 0);
}

// The two mappings form a chain, a to ELM and ELM to OAK. "A" must stop at ELM; applying the
// mappings one after another would carry it on to OAK. The code is matched without regard to case.
TEST_F(Update, SchoolCodesAreMappedInOnePass) {
    input->executeScript("INSERT INTO XREF_SCHOOL VALUES ('a', 'ELM'), ('ELM', 'OAK');");
    const qint64 id = addStudent({.stuid = "X1", .school = "PINE"});
    download({{.stuid = "X1", .school = "A"}, {.stuid = "X2", .school = "ELM"}});
    update();
    EXPECT_EQ(value("SELECT SCHOOL FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), "ELM");
    EXPECT_EQ(value("SELECT SCHOOL FROM STUDENT WHERE STUID = 'X2'").toString(), "OAK");
}

// V1 is kept by the special needs option and V2 by the student's own flag, though the download
// brings new values for both. V3 has neither and is missing, so the student turns inactive and
// loses the stop.
TEST_F(Update, ProtectionAndOpenToUpdateKeepStudentsAsTheyAre) {
    UpdateOptions o = missingInactive();
    o.protectSpecialNeeds = true;
    o.removeStops = true;
    const qint64 special = addStudent({.stuid = "V1", .specialNeeds = true});
    const qint64 closed = addStudent({.stuid = "V2", .updateStu = false});
    const qint64 gone = addStudent({.stuid = "V3"});
    download({{.stuid = "V1", .last = "New", .addr1 = "9 Far Rd"}, {.stuid = "V2", .last = "New"}});
    update(o);
    EXPECT_EQ(rows("SELECT LASTNAME, ADDR1, ACTIVE FROM STUDENT WHERE INT_STUID IN (?, ?) ORDER BY INT_STUID",
                   {special, closed}),
              (QStringList{"Ames|1 Oak St|1", "Ames|1 Oak St|1"}));
    // The join still finds a row: removing stops empties INT_STOPID and keeps the trip itself.
    EXPECT_EQ(rows("SELECT ACTIVE, COALESCE(INT_STOPID, 'none') FROM STUDENT JOIN STU_ADDR_RIDEKIND USING "
                   "(INT_STUID) "
                   "WHERE INT_STUID = ?",
                   {gone}),
              QStringList{"0|none"});
}

TEST_F(Update, AFailureLeavesEveryTableAsItWas) {
    addStudent({.stuid = "F1"});
    download({{.stuid = "F1", .addr1 = "2 Moved Rd"}});
    // The second run thus has older contents to restore in the backup and conversion tables,
    // beyond merely removing new ones.
    update();  // a first run leaves its backup and marks
    download({{.stuid = "F1", .addr1 = "3 Again Rd"}, {.stuid = "F2", .addr1 = "4 New Rd"}});
    // Fails the merge late: trips are written after students, addresses and backup, so all of
    // these have changed by then and must be rolled back together.
    routing->executeScript(
        "CREATE TRIGGER broken BEFORE INSERT ON STU_ADDR_RIDEKIND "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
    // In SQLite || gives NULL as soon as one part is NULL, and group_concat over no rows is NULL.
    // Each table must therefore hold a value here, or the comparison would say nothing; the
    // fixture and the first run see to that.
    const QString tables =
        "SELECT (SELECT group_concat(STUID || ADDR1 || PUPILSYNC_STATUS) FROM STUDENT) || "
        "(SELECT group_concat(ADDR1) FROM TEMP_OLDStu) || (SELECT group_concat(ADDR1) FROM Conv_UpdStus) "
        "|| (SELECT COUNT(*) FROM STU_ADDR_RIDEKIND) || (SELECT group_concat(ADDR1) FROM STU_ADDR)";
    const QString before = value(tables).toString();
    EXPECT_THROW(update(missingInactive()), Error);
    EXPECT_EQ(value(tables).toString(), before);
    // The link to the download must not outlive a failed run either.
    EXPECT_FALSE(routing->hasTable("LinkedPUPILSYNC"));
}

// Taken at its word, a download without rows would set every student inactive.
TEST_F(Update, AnEmptyDownloadIsRefusedBeforeAnythingChanges) {
    const qint64 id = addStudent({.stuid = "E1"});
    download({});
    EXPECT_THROW(update(missingInactive()), Error);
    EXPECT_EQ(value("SELECT ACTIVE FROM STUDENT WHERE INT_STUID = ?", {id}).toInt(), 1);
    EXPECT_FALSE(routing->hasTable("TEMP_OLDStu"));
}

// The converter stores dates as year-month-day; any other text in a date column never reaches a student.
TEST_F(Update, ADateColumnHoldingNoDateIsNamedAndNothingChanges) {
    const qint64 id = addStudent({.stuid = "D1"});
    UpdateOptions o = missingInactive();
    o.fields.birthdate = o.fields.userDate1 = o.fields.userDate2 = true;
    // A column name cannot be a bound parameter, so it goes into the text; the date is bound. The
    // bad date is in the second row, so a check made row by row during the merge would already
    // have renamed D1.
    auto downloadWith = [&](const char* column, const char* date) {
        download({{.stuid = "D1", .last = "Bell"}, {.stuid = "D2", .last = "New"}});
        input->execute(db::Sql(QStringLiteral("UPDATE PUPILSYNC SET %1 = ? WHERE STUID = 'D2'").arg(column),
                               {QString::fromLatin1(date)}));
    };
    // One text that is no date, one of the right form with month 13 and day 45, one in the slashed
    // form, and a good date with text behind it. A check of the form alone, or of the first ten
    // characters, would let some of them through.
    const struct {
        const char* column;
        const char* date;
    } cases[] = {{"BIRTHDATE", "banana"},
                 {"BIRTHDATE", "2010-13-45"},
                 {"USERDT1", "3/15/1998"},
                 {"USERDT2", "2010-03-05 junk"}};
    for (const auto& c : cases) {
        downloadWith(c.column, c.date);
        try {
            update(o);
            ADD_FAILURE() << c.date << " was merged";
        } catch (const Error& e) {
            const QString text = e.description();
            // The message must name the column, the text and the student, so that the row can be
            // found.
            EXPECT_TRUE(text.contains(c.column) && text.contains(c.date) && text.contains("D2"))
                << text.toStdString();
        }
        EXPECT_EQ(value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), "Ames")
            << c.date;
        EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT"), 1) << c.date;
    }
    // The same row with a real date is merged, which shows that the refusals came from the dates
    // and not from the rest of the row.
    downloadWith("BIRTHDATE", "2010-03-05");
    o.fields.userDate1 = o.fields.userDate2 = false;  // which no row brings
    update(o);
    EXPECT_EQ(value("SELECT BIRTHDATE FROM STUDENT WHERE STUID = 'D2'").toString(), "2010-03-05");
}

TEST_F(Update, AForeignUpdateDatabaseIsNamed) {
    addStudent({.stuid = "G1"});
    // The connection is closed first, because the file under it is about to be replaced.
    input.reset();
    // The content has no SQLite header, so the file exists but cannot be read as a database.
    sys::writeFileAtomically(pupilsync, QByteArray(4096, 'x'));
    try {
        update(missingInactive());
        ADD_FAILURE() << "a foreign file was merged";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(pupilsync)) << e.description().toStdString();
    }
    // Reading nothing from the file must not be taken for an empty download, which would make G1
    // inactive.
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT WHERE ACTIVE = 1"), 1);
}

TEST_F(Update, AnImportKilledInMidWriteLeavesTheLastDownloadToMergeAndToReport) {
    // The converter killed while it replaced the download: the update and the proposed reports read
    // the download as it was before, not a refusal of the file.
    using Merge = std::function<void()>;
    // Both ways into the download are run against the same broken state, since each has to open
    // the file and recover it. They fill Conv_UpdStus, which is what the loop compares.
    const std::pair<const char*, Merge> readers[] = {
        {"update", [&] { update(missingInactive()); }},
        {"proposed reports",
         [&] { studentimport::prepareProposedDownload(*routing, pupilsync, studentimport::StatusSink()); }},
    };
    for (const auto& [name, merge] : readers) {
        SCOPED_TRACE(name);
        download({{.stuid = "K1"}, {.stuid = "K2"}});
        input.reset();
        // The killed writer had deleted K1 and K2 and was inserting 200 rows of 3000 characters,
        // X1 to X200. Seeing any X row, or no rows, would mean that half a transaction was read.
        test::killWriterInMidTransaction(
            pupilsync,
            "DELETE FROM PUPILSYNC; INSERT INTO PUPILSYNC (STUID, ADDR1) SELECT 'X' || value, "
            "printf('%.3000c', 'a') FROM generate_series(1, 200)");
        // The journal left behind holds what SQLite needs to roll the file back at the next
        // opening. Without it the kill came too early or too late, and the test would prove
        // nothing.
        ASSERT_TRUE(QFile::exists(pupilsync + "-journal"));
        ASSERT_NO_THROW(merge());
        EXPECT_EQ(rows("SELECT STUID FROM Conv_UpdStus ORDER BY STUID"), QStringList({"K1", "K2"}));
        // Opened again for the next round, whose download() writes through this connection.
        input = db::Connection::open(pupilsync);
    }
}

TEST_F(Update, AMissingUpdateDatabaseIsNeitherMadeNorRead) {
    QFile::remove(pupilsync);
    // Looks in the program folder and reports a missing file as no value; it does not throw as the
    // update does.
    EXPECT_FALSE(studentimport::findUpdateDatabase(inst.folder(install::Folder::Program)).has_value());
    EXPECT_THROW(update(), Error);
    // SQLite creates a missing file when it opens one for writing, unless told otherwise. An empty
    // database left here would be found by the next run as if it were a download.
    EXPECT_FALSE(QFile::exists(pupilsync));
    EXPECT_FALSE(routing->hasTable("Conv_UpdStus"));
}

TEST_F(Update, DeletingInactiveStudentsTakesTheirRowsAndKeepsContacts) {
    const qint64 inactive = addStudent({.stuid = "I1"});
    const qint64 special = addStudent({.stuid = "I2", .specialNeeds = true});
    const qint64 closed = addStudent({.stuid = "I3", .updateStu = false});
    const qint64 active = addStudent({.stuid = "I4"});
    // Three of the four students are now inactive, and they differ in what may keep them: nothing
    // for I1, special needs for I2 and the closed flag for I3.
    routing->execute(db::Sql("UPDATE STUDENT SET ACTIVE = 0 WHERE INT_STUID <> ?", {active}));
    routing->executeScript("INSERT INTO CONTACTS (LASTNAME) VALUES ('Parent');");
    // Links the student to the contact inserted just above, which has the id 1 as the first in its
    // table.
    routing->execute(db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID) VALUES (?, 1)", {inactive}));
    // The argument protects special needs students. The result counts deleted students, not the
    // address, trip and contact link rows that go with them.
    EXPECT_EQ(studentimport::deleteInactiveStudents(*routing, true), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?", {inactive}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STU_CONTACTS"), 0);
    // The link is deleted with the student, but the contact's own row stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS"), 1);
    // Without the protection I2 goes as well. I3 outlasts both calls, because a student closed to
    // updates is not deleted whatever the argument.
    EXPECT_EQ(studentimport::deleteInactiveStudents(*routing, false), 1);  // the special-needs student
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT WHERE INT_STUID IN (?, ?)", {closed, active}), 2);
    (void)special;
}

}  // namespace
}  // namespace zv::test
