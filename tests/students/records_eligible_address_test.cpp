// The ELIGIBLE address that the student window writes, and the map's part in it.

#include <gtest/gtest.h>

#include "students/records/student_records.h"
#include "tests/students/records_desk.h"

namespace zv::students {
namespace {

class EligibleAddress : public ::testing::Test {
protected:
    // There is no WHERE, so every DISTRICT row gets the mode and it does not matter which one the
    // code reads.
    void setMode(const QString& mode) {
        desk.db().execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = ?", {mode}));
    }
    // Joins the checked columns into one string so that a test compares a whole address at once.
    // Null becomes "-", which keeps it apart from an empty text, and an absent row gives
    // "missing".
    QString row(qint64 stuId, qint64 addressId) {
        const auto r = desk.db().firstRow(
            db::Sql("SELECT * FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", {stuId, addressId}));
        if (!r) {
            return QStringLiteral("missing");
        }
        QStringList cells;
        for (const char* c :
             {"PLACEKIND", "ADDR1", "ADDR2", "CITY", "STATE", "ZIP", "COUNTRY", "XPOS", "YPOS"}) {
            cells << (r->isNull(c) ? QStringLiteral("-") : r->text(c));
        }
        return cells.join(u'|');
    }
    // Counts only the geocoding scripts, so other requests to the map do not disturb the number.
    int geocodingRequests() const {
        int n = 0;
        for (const auto& r : desk.requests) {
            n += r.script.startsWith(u"Geo.BatchGeoCode") ? 1 : 0;
        }
        return n;
    }

