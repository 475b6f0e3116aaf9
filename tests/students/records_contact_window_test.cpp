// The contact window and the contact rows: new and edited contacts, the active mark, errors, deletion.

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include "platform/ui/check_box.h"
#include "platform/ui/masked_edit.h"
#include "students/records/contact_store.h"
#include "students/records/contact_window.h"
#include "students/records/student_records.h"
#include "tests/students/records_desk.h"

namespace zv::students {
namespace {

class ContactWindowTest : public ::testing::Test {
protected:
    QLineEdit* box(QWidget& w, const char* name) {
        auto* b = w.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    ui::CheckBox* active(QWidget& w) { return w.findChild<ui::CheckBox*>(QStringLiteral("chkACTIVE")); }
    // Joins seven columns of a contact with bars, "-" standing for Null and nothing for an empty
    // text. The last two cells are the active mark and the time it was set.
    QString contact(qint64 id) {
        const auto r = desk.db().firstRow(db::Sql("SELECT * FROM CONTACTS WHERE CONTACTID = ?", {id}));
        if (!r) {
            return QStringLiteral("missing");
        }
        QStringList cells;
        for (const char* c :
             {"LASTNAME", "FIRSTNAME", "CITY", "PHONE", "ADDITPHONE2", "ACTIVE", "STATUSCHGDT"}) {
            cells << (r->isNull(c) ? QStringLiteral("-") : r->text(c));
        }
        return cells.join(u'|');
    }
    // Returns "none" both when the link row is missing and when its relationship is Null, so it
    // proves a link only for links stored with a relationship.
    QString link(qint64 stuId, qint64 id) {
        const QVariant r = desk.db().scalar(db::Sql(
            "SELECT RELATIONSHIP FROM STU_CONTACTS WHERE INT_STUID = ? AND CONTACTID = ?", {stuId, id}));
        return r.isNull() ? QStringLiteral("none") : r.toString();
    }
    // Stores a contact and its link directly, without the window. The first name is a single blank
    // and the stamp is years before the fake clock, so a stamp that gets rewritten stands out. The
    // contact's id must be read before the link is inserted, since that insert may change the last
    // id.
    qint64 storedContact(qint64 stuId, const QString& stamp = QStringLiteral("2020-01-01 00:00:00")) {
        desk.db().execute(
            db::Sql("INSERT INTO CONTACTS (LASTNAME, FIRSTNAME, CITY, ACTIVE, STATUSCHGDT) VALUES ('ROE', ' "
                    "', 'Dover', 1, ?)",
                    {stamp}));
        const qint64 id = desk.db().lastInsertId();
        desk.db().execute(
            db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID, RELATIONSHIP) VALUES (?, ?, 'Aunt')",
                    {stuId, id}));
        return id;
    }
    int contactCount() { return desk.db().scalar(db::Sql("SELECT COUNT(*) FROM CONTACTS")).toInt(); }

    test::RecordsDesk desk;
    // Uses desk while the fixture is being built, so it has to stay declared below it.
    qint64 stuId = desk.addStudent();
    const QString now = QStringLiteral("2025-09-02 07:05:00");  // the fake clock
};

TEST_F(ContactWindowTest, ANewContactGetsItsLinkAndItsActiveMark) {
    // Both states of the mark are tried, each with a new window and a new contact. An unticked new
    // contact is stored as 0 and still gets its time stamp.
    for (const bool ticked : {true, false}) {
        ContactWindow w(desk.ctx, stuId, std::nullopt);
        EXPECT_TRUE(w.isNew());
        EXPECT_TRUE(active(w)->isTicked());
        box(w, "txtLASTNAME")->setText(" Doe ");
        box(w, "txtFIRSTNAME")->setText("Jane");
        box(w, "txtRELATION")->setText(" Mother ");
        w.findChild<ui::MaskedEdit*>(QStringLiteral("AdditPhone2"))->setText("5559876543");
        active(w)->setChecked(ticked);
        w.cmdOK_Click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.stored());
        // The ticked pass gives "Doe|Jane|||(555) 987-6543|1|2025-09-02 07:05:00". The blanks
        // around name and relationship are gone, and the empty city and phone are stored as empty
        // texts, not as Null.
        EXPECT_EQ(contact(w.contactId()),
                  QStringLiteral("Doe|Jane|||(555) 987-6543|%1|%2").arg(ticked ? 1 : 0).arg(now));
        EXPECT_EQ(link(stuId, w.contactId()), "Mother");
    }
    EXPECT_TRUE(desk.messages.shown().empty());
}

