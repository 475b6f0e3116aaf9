// The default trips of an address: the three sources, the special-needs replacement and its counts.

#include <gtest/gtest.h>

#include "students/records/student_records.h"
#include "tests/students/records_desk.h"

namespace zv::students {
namespace {

// Each source has trip codes of its own, so the codes a test reads back tell which source supplied
// them: AM1, PM1 and SN1 come from the school with its grade group, AM2, AM3 and SN2 from the
// grade group alone, AMD and SND from the district's RIDEKIND rows.
class DefaultTrips : public ::testing::Test {
protected:
    // Both flags are cleared on the demo district's own RIDEKIND rows first; one left set would
    // turn up beside AMD or SND in the district case.
    void SetUp() override {
        // Sources of the tests' own: school TST with grade group TG, grade group TG2, and the district.
        desk.db().execute(db::Sql("UPDATE RIDEKIND SET \"DEFAULT\" = 0, SPECNEEDS_DEFAULT = 0"));
        // AMD is inactive on purpose: its appearance in a result shows that the district source
        // does not filter on ACTIVE.
        desk.db().execute(
            db::Sql("INSERT INTO RIDEKIND (RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT, ACTIVE) VALUES ('AMD', "
                    "1, 0, 0), "
                    "('SND', 0, 1, 1)"));
        // XX1 has neither flag set, so it must stay out of both lists; a row in the table is not
        // enough to make a default.
        desk.db().execute(
            db::Sql("INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\", "
                    "SPECNEEDS_DEFAULT) VALUES "
                    "('TST', 'TG', 'AM1', 1, 0), ('TST', 'TG', 'PM1', 1, 0), ('TST', 'TG', 'SN1', 0, 1), "
                    "('TST', 'TG', 'XX1', 0, 0)"));
        // TG2 has an ordinary default but no special-needs one, which shows that the source is
        // chosen separately for each kind of default.
        desk.db().execute(
            db::Sql("INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) VALUES "
                    "('TG', 'AM2', 1, 0), ('TG', 'SN2', 0, 1), ('TG2', 'AM3', 1, 0)"));
        stuId = desk.addStudent("ELIGIBLE", "TST");
        addressId = desk.addAddress(stuId, "ELIGIBLE", "1 MAIN ST", 1, 2);
    }
    test::RecordsDesk desk;
    qint64 stuId = 0;
    qint64 addressId = 0;
};

// Both calls run for each case, and their results are compared apart, since the same school and
// group may lead to different sources.
TEST_F(DefaultTrips, TheMostSpecificSourceWithRowsGivesTheTrips) {
    struct Case {
        const char* name;
        QString school;
        QString group;
        QStringList ordinary;
        QStringList special;
    };
    // An expected "@0" is a trip without a stop. Example: OTHER with TG has no school row, so the
    // grade group's rows give AM2 and SN2; OTHER with TG2 finds AM3 there but must go to the
    // district for SND.
    const Case cases[] = {
        {"school and grade group", "TST", "TG", {"AM1@0", "PM1@0"}, {"SN1@0"}},
        {"codes compared trimmed, any case", " tst", "tg ", {"AM1@0", "PM1@0"}, {"SN1@0"}},
        {"grade group only", "OTHER", "TG", {"AM2@0"}, {"SN2@0"}},
        {"group without special-needs rows falls through", "OTHER", "TG2", {"AM3@0"}, {"SND@0"}},
        {"no grade group: the district's, inactive ones too", "TST", "NOT FOUND", {"AMD@0"}, {"SND@0"}},
    };
    for (const Case& c : cases) {
        // Each call gets a new address, because an existing trip would suppress the ordinary
        // defaults and make the special-needs call ask about replacing it.
        const qint64 a = desk.addAddress(stuId, "WORK", "2 MAIN ST");
        EXPECT_TRUE(Add_STUADDRRIDEKIND(desk.ctx, stuId, a, c.school, c.group, nullptr)) << c.name;
        EXPECT_EQ(desk.trips(stuId, a), c.ordinary) << c.name;
        const qint64 b = desk.addAddress(stuId, "WORK", "3 MAIN ST");
        EXPECT_TRUE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, stuId, b, c.school, c.group, nullptr)) << c.name;
        EXPECT_EQ(desk.trips(stuId, b), c.special) << c.name;
    }
    EXPECT_TRUE(desk.messages.shown().empty());

    // No default anywhere: no trips, and still done.
    desk.db().execute(db::Sql("UPDATE RIDEKIND SET \"DEFAULT\" = 0"));
    // NONE matches no school or grade group row, and the district flags were just cleared. The
    // true result therefore means that the caller may go on, not that trips were added.
    EXPECT_TRUE(Add_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "NONE", "NONE", nullptr));
    EXPECT_TRUE(desk.trips(stuId, addressId).isEmpty());
}

