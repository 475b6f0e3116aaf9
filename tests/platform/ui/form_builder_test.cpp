/*
 * Builds a sample edit window with the form builder and checks what users and calling code rely
 * on: controls found by name, labels with their own Alt letters, the Tab order, the default and
 * cancel buttons, and the red mark on invalid input. Most tests make a fresh window and show it
 * active, since key presses and focus need that. Two further tests cover the width of buttons in a
 * row and moving the focus to a control on a hidden tab.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

// A window as the code-table edit windows build theirs.
class EditWindow final : public QWidget {
public:
    // The order of the builder calls is the Tab order that a test below expects, so moving a call
    // here changes that test's list too.
    EditWindow() {
        setObjectName("frmClockbelt");
        FormBuilder form(this);
        form.title("TitleBar", "Time Zone");
        name = form.text("Clockbelt_Name", "Time Zone Name:", 50);
        start = form.time("StartTime", "Start Time:");
        end = form.time("EndTime", "End Time:");
        school = form.combo("cmbSchool", "School & Grade:", {{"School", 1500}, {"Description", 3000}});
        phone = form.masked("Phone", "Phone:", "(###) ###-####");
        // The two name boxes are made apart from the builder and joined by row under one label,
        // whose buddy is the first box.
        first = textBox("txtFIRSTNAME", 20);
        last = textBox("txtLASTNAME", 40);
        form.row("Name:", {first, last});
        active = form.check("Active", "Active:");
        ButtonRow* buttons = form.buttons();
        ok = buttons->add("OK", "OK");
        buttons->addStretch();
        exit = buttons->add("Exit_Run", "Exit");
        setDefaultButton(ok);
        setCancelButton(exit);
        // The counters let the tests tell a press of OK from a press of Exit, whichever key caused
        // it.
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(exit, &QPushButton::clicked, [this] { ++exitClicks; });
    }
    QLineEdit* name;
    TimeEdit* start;
    TimeEdit* end;
    MultiColumnCombo* school;
    MaskedEdit* phone;
    QLineEdit* first;
    QLineEdit* last;
    CheckBox* active;
    QPushButton* ok;
    QPushButton* exit;
    int okClicks = 0;
    int exitClicks = 0;
};

TEST(FormBuilder, ControlsCarryTheirNamesAndLabelsTheirBuddiesWithDistinctMnemonics) {
    EditWindow window;
    EXPECT_EQ(find<QLineEdit>(&window, "Clockbelt_Name"), window.name);
    EXPECT_EQ(window.name->maxLength(), 50);
    EXPECT_EQ(find<TimeEdit>(&window, "StartTime"), window.start);
    EXPECT_EQ(find<MaskedEdit>(&window, "Phone")->mask(), "(###) ###-####");
    EXPECT_EQ(find<MultiColumnCombo>(&window, "cmbSchool")->columnCount(), 2);

    // Letters are compared in lower case because Alt shortcuts take no notice of case: "S" and "s"
    // would clash.
    QSet<QChar> mnemonics;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // A label without a buddy, such as a heading, has no control to jump to and needs no
        // letter.
        if (label->buddy() == nullptr) {
            continue;
        }
        const QString text = label->text();
        // The pattern wants an "&" followed by some other character, so the first half of a
        // doubled "&&" does not match.
        const qsizetype at = text.indexOf(QRegularExpression("&[^&]"));
        ASSERT_GE(at, 0) << text.toStdString();
        EXPECT_FALSE(mnemonics.contains(text[at + 1].toLower())) << text.toStdString();
        mnemonics.insert(text[at + 1].toLower());
    }
    // Seven labels for eight input controls: the first and last name share the one "Name:" label.
    EXPECT_EQ(mnemonics.size(), 7);
    EXPECT_EQ(find<QLabel>(&window, "lblcmbSchool")->buddy(), window.school);
    // In a label with a buddy a single "&" marks the shortcut letter, so one meant to be read must
    // be doubled.
    EXPECT_TRUE(find<QLabel>(&window, "lblcmbSchool")->text().contains("&&"));  // the "&" is shown
    EXPECT_EQ(find<QLabel>(&window, "lbltxtFIRSTNAME")->buddy(), window.first);

    // A wrong name must throw, with the window, the type and the name in the message, so that
    // callers need not test for null.
    try {
        find<QLineEdit>(&window, "txtMissing");
        FAIL() << "a missing control must be reported";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("frmClockbelt has no QLineEdit named \"txtMissing\""),
                  std::string::npos)
            << e.what();
    }
}

TEST(FormBuilder, TabFollowsTheOrderOfTheCallsAndEnterAndEscapePressTheButtons) {
    // Enter is the window frame's, as in the programs.
    QTemporaryDir dir;
    installWindowConventions(dir.filePath("windows.ini"));
    EditWindow window;
    zv::test::showActive(window);
    window.name->setFocus();
    // The name box is left out because the walk starts there. The phone box is listed by its inner
    // line edit, which takes the focus.
    const std::vector<QWidget*> expected{window.start, window.end,  window.school, window.phone->lineEdit(),
                                         window.first, window.last, window.active, window.ok,
                                         window.exit};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // The editable combo's focus sits in its line edit.
        const bool same = focused == next || focused->parentWidget() == next;
        EXPECT_TRUE(same) << next->objectName().toStdString() << " expected, "
                          << focused->objectName().toStdString() << " focused";
    }

    window.name->setFocus();
    QTest::keyClick(window.name, Qt::Key_Return);
    EXPECT_EQ(window.okClicks, 1);
    window.exit->setFocus();
    QTest::keyClick(window.exit, Qt::Key_Return);  // Enter on another button presses that one
    EXPECT_EQ(window.okClicks, 1);
    EXPECT_EQ(window.exitClicks, 1);
    // Escape works from a control that is no button: the exit count goes from 1 to 2.
    window.start->setFocus();
    QTest::keyClick(window.start, Qt::Key_Escape);
    EXPECT_EQ(window.exitClicks, 2);
    window.ok->setEnabled(false);
    QTest::keyClick(window.name, Qt::Key_Return);
    EXPECT_EQ(window.okClicks, 1);  // a disabled default does nothing
    // The conventions were installed without naming a window, so they are removed here to keep
    // them from later tests.
    removeWindowConventions();
}

TEST(FormBuilder, AnInvalidControlIsRedUntilTheUserEditsIt) {
    EditWindow window;
    zv::test::showActive(window);
    // Taken before anything is marked, as the colour to compare with once a mark is cleared.
    const QColor normal = window.start->palette().color(QPalette::Base);
    for (QWidget* control : std::initializer_list<QWidget*>{window.start, window.phone, window.school}) {
        markInvalid(control);
        EXPECT_TRUE(isMarkedInvalid(control));
        EXPECT_EQ(control->palette().color(QPalette::Base), QColor(255, 0, 0));
    }
    // The masked box's own line edit shows the colour too.
    EXPECT_EQ(window.phone->lineEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Only the user's own edit clears the mark, so code may rewrite the text of a control and
    // leave it red.
    window.start->setText("7:00");  // set by code: still marked
    EXPECT_TRUE(isMarkedInvalid(window.start));

    QTest::keyClicks(window.start, "5");
    EXPECT_FALSE(isMarkedInvalid(window.start));
    EXPECT_EQ(window.start->palette().color(QPalette::Base), normal);
    // The keys go to the inner line edit, yet the mark sits on the outer control and must clear
    // there.
    QTest::keyClicks(window.phone->lineEdit(), "5");
    EXPECT_FALSE(isMarkedInvalid(window.phone));
    QTest::keyClicks(window.school->lineEdit(), "A");
    EXPECT_FALSE(isMarkedInvalid(window.school));

    // The second mark must not take the red for the normal colour, or the single clear would bring
    // back red.
    markInvalid(window.end);  // twice in a row, one clear
    markInvalid(window.end);
    clearInvalid(window.end);
    EXPECT_EQ(window.end->palette().color(QPalette::Base), normal);
}

// Every caption of a row of buttons keeps room on both sides, a long one as much as a short one,
// even when the row is squeezed.
TEST(ButtonRow, EveryCaptionKeepsRoomOnBothSides) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new ButtonRow(&window);
    layout->addWidget(row);
    const QStringList captions = {"OK", "&Update", "&Configure Input File",
                                  "Recalulate Run Times From Stop Time"};
    for (const QString& caption : captions) {
        row->add(caption, caption);
    }
    row->addStretch();
    zv::test::showActive(window);
    // Asks for far less width than the captions need, so that the buttons' minimum widths are what
    // is tested.
    window.resize(10, window.height());
    QApplication::processEvents();
    // The unit is one average character of the row's font, and each side must have two. With a
    // unit of 7 pixels, a caption 40 wide needs a button of at least 40 + 4 * 7 = 68.
    const int room = row->fontMetrics().averageCharWidth();
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        const auto* button = row->findChild<QPushButton*>(caption);
        // The "&" is not drawn, so it must not count towards the width of the caption.
        const int text = button->fontMetrics().horizontalAdvance(QString(caption).remove('&'));
        EXPECT_GE((button->width() - text) / 2, 2 * room) << button->width() << " for " << text;
    }
}

TEST(FormBuilder, FocusControlBringsItsTabToTheFront) {
    QWidget window;
    FormBuilder outer(&window);
    auto* tabs = outer.wide(new Tabs("SSTab1"));
    // Each page gets a form builder of its own, while the outer one places the tabs in the window.
    FormBuilder general(tabs->addPage("General", "General"));
    general.text("txtSTUID", "Student ID:", 20);
    FormBuilder other(tabs->addPage("Other", "Other"));
    auto* email = other.text("txtEMAIL", "EMail:", 100);
    zv::test::showActive(window);
    EXPECT_EQ(tabs->shownTab(), 0);
    // The email box is on the second page, which is hidden. A hidden control cannot hold the
    // focus, so the page must be brought forward as well.
    focusControl(email);
    EXPECT_EQ(tabs->shownTab(), 1);
    EXPECT_EQ(QApplication::focusWidget(), email);
}

}  // namespace