    test::RecordsDesk desk;
    // The blanks around the values are deliberate: the expected rows hold them trimmed. The last
    // member is the picked position, absent unless a test sets it.
    StudentAddressFields typed{" 12 Oak St ", " Apt 3", "Springfield ", "IL", " 62701", "USA", std::nullopt};
};

TEST_F(EligibleAddress, AddTakesTheNextNumberAndFollowsTheDistrictSetting) {
    const qint64 id = desk.addStudent();
    // The numbers 1 and 5 leave a gap, so the 6 expected below shows that the highest number
    // counts and gaps are not filled.
    desk.addAddress(id, "WORK", "1 ELM ST", std::nullopt, std::nullopt, 1);
    desk.addAddress(id, "WORK", "5 ELM ST", std::nullopt, std::nullopt, 5);
    desk.startMap();

    setMode("N");  // never: no question, no request
    AddressStep step = Add_STUADDR(desk.ctx, id, "ELIGIBLE", typed, nullptr);
    EXPECT_EQ(step.addressId, 6);
    EXPECT_FALSE(step.addressGeocoded);
    EXPECT_EQ(row(id, 6), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|-|-");
    EXPECT_TRUE(desk.messages.shown().empty());

    setMode("P");  // asks first; No sends nothing
    // Declining the question stops only the geocoding; the address is still stored, as number 7.
    desk.messages.answer(sys::Answer::No);
    step = Add_STUADDR(desk.ctx, id, "WORK", typed, nullptr);
    EXPECT_EQ(step.addressId, 7);
    EXPECT_FALSE(step.addressGeocoded);
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Geocode Address");
    EXPECT_EQ(geocodingRequests(), 0);

    // Blank: sent without a question, and located.
    setMode("");
    desk.messages.clear();
    // The map's reply starts with the student's key, followed by x, y and the address found.
    desk.answerGeocoding({QString::number(id) + ",100.5,200.25,12 OAK ST"});
    step = Add_STUADDR(desk.ctx, id, "WORK", typed, nullptr);
    EXPECT_EQ(step.addressId, 8);
    EXPECT_TRUE(step.addressGeocoded);
    EXPECT_EQ(row(id, 8), "WORK|12 Oak St|Apt 3|Springfield|IL|62701|USA|100.5|200.25");
    EXPECT_EQ(row(id, 6), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|-|-");  // only the new row
    EXPECT_TRUE(desk.messages.shown().empty());
    // The count runs over the whole test, so this single request also confirms that modes N and P
    // sent none.
    EXPECT_EQ(geocodingRequests(), 1);
}

TEST_F(EligibleAddress, AMapPickIsStoredAndNeedsNoRequest) {
    const qint64 id = desk.addStudent();
    setMode("P");
    desk.startMap();
    // Mode P would normally ask. With a picked position there is neither a question nor a request,
    // and the pick's own coordinates are stored.
    typed.pickedPosition = QPointF(7.5, 8.5);
    const AddressStep step = Add_STUADDR(desk.ctx, id, "ELIGIBLE", typed, nullptr);
    EXPECT_EQ(step.addressId, 1);
    EXPECT_TRUE(step.addressGeocoded);
    EXPECT_EQ(row(id, 1), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|7.5|8.5");
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(geocodingRequests(), 0);
}

TEST_F(EligibleAddress, AnAddressTheMapCannotLocateIsKeptWithoutAPosition) {
    const qint64 id = desk.addStudent();
    setMode("A");
    desk.startMap();
    // The reply names the student but leaves both coordinates empty: the map answered and found
    // nothing.
    desk.answerGeocoding({QString::number(id) + ",,"});
    const AddressStep step = Add_STUADDR(desk.ctx, id, "ELIGIBLE", typed, nullptr);
    EXPECT_FALSE(step.addressGeocoded);
    EXPECT_EQ(row(id, 1), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|-|-");
    EXPECT_TRUE(desk.messages.sawText("Unable to locate student's address on the map (geocode)."));

    // Without a map the map's own message comes first, and the address stays unlocated.
    desk.stopMap();
    desk.messages.clear();
    // The address added above is now the ELIGIBLE row, so this call rewrites it instead of adding
    // one.
    EXPECT_FALSE(Change_STUADDR(desk.ctx, id, typed, nullptr).addressGeocoded);
    // The map's own messages may be more than one, so only a minimum is checked, and then that the
    // geocoding message comes last.
    EXPECT_GE(desk.messages.shown().size(), 2u);
    EXPECT_EQ(desk.messages.shown().back().title, "Geocode Student");
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(EligibleAddress, ChangeRewritesTheEligibleRowOrAddsOne) {
    setMode("N");
    const qint64 id = desk.addStudent();
    // The WORK row has a position of its own, and must come through the changes to the ELIGIBLE
    // row untouched.
    desk.addAddress(id, "WORK", "1 ELM ST", 1, 2);
    const qint64 eligible = desk.addAddress(id, "ELIGIBLE", "9 OLD RD", 3, 4);

    // Typed by hand: the old position goes.
    AddressStep step = Change_STUADDR(desk.ctx, id, typed, nullptr);
    EXPECT_EQ(step.addressId, eligible);
    EXPECT_FALSE(step.addressGeocoded);
    // Mode N keeps the map out of it, so the two empty cells show that the old position 3, 4 was
    // cleared with the old address.
    EXPECT_EQ(row(id, eligible), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|-|-");
    EXPECT_EQ(row(id, 1), "WORK|1 ELM ST|-|-|-|10001|-|1|2");

    // Picked on the map: the pick's position.
    typed.pickedPosition = QPointF(5, 6);
    step = Change_STUADDR(desk.ctx, id, typed, nullptr);
    EXPECT_TRUE(step.addressGeocoded);
    EXPECT_EQ(row(id, eligible), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|5|6");

    // A student without an ELIGIBLE row gets one, as a new student does.
    const qint64 other = desk.addStudent();
    // This student has a row, but not an ELIGIBLE one. Stored under number 4, it must be left
    // alone while the new row becomes 5.
    desk.addAddress(other, "DOWNLOAD", "3 PINE ST", std::nullopt, std::nullopt, 4);
    // The same fields are used again, so the pick must be removed or this row would get the
    // position 5, 6.
    typed.pickedPosition.reset();
    step = Change_STUADDR(desk.ctx, other, typed, nullptr);
    EXPECT_EQ(step.addressId, 5);
    EXPECT_EQ(row(other, 5), "ELIGIBLE|12 Oak St|Apt 3|Springfield|IL|62701|USA|-|-");
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(EligibleAddress, EverySaveCopiesTheSecondaryFieldsIntoTheEligibleRow) {
    const qint64 id = desk.addStudent();
    const qint64 eligible = desk.addAddress(id, "ELIGIBLE", "9 OLD RD", 3, 4);
    desk.addAddress(id, "WORK", "1 ELM ST", 1, 2);
    // Only ADDR2 to COUNTRY are written, trimmed. The street "9 OLD RD" and the position 3, 4 stay
    // as they are, although the typed fields hold another street.
    copySecondaryAddressFields(desk.db(), id, typed);
    EXPECT_EQ(row(id, eligible), "ELIGIBLE|9 OLD RD|Apt 3|Springfield|IL|62701|USA|3|4");
    EXPECT_EQ(row(id, 2), "WORK|1 ELM ST|-|-|-|10001|-|1|2");

    const qint64 none = desk.addStudent();
    copySecondaryAddressFields(desk.db(), none, typed);  // no row: nothing to write
    EXPECT_EQ(desk.db().scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?", {none})).toInt(),
              0);
}

}  // namespace
}  // namespace zv::students