TEST_F(DefaultTrips, AnAddressWithATripGetsNoOrdinaryDefaults) {
    desk.addTrip(stuId, addressId, "PM9");
    EXPECT_TRUE(Add_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    // PM9 belongs to none of the sources, so a list holding it alone shows that neither AM1 nor
    // PM1 was added beside it.
    EXPECT_EQ(desk.trips(stuId, addressId), QStringList{"PM9@0"});
    EXPECT_TRUE(desk.messages.shown().empty());
}

TEST_F(DefaultTrips, AStudentThatMayNotRideGetsNoTripsAndAMessage) {
    const qint64 walker = desk.addStudent("WALKZONE", "TST");
    const qint64 a = desk.addAddress(walker, "ELIGIBLE", "4 MAIN ST");
    // A refusal on eligibility returns true like a success; only the message and the empty trip
    // list tell them apart.
    EXPECT_TRUE(Add_STUADDRRIDEKIND(desk.ctx, walker, a, "TST", "TG", nullptr));
    EXPECT_TRUE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, walker, a, "TST", "TG", nullptr));
    EXPECT_TRUE(desk.trips(walker, a).isEmpty());
    // The size is asserted because the next lines index the list; the messages stand in the order
    // of the two calls.
    ASSERT_EQ(desk.messages.shown().size(), 2u);
    EXPECT_EQ(desk.messages.shown()[0].title, "STOPS NOT ASSIGNED");
    EXPECT_EQ(desk.messages.shown()[1].title, "TRANSPORT INELIGIBLE");
}

TEST_F(DefaultTrips, SpecialNeedsReplaceTheTripsWithConsent) {
    // The stops start with different counts, 3 and 5, so a decrement on the wrong stop would show.
    const qint64 s1 = desk.addStop("AM1", 3);
    const qint64 s2 = desk.addStop("PM1", 5);
    desk.addTrip(stuId, addressId, "AM1", s1);
    desk.addTrip(stuId, addressId, "PM1", s2);
    desk.addTrip(stuId, addressId, "MID");
    const QStringList before = desk.trips(stuId, addressId);

    // No to deleting: nothing changes, and the chain must not go on.
    desk.messages.answer(sys::Answer::No);
    // One answer is queued and one message expected: a No to the first question ends the call
    // before any stop is asked about.
    EXPECT_FALSE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    EXPECT_EQ(desk.trips(stuId, addressId), before);
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Ridekinds Exist");

    // Yes, Yes for the first stop, No for the second: the first trip and its passenger go, the rest stay.
    desk.messages.clear();
    // Answers are used in the order of the questions: replace at all, then the stop of AM1, then
    // the stop of PM1.
    desk.messages.answer(sys::Answer::Yes);
    desk.messages.answer(sys::Answer::Yes);
    desk.messages.answer(sys::Answer::No);
    EXPECT_TRUE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    // MID stays although it has no stop to ask about, and SN1 is not added: the No ends the
    // replacement, yet the call returns true. The count for AM1 goes from 3 to 2, the one for PM1
    // stays at 5.
    EXPECT_EQ(desk.trips(stuId, addressId), (QStringList{"MID@0", "PM1@" + QString::number(s2)}));
    EXPECT_EQ(desk.count(s1, "AM1"), 2);
    EXPECT_EQ(desk.count(s2, "PM1"), 5);
    ASSERT_EQ(desk.messages.shown().size(), 3u);
    EXPECT_EQ(desk.messages.shown()[1].title, "Confirm Delete");

    // Yes throughout: every trip goes, each stop loses its passenger, the defaults come.
    desk.messages.clear();
    // PM1 and MID are left from the step above. No answer is queued now, so the expected result
    // relies on unanswered questions counting as Yes.
    EXPECT_TRUE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    EXPECT_EQ(desk.trips(stuId, addressId), QStringList{"SN1@0"});
    EXPECT_EQ(desk.count(s2, "PM1"), 4);
    EXPECT_EQ(desk.messages.shown().size(), 2u);  // the trip without a stop asks nothing
}

TEST_F(DefaultTrips, AnErrorIsReportedAndTheProgramGoesOn) {
    // Without this table the query for the most specific source fails in the database itself, so
    // both calls meet a real error.
    desk.db().execute(db::Sql("ALTER TABLE SCHOOL_AGETIER_RIDEKIND RENAME TO SAR_AWAY"));
    EXPECT_FALSE(Add_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    EXPECT_FALSE(Add_SPECNEEDS_STUADDRRIDEKIND(desk.ctx, stuId, addressId, "TST", "TG", nullptr));
    // The value -1 is that of a program that has not been ended.
    EXPECT_EQ(desk.endedWith, -1);
    EXPECT_EQ(desk.messages.shown().size(), 2u);
    EXPECT_TRUE(desk.trips(stuId, addressId).isEmpty());
    // A depth of 0 shows that neither failed call left a transaction open, which would hold later
    // writes uncommitted.
    EXPECT_EQ(desk.db().transactionDepth(), 0);
}

}  // namespace
}  // namespace zv::students
