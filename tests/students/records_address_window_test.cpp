// The address window: new and stored addresses, its checks, the map request and its errors.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/check_box.h"
#include "platform/ui/masked_edit.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/status_line.h"
#include "students/records/address_window.h"
#include "students/records/student_records.h"
#include "tests/students/records_desk.h"

namespace zv::students {
namespace {

class AddressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The address types of this test only, besides the two reserved ones.
        desk.db().execute(db::Sql("DELETE FROM PLACEKIND WHERE PLACEKIND NOT IN ('ELIGIBLE', 'DOWNLOAD')"));
        desk.db().execute(
            db::Sql("INSERT INTO PLACEKIND (PLACEKIND, DESCRIPTION, ACTIVE) VALUES ('WORK', 'Work', 1), "
                    "('BABYSIT', 'Babysitter', 1), ('OLD', 'No longer used', 0)"));
        // The student is made here and has no address yet, so a test knows which address ids come
        // next.
        stuId = desk.addStudent();
        desk.startMap();
    }
    // Looks a control up by object name and class together. A control with the right name but
    // another class counts as missing, and the name is added to the failure.
    template <class W>
    W* control(QWidget& window, const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void fill(AddressWindow& w, const QString& type, const QString& addr1) {
        control<ui::MultiColumnCombo>(w, "cmbPLACEKIND")->setText(type);
        control<QLineEdit>(w, "txtADDR1")->setText(addr1);
    }
    // Joins nine columns of one address with bars. A Null shows as "-" and an empty text as
    // nothing, which tells an untouched row from a saved one: "WORK|2 ELM ST|-|-|-|-|-|3|4" has
    // not been written by the window, while "WORK|2 ELM ST|||||gate code 12|3|4" has.
    QString row(qint64 addressId) {
        const auto r = desk.db().firstRow(
            db::Sql("SELECT * FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", {stuId, addressId}));
        if (!r) {
            return QStringLiteral("missing");
        }
        QStringList cells;
        for (const char* c :
             {"PLACEKIND", "ADDR1", "ADDR2", "CITY", "COUNTRY", "PHONE", "COMMENT", "XPOS", "YPOS"}) {
            cells << (r->isNull(c) ? QStringLiteral("-") : r->text(c));
        }
        return cells.join(u'|');
    }
    int addressCount() {
        return desk.db()
            .scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?", {stuId}))
            .toInt();
    }
    // Counts only the requests whose script starts with Geo.BatchGeoCode, so other requests to the
    // map do not disturb the number.
    int geocodingRequests() const {
        int n = 0;
        for (const auto& r : desk.requests) {
            n += r.script.startsWith(u"Geo.BatchGeoCode") ? 1 : 0;
        }
        return n;
    }
    // Prepares the map's reply: student id, x, y and a text, separated by commas. It has to be set
    // before OK is pressed, because the save asks the map while the click is being handled. The
    // position then appears in XPOS and YPOS as 10.5 and 20.5.
    void mapLocates() { desk.answerGeocoding({QString::number(stuId) + ",10.5,20.5,ANYWHERE"}); }

    test::RecordsDesk desk;
    qint64 stuId = 0;
};

TEST_F(AddressWindowTest, ANewAddressIsStoredLocatedConfirmedAndTheWindowCloses) {
    // The ids 1, 2 and 5 are taken. The new address is expected to get 6, one above the highest,
    // and not the free 3.
    desk.addAddress(stuId, "ELIGIBLE", "1 ELM ST", 1, 2, 1);
    desk.addAddress(stuId, "WORK", "2 ELM ST", 1, 2, 2);
    desk.addAddress(stuId, "WORK", "5 ELM ST", 1, 2, 5);
    mapLocates();
    AddressWindow w(desk.ctx, stuId, std::nullopt);
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(control<QLineEdit>(w, "txtCOUNTRY")->text(), "USA");
    // The list offers the further types only, active ones.
    auto* type = control<ui::MultiColumnCombo>(w, "cmbPLACEKIND");
    // Five types exist here. The reserved ELIGIBLE and DOWNLOAD and the inactive OLD are left out,
    // which leaves WORK and BABYSIT.
    EXPECT_EQ(type->rowCount(), 2);
    // The input is untidy on purpose. "work" is stored as the listed "WORK", the address lines
    // lose their outer blanks, the ten digits of the phone become "(555) 123-4567", and only the
    // comment keeps its blanks.
    fill(w, "work", " 77 Birch Ln ");
    control<QLineEdit>(w, "txtADDR2")->setText("Rear ");
    control<ui::MaskedEdit>(w, "Phone")->setText("5551234567");
    control<QPlainTextEdit>(w, "txtCOMMENT")->setPlainText(" ring twice ");
    w.show();
    w.cmdOK_Click();

    EXPECT_EQ(w.addressId(), 6);
    EXPECT_EQ(row(6), "WORK|77 Birch Ln|Rear||USA|(555) 123-4567| ring twice |10.5|20.5");
    EXPECT_FALSE(w.isNew());
    EXPECT_TRUE(w.stored());
    EXPECT_TRUE(control<ui::CheckBox>(w, "chkGEOCODED")->isTicked());
    EXPECT_EQ(control<ui::StatusLine>(w, "lblStatus")->text(), "Address was saved.");
    // The saved notice stays up for at least three seconds. The time is read from the desk's
    // clock, which adds up what was slept.
    EXPECT_EQ(desk.clock.sleptMs() >= 3000, true);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(geocodingRequests(), 1);
    EXPECT_TRUE(desk.messages.shown().empty());
}

// Each case opens its own window, enters a type and an address line and presses OK. A refused case
// must show one critical message, add no row and leave the window new and not accepted.
TEST_F(AddressWindowTest, TheTypeAndTheAddressLineAreChecked) {
    struct Case {
        const char* name;
        QString type;
        QString addr1;
        QString title;  // empty: accepted
    };
    const Case cases[] = {
        {"no type", "", "1 ELM ST", "No Address Type Selected"},
        {"the main address's type", "ELIGIBLE", "1 ELM ST", "No Address Type Selected"},
        {"the update's type", "DOWNLOAD", "1 ELM ST", "No Address Type Selected"},
        {"a type of no list", "GRANDMA", "1 ELM ST", "No Address Type Selected"},
        {"an inactive type", "OLD", "1 ELM ST", "No Address Type Selected"},
        {"no address", "WORK", "", "No Address"},
        {"blanks count as an address", "BABYSIT", "   ", ""},
    };
    desk.db().execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = 'N'"));  // the window asks the map anyway
    desk.answerGeocoding({});
    for (const Case& c : cases) {
        desk.messages.clear();
        // Counted anew for each case, because an accepted case leaves its address behind for the
        // ones that follow.
        const int before = addressCount();
        AddressWindow w(desk.ctx, stuId, std::nullopt);
        fill(w, c.type, c.addr1);
        w.cmdOK_Click();
        if (c.title.isEmpty()) {
            EXPECT_EQ(addressCount(), before + 1) << c.name;
            // Takes the first two cells only. "BABYSIT|" means the address line is empty: three
            // blanks pass the check for an address but are trimmed away when stored.
            EXPECT_EQ(row(w.addressId()).section(u'|', 0, 1), "BABYSIT|") << c.name;
        } else {
            ASSERT_EQ(desk.messages.shown().size(), 1u) << c.name;
            EXPECT_EQ(desk.messages.shown()[0].title, c.title) << c.name;
            EXPECT_EQ(desk.messages.shown()[0].icon, sys::Icon::Critical) << c.name;
            EXPECT_EQ(addressCount(), before) << c.name;
            EXPECT_TRUE(w.isNew()) << c.name;
            EXPECT_NE(w.result(), QDialog::Accepted) << c.name;
        }
    }
}

TEST_F(AddressWindowTest, AnEditOfTheCommentKeepsThePositionAndAsksNoOne) {
    const qint64 a = desk.addAddress(stuId, "WORK", "2 ELM ST", 3, 4);
    // The trip has no stop, so saving this address raises no question about an assigned stop.
    desk.addTrip(stuId, a, "AM");
    AddressWindow w(desk.ctx, stuId, a);
    EXPECT_FALSE(w.isNew());
    EXPECT_EQ(control<ui::MultiColumnCombo>(w, "cmbPLACEKIND")->text(), "WORK");
    EXPECT_TRUE(control<ui::CheckBox>(w, "chkGEOCODED")->isTicked());
    control<QPlainTextEdit>(w, "txtCOMMENT")->setPlainText("gate code 12");
    w.cmdOK_Click();
    // Position 3 and 4 stay because the address line did not change, which is also why the map is
    // not asked. The cells that were Null come back as empty texts, since the save writes all the
    // fields.
    EXPECT_EQ(row(a), "WORK|2 ELM ST|||||gate code 12|3|4");
    EXPECT_EQ(geocodingRequests(), 0);
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(AddressWindowTest, AnAddressWithAStopAsksFirstAndAnEditedLineIsLocatedAgain) {
    const qint64 stop = desk.addStop("AM", 1);
    const qint64 a = desk.addAddress(stuId, "WORK", "2 ELM ST", 3, 4);
    desk.addTrip(stuId, a, "AM", stop);
    {
        // No: nothing is written and the window stays open, even with nothing changed.
        desk.messages.answer(sys::Answer::No);
        // This window lives in the inner block, so it is gone before a second one opens on the
        // same address.
        AddressWindow w(desk.ctx, stuId, a);
        control<QLineEdit>(w, "txtADDR1")->setText("9 NEW RD");
        w.cmdOK_Click();
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown()[0].title, "Stop is Assigned");
        // The dashes show that the row was not written at all: a save would have turned those
        // Nulls into empty texts.
        EXPECT_EQ(row(a), "WORK|2 ELM ST|-|-|-|-|-|3|4");
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    // Yes: the line is written, its old position goes, the map finds nothing: the user is told and
    // the window still closes. Trips and counts stay.
    desk.messages.clear();
    // A reply with the id but no coordinates means that the map found no place for the address.
    desk.answerGeocoding({QString::number(stuId) + ",,"});
    AddressWindow w(desk.ctx, stuId, a);
    control<QLineEdit>(w, "txtADDR1")->setText("9 NEW RD");
    w.cmdOK_Click();
    // Both coordinates are Null again. The old position belonged to the old address line and must
    // not survive under the new one.
    EXPECT_EQ(row(a), "WORK|9 NEW RD||||||-|-");
    // The first message is the question about the stop, the second the failure to locate. Both are
    // checked here because the earlier ones were cleared.
    ASSERT_EQ(desk.messages.shown().size(), 2u);
    EXPECT_EQ(desk.messages.shown()[1].title, "Error Locating Student");
    EXPECT_FALSE(control<ui::CheckBox>(w, "chkGEOCODED")->isTicked());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The morning trip still names its stop and the stop still counts one student, so changing the
    // address does not undo the assignment.
    EXPECT_EQ(desk.trips(stuId, a), QStringList{"AM@" + QString::number(stop)});
    EXPECT_EQ(desk.count(stop, "AM"), 1);
}

TEST_F(AddressWindowTest, TheMainAddressOpensWithOnlyItsCommentOpen) {
    const qint64 a = desk.addAddress(stuId, "ELIGIBLE", "1 ELM ST", 3, 4);
    AddressWindow w(desk.ctx, stuId, a);
    for (const char* name :
         {"cmbPLACEKIND", "txtADDR1", "txtADDR2", "txtCITY", "txtSTATE", "txtZIP", "txtCOUNTRY", "Phone"}) {
        EXPECT_FALSE(control<QWidget>(w, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(control<QWidget>(w, "txtCOMMENT")->isEnabled());
    // ELIGIBLE is refused as the type of a new address, yet this save goes through: the stored
    // main address keeps its type and only its comment is new.
    control<QPlainTextEdit>(w, "txtCOMMENT")->setPlainText("main");
    w.cmdOK_Click();
    EXPECT_EQ(row(a), "ELIGIBLE|1 ELM ST|||||main|3|4");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(AddressWindowTest, ASecondOkWhileTheSaveRunsAddsNothing) {
    mapLocates();
    AddressWindow w(desk.ctx, stuId, std::nullopt);
    fill(w, "WORK", "1 ELM ST");
    int clicks = 0;
    // The hook runs while the save pauses, which is the moment a user could press OK again. The
    // counter lets only the first pause do so, otherwise a second save that did start would call
    // itself again through its own pause. Two addresses at the end would mean that the second
    // click was not ignored.
    desk.clock.onSleep = [&] {
        if (clicks++ == 0) {
            EXPECT_TRUE(w.saving());
            w.cmdOK_Click();
            w.close();  // nor does closing interrupt it
        }
    };
    w.show();
    w.cmdOK_Click();
    // The hook refers to the local window and counter, while the desk outlives both, so it is
    // removed before they go.
    desk.clock.onSleep = {};
    EXPECT_EQ(addressCount(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(AddressWindowTest, AnErrorInOkIsShownAndTheWindowStaysOpenWithItsFields) {
    AddressWindow w(desk.ctx, stuId, std::nullopt);
    fill(w, "WORK", "1 ELM ST");
    // With the table renamed the window can still be filled in, but the save fails in the
    // database.
    desk.db().execute(db::Sql("ALTER TABLE STU_ADDR RENAME TO STU_ADDR_AWAY"));
    w.show();
    w.cmdOK_Click();
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_TRUE(desk.messages.shown()[0].text.contains(" - ")) << desk.messages.shown()[0].text.toStdString();
    EXPECT_EQ(desk.messages.shown()[0].title, "Students");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(control<QLineEdit>(w, "txtADDR1")->text(), "1 ELM ST");
    EXPECT_EQ(desk.endedWith, -1);
    // No transaction may stay open after the failure, or later writes on this connection would
    // become part of it.
    EXPECT_EQ(desk.db().transactionDepth(), 0);
}

TEST_F(AddressWindowTest, TheOpenerGetsAWindowOnlyForAStudentAndAnAddressThatExist) {
    EXPECT_FALSE(runAddressWindow(desk.ctx, 0, std::nullopt, nullptr));  // no student open: nothing opens
    EXPECT_FALSE(runAddressWindow(desk.ctx, stuId, 42, nullptr));        // an address that is gone
    // Two calls were refused but only one message is there: a student id of 0 is turned away
    // silently, a missing address is reported.
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "No Address Selected");

    // Opened empty, as the stop search's New does, then filled and saved.
    mapLocates();
    // Queued before the call, because runAddressWindow returns only after its modal window has
    // closed. The timer fires inside that window's event loop, where the window can be found as
    // the active modal one.
    QTimer::singleShot(0, [this] {
        auto* w = qobject_cast<AddressWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        fill(*w, "BABYSIT", "4 OAK ST");
        control<QPushButton>(*w, "cmdOK")->click();
    });
    EXPECT_TRUE(runAddressWindow(desk.ctx, stuId, std::nullopt, nullptr));
    // The student had no address, so the first one gets id 1. The refused openings above left
    // nothing behind.
    EXPECT_EQ(row(1), "BABYSIT|4 OAK ST|||USA|||10.5|20.5");
}

}  // namespace
}  // namespace zv::students
