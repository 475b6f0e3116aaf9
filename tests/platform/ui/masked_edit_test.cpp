#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ui/masked_edit.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

TEST(MaskedEdit, TypingFillsThePlacesAndSkipsTheLiterals) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
        const char* clip;
        bool complete;
    };
    const Case cases[] = {
        {"(###) ###-####", "5551234567", "(555) 123-4567", "5551234567", true},
        {"(###) ###-####", "555", "(555)    -    ", "555", false},
        {"(###) ###-####", "", "", "", false},                    // an untouched phone box stores ""
        {"(###) ###-####", "ab5", "(5  )    -    ", "5", false},  // letters do not go into digits
        {"###-##-####", "123456789", "123-45-6789", "123456789", true},
        {"##:## AM", "0705P", "07:05 PM", "0705P", true},
        {"", "555-1234 x2", "555-1234 x2", "555-1234 x2", true},  // no mask: a plain box
    };
    for (const Case& c : cases) {
        MaskedEdit edit("Phone", QString::fromLatin1(c.mask));
        edit.lineEdit()->setFocus();
        edit.lineEdit()->home(false);
        QTest::keyClicks(edit.lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.mask << " " << c.typed;
        EXPECT_EQ(edit.clipText(), QString::fromLatin1(c.clip)) << c.mask << " " << c.typed;
        EXPECT_EQ(edit.isComplete(), c.complete) << c.mask << " " << c.typed;
        EXPECT_EQ(edit.isEmpty(), QByteArray(c.clip).isEmpty());
    }
}

TEST(MaskedEdit, TakesStoredTextWithOrWithoutTheLiterals) {
    MaskedEdit edit("SocSec", "###-##-####");
    edit.setText("123-45-6789");
    EXPECT_EQ(edit.text(), "123-45-6789");
    edit.setText("987654321");
    EXPECT_EQ(edit.text(), "987-65-4321");
    EXPECT_EQ(edit.clipText(), "987654321");
    edit.setText("");
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.isEmpty());

    MaskedEdit phone("Phone", "(###) ###-####");
    phone.setText("(555)    -    ");  // stored part-typed: the blanks stay empty places
    EXPECT_EQ(phone.clipText(), "555");
    EXPECT_EQ(phone.text(), "(555)    -    ");
    phone.setMask("###");
    EXPECT_EQ(phone.mask(), "###");

    MaskedEdit plain("Fax", "");
    plain.setText("  call the office ");  // as given, blanks and all
    EXPECT_EQ(plain.text(), "  call the office ");
    plain.setMask("(###) ###-####");
    plain.setText("5551234567");
    EXPECT_EQ(plain.text(), "(555) 123-4567");
}

// A stored text that the pattern cannot show whole (kept from another program, say) is shown and given back
// as it stands, so that opening and saving a record cuts nothing; one that fits takes the pattern again.
TEST(MaskedEdit, AStoredTextThePatternCannotHoldStaysFreeText) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        {"555-1234 x2", "555-1234 x2", "555-1234 x2", true},
        {"555 123 4567", "555 123 4567", "555 123 4567", true},         // blanks would leave an empty place
        {"55512345678", "55512345678", "55512345678", true},            // one digit too many
        {"555.123.4567", "(555) 123-4567", "(555) 123-4567", true},     // only other punctuation: it fits
        {"(555) 123-4 2 ", "(555) 123-4_2_", "(555) 123-4 2 ", false},  // the box's own part-typed form
    };
    for (const Case& c : cases) {
        MaskedEdit edit("Phone", "(###) ###-####");
        edit.setText(QString::fromLatin1(c.stored));
        EXPECT_EQ(edit.lineEdit()->displayText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.stored;
        EXPECT_EQ(edit.isComplete(), c.complete) << c.stored;
        edit.setText("5551234567");
        EXPECT_EQ(edit.lineEdit()->displayText(), "(555) 123-4567") << "after " << c.stored;
    }
}

}  // namespace