TEST_F(ContactWindowTest, AnEditWritesTheActiveMarkOnlyWhenItChanged) {
    const qint64 id = storedContact(stuId);
    {
        ContactWindow w(desk.ctx, stuId, id);
        // The stored single blank is shown as an empty field, so the user does not start typing
        // behind an invisible character.
        EXPECT_EQ(box(w, "txtFIRSTNAME")->text(), "");
        EXPECT_EQ(box(w, "txtCITY")->text(), "Dover");
        EXPECT_EQ(box(w, "txtRELATION")->text(), "Aunt");
        box(w, "txtCITY")->setText("Camden ");
        box(w, "txtRELATION")->setText("Guardian");
        w.cmdOK_Click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // The 2020 stamp is still there although city and relationship were saved: the time belongs to
    // the active mark, not to the contact as a whole. "Camden " lost its trailing blank.
    EXPECT_EQ(contact(id), "ROE||Camden|||1|2020-01-01 00:00:00");
    EXPECT_EQ(link(stuId, id), "Guardian");

    ContactWindow w(desk.ctx, stuId, id);
    // Now only the mark changes, and with it the stamp moves to the fake clock's time.
    active(w)->setChecked(false);
    w.cmdOK_Click();
    EXPECT_EQ(contact(id), "ROE||Camden|||0|" + now);
}

// Phones that came in with a student download in another form are saved back as they came.
TEST_F(ContactWindowTest, AnUntouchedSaveKeepsPhonesThePatternCannotHold) {
    const qint64 id = storedContact(stuId);
    desk.db().execute(db::Sql(
        "UPDATE CONTACTS SET PHONE = '555 123 4567', ADDITPHONE2 = '555-1234 x2' WHERE CONTACTID = ?", {id}));
    // No field is touched before OK. Text such as "555-1234 x2" does not fit the form "(555)
    // 987-6543" that typed digits take, so writing back what the control can hold would damage the
    // number.
    ContactWindow w(desk.ctx, stuId, id);
    w.cmdOK_Click();
    EXPECT_EQ(contact(id), "ROE||Dover|555 123 4567|555-1234 x2|1|2020-01-01 00:00:00");
}

TEST_F(ContactWindowTest, ALastNameIsRequired) {
    ContactWindow w(desk.ctx, stuId, std::nullopt);
    // Three blanks count as no name here, and the contact is refused before a row is written.
    box(w, "txtLASTNAME")->setText("   ");
    box(w, "txtFIRSTNAME")->setText("Jane");
    w.cmdOK_Click();
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Last Name Required");
    EXPECT_EQ(contactCount(), 0);
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(ContactWindowTest, AFailedSaveIsRolledBackAndTheWindowKeepsItsFields) {
    // Only the link table is missing, so the contact row can be inserted and the failure comes
    // with the link. That is the case in which a half-finished save would leave a contact
    // belonging to no student.
    desk.db().execute(db::Sql("ALTER TABLE STU_CONTACTS RENAME TO STU_CONTACTS_AWAY"));
    ContactWindow w(desk.ctx, stuId, std::nullopt);
    w.show();
    box(w, "txtLASTNAME")->setText("Doe");
    w.cmdOK_Click();
    EXPECT_EQ(contactCount(), 0);  // the contact row went with the failed link
    EXPECT_EQ(desk.db().transactionDepth(), 0);
    EXPECT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.endedWith, -1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(box(w, "txtLASTNAME")->text(), "Doe");

    // Fixed, the same window saves.
    desk.db().execute(db::Sql("ALTER TABLE STU_CONTACTS_AWAY RENAME TO STU_CONTACTS"));
    // The window is still new after the rollback, so this click inserts the contact again. A count
    // of exactly 1 shows that the first attempt left no row.
    w.cmdOK_Click();
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ContactWindowTest, AContactGoesOnlyWithItsLastLink) {
    const qint64 sibling = desk.addStudent();
    const qint64 shared = storedContact(stuId);
    // The sibling's link is stored without a relationship. link() would answer "none" for it even
    // now, so the test looks at the contact row instead.
    desk.db().execute(
        db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID) VALUES (?, ?)", {sibling, shared}));
    // Removes this student's link, and the contact itself only when no other link remains. The
    // result tells whether there was something to delete, so repeating the last call gives false.
    EXPECT_TRUE(deleteStudentContact(desk.db(), stuId, shared));
    EXPECT_EQ(link(stuId, shared), "none");
    EXPECT_NE(contact(shared), "missing");  // the sibling keeps it
    EXPECT_TRUE(deleteStudentContact(desk.db(), sibling, shared));
    EXPECT_EQ(contact(shared), "missing");
    EXPECT_FALSE(deleteStudentContact(desk.db(), sibling, shared));  // already gone
}

TEST_F(ContactWindowTest, TheOpenerGetsAWindowOnlyForAContactThatExists) {
    EXPECT_FALSE(runContactWindow(desk.ctx, 0, std::nullopt, nullptr));
    // This contact exists but is linked to another student. Existence alone is not enough for the
    // opener, which needs the link to the given student.
    const qint64 other = storedContact(desk.addStudent());
    EXPECT_FALSE(runContactWindow(desk.ctx, stuId, other, nullptr));  // not this student's
    // Only the second refusal shows a message. The call without a student, id 0, returns silently.
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "No Contact Selected");

    // A contact deleted while its window is open is not written back.
    const qint64 id = storedContact(stuId);
    // The window reads its fields before the contact is deleted, so it holds a copy of a row that
    // is no longer there. The save has to notice this instead of storing the contact again.
    ContactWindow w(desk.ctx, stuId, id);
    deleteStudentContact(desk.db(), stuId, id);
    box(w, "txtLASTNAME")->setText("LATE");
    w.cmdOK_Click();
    // Reads the last message, because the one from the refused opening above is still in the list.
    EXPECT_EQ(desk.messages.shown().back().title, "Contact Not Saved");
    EXPECT_EQ(contact(id), "missing");
    EXPECT_NE(w.result(), QDialog::Accepted);
}

// Each of the three further phones is reached from the keyboard by its own letter.
TEST_F(ContactWindowTest, TheFurtherPhonesHaveDistinctAccelerators) {
    ContactWindow w(desk.ctx, stuId, std::nullopt);
    auto* frame = w.findChild<QWidget*>(QStringLiteral("fraAdditPhones"));
    ASSERT_NE(frame, nullptr);
    QSet<QString> keys;
    int phones = 0;
    for (const QLabel* label : frame->findChildren<QLabel*>()) {
        // Removing the ampersand makes labels that differ only in their marked letter equal, so
        // "&Phone:" and "P&hone:" both count as phones. Other labels in the frame are skipped.
        if (label->text().remove(u'&') != QStringLiteral("Phone:")) {
            continue;
        }
        ++phones;
        // Qt derives the shortcut from the letter after the ampersand, for example Alt+P from
        // "&Phone:", and gives an empty one if no letter is marked. Since a set keeps equal keys
        // once, three phones with only two letters would leave a size of 2 below.
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        EXPECT_FALSE(key.isEmpty()) << label->text().toStdString();
        keys.insert(key.toString());
        // A label cannot take input itself. Its shortcut moves the focus to the buddy, so without
        // one the key would do nothing useful.
        EXPECT_NE(label->buddy(), nullptr);
    }
    EXPECT_EQ(phones, 3);
    EXPECT_EQ(keys.size(), 3);
}

}  // namespace
}  // namespace zv::students
