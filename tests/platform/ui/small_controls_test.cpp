/*
 * Drives real widgets and the colour functions and reads their state back. Nothing is waited for:
 * a running timer is restarted at zero, and the answer to a modal dialog is queued with whenModal
 * before the call that opens it, because that call returns only once the dialog has closed. The
 * colour question is asked in two ways, through a chooser that answers from a field and through
 * the real QColorDialog, so the first has to be uninstalled again before the second can be tested.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/check_box.h"
#include "platform/ui/colours.h"
#include "platform/ui/status_line.h"
#include "platform/ui/tabs.h"
#include "platform/ui/window_frame.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

TEST(CheckBox, TheGrayedValueIsNotTickedAndSettingByCodeRunsTheClickHandler) {
    CheckBox box("chkRIDEKINDS", "Trip Types");
    int handled = 0;
    QObject::connect(&box, &CheckBox::clickedOrSet, [&] { ++handled; });

    // Counts one handler run per change, whoever makes it: Grayed gives 1, ticking gives 2, and
    // the mouse click further down, which clears the tick, gives 3.
    box.setValueByCode(CheckBox::Grayed);
    EXPECT_EQ(box.value(), 2);
    EXPECT_FALSE(box.isTicked());
    EXPECT_EQ(handled, 1);
    box.setTickedByCode(true);
    EXPECT_TRUE(box.isTicked());
    EXPECT_EQ(handled, 2);
    box.setTickedByCode(true);  // no change, no click
    EXPECT_EQ(handled, 2);

    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    EXPECT_FALSE(box.isTicked());
    EXPECT_EQ(handled, 3);
}

TEST(StatusLine, AFlashHidesItselfAfterTheGivenSecondsKeepingItsPlace) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* status = new StatusLine("Status", &window);
    layout->addWidget(status);
    window.show();
    EXPECT_FALSE(status->isShowing());
    // A hidden line still has a height and holds its space in the layout, so the controls around
    // it do not jump when a message comes or goes.
    EXPECT_GT(status->sizeHint().height(), 0);
    EXPECT_TRUE(status->sizePolicy().retainSizeWhenHidden());

    status->flash("Run Family NORTH saved.", 3);
    EXPECT_TRUE(status->isShowing());
    EXPECT_EQ(status->text(), "Run Family NORTH saved.");
    EXPECT_TRUE(status->timer().isActive());
    // The time is given in seconds but QTimer counts milliseconds, so 3 becomes 3000.
    EXPECT_EQ(status->timer().interval(), 3000);
    status->flash("Run Family SOUTH saved.", 10);  // a new flash replaces the old one
    EXPECT_EQ(status->timer().interval(), 10000);

    // Starting a running timer again replaces its 10000 ms with 0, so the timeout is due at the
    // next pass over the events.
    status->timer().start(0);  // let the time run out now
    zv::test::runPending();
    EXPECT_FALSE(status->isShowing());
    EXPECT_EQ(status->text(), "");

    status->showText("Searching...");
    // Unlike a flash, a text shown this way starts no timer, so nothing is pending that would hide
    // it.
    EXPECT_FALSE(status->timer().isActive());
    EXPECT_TRUE(status->isShowing());
}

TEST(StatusLine, ADoneLineTakesTheOneStatusLineStyleWhateverAStepPaintedBefore) {
    // A box painted yellow while working, or green by a style sheet, reads a done line in the
    // window's own colours, as the run editor's line does.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The model lives on the stack although the window is its parent. Declared after the window,
    // it is destroyed first and leaves the window's child list, so the window does not delete it a
    // second time.
    StatusLine model("Status", &window);
    auto* painted = new QLabel(&window);
    auto* styled = new QLabel(&window);
    layout->addWidget(&model);
    layout->addWidget(painted);
    layout->addWidget(styled);
    paintStatus(*painted, QColor(255, 255, 0));
    styled->setStyleSheet("background-color: #00ff00; color: black;");
    window.show();
    model.flash("Run E001-A01 saved.");
    for (QLabel* status : {painted, styled}) {
        showDone(*status, "Database compacted!");
        EXPECT_EQ(status->text(), "Database compacted!");
        EXPECT_TRUE(status->isVisible());
        // A style sheet left behind would override the palette, and an automatic fill would still
        // paint a background, so equal palette colours alone would not prove that the line looks
        // the same.
        EXPECT_TRUE(status->styleSheet().isEmpty());
        EXPECT_FALSE(status->autoFillBackground());
        EXPECT_EQ(status->frameShape(), model.frameShape());
        for (const auto role : {QPalette::Window, QPalette::WindowText}) {
            EXPECT_EQ(status->palette().color(role), model.palette().color(role));
        }
    }
}

TEST(Tabs, CaptionsSetByCodeShowAsWritten) {
    Tabs tabs("SSTab1");
    QWidget* general = tabs.addPage("General", "General");
    tabs.addPage("TripTypes", "Stops & Runs");
    EXPECT_EQ(general->objectName(), "General");
    EXPECT_EQ(tabs.caption(1), "Stops & Runs");
    // Qt reads a single "&" in a tab text as the mark of a mnemonic, so the tab holds it doubled
    // while caption() gives back the single one.
    EXPECT_EQ(tabs.tabText(1), "Stops && Runs");  // no mnemonic made of the "&"
    tabs.setCaption(0, "Warnings (3)");
    EXPECT_EQ(tabs.caption(0), "Warnings (3)");
    tabs.showTab(1);
    EXPECT_EQ(tabs.shownTab(), 1);

    // A caption set by code keeps the tab's letter where it holds it, on a word's start if it can;
    // one that does not hold it gets a letter of its own from the window.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* warnings = new Tabs("RouteTab");
    layout->addWidget(warnings);
    warnings->addPage("General", "General");
    warnings->addPage("Warnings", "No Warnings");
    window.show();
    assignMnemonics(&window);
    // The letter is reported in lower case although the caption has a capital N. The steps below
    // depend on it being n, hence the assertion.
    ASSERT_EQ(mnemonicOf(warnings->tabText(1)), u'n');
    warnings->setCaption(1, " * Warnings *");
    EXPECT_EQ(warnings->caption(1), " * Warnings *");
    // No word here starts with n, so the tab keeps its letter on the n inside "Warnings".
    EXPECT_EQ(mnemonicOf(warnings->tabText(1)), u'n');
    warnings->setCaption(1, "No Warnings");
    // Both words hold an n now, and the one that starts a word wins: "&No Warnings", not "No
    // War&nings".
    EXPECT_EQ(warnings->tabText(1), "&No Warnings");
    warnings->setCaption(1, "Alerts");
    EXPECT_EQ(warnings->caption(1), "Alerts");
    // "Alerts" has no n to keep. Which letter it gets instead is left open, only that it gets one.
    EXPECT_FALSE(mnemonicOf(warnings->tabText(1)).isNull());
}

TEST(Tabs, FittedTabsAreAsTallAsTheShownPage) {
    Tabs tabs("RunTab");
    auto* tall = new QVBoxLayout(tabs.addPage("Tall", "Tall"));
    for (int i = 0; i < 8; ++i)
        tall->addWidget(new QLineEdit);
    new QVBoxLayout(tabs.addPage("Short", "Short"));
    tabs.widget(1)->layout()->addWidget(new QLineEdit);
    const int unfitted = tabs.sizeHint().height();
    tabs.fitShownPage();
    EXPECT_EQ(tabs.sizeHint().height(), unfitted);  // the tall page shows
    tabs.showTab(1);
    // The short page has one line edit against eight. The margin of 100 pixels stays below the
    // height of the seven missing rows, so the check does not hang on a style's exact row height.
    EXPECT_LT(tabs.sizeHint().height(), unfitted - 100);
    tabs.showTab(0);
    // Going back makes the tabs tall again, so the fit follows the shown page and is not fixed
    // when fitShownPage is called.
    EXPECT_EQ(tabs.sizeHint().height(), unfitted);
}

TEST(Colours, StoredNumbersHoldRedGreenAndBlueOrASystemColour) {
    EXPECT_EQ(colourFromValue(255), QColor(255, 0, 0));
    EXPECT_EQ(colourFromValue(65280), QColor(0, 255, 0));
    EXPECT_EQ(colourFromValue(16711680), QColor(0, 0, 255));
    // Red counts ones, green 256s and blue 65536s, so this colour is 1 + 512 + 196608 = 197121.
    EXPECT_EQ(colourValue(QColor(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
    // 12345678 splits into red 78, green 97 and blue 188, three different parts, so swapping two
    // of them on the way would show.
    EXPECT_EQ(colourValue(colourFromValue(12345678)), 12345678);
    // System colours are negative, here -2147483648 + 15, which keeps them apart from the plain
    // colours 0 to 16777215.
    EXPECT_EQ(SystemButtonFace, -2147483633);
    EXPECT_EQ(colourFromValue(SystemButtonFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colourFromValue(SystemWindowText), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(readableTextOn(QColor(0, 0, 128)), QColor(Qt::white));
    EXPECT_EQ(readableTextOn(QColor(255, 255, 0)), QColor(Qt::black));
}

// Answers the colour question without a dialog for as long as it lives. It installs itself when
// made and puts the previous chooser back when destroyed, so nested ones must go in reverse order.
class ScriptedColour final : public ColourChooser {
public:
    ScriptedColour() : m_previous(setColourChooser(this)) {}
    ~ScriptedColour() override { setColourChooser(m_previous); }
    std::optional<QColor> choose(const QColor& initial) override {
        asked = initial;
        return answer;
    }
    // Empty means the question is cancelled, which is also the state before a test sets an answer.
    std::optional<QColor> answer;
    QColor asked;

private:
    ColourChooser* m_previous;
};

TEST(Colours, TheColourQuestionGoesThroughItsSeam) {
    ScriptedColour scripted;
    EXPECT_EQ(chooseColour(16711680), std::nullopt);  // cancelled
    EXPECT_EQ(scripted.asked, QColor(0, 0, 255));
    scripted.answer = QColor(0, 255, 0);
    EXPECT_EQ(chooseColour(255), 65280);
}

TEST(Colours, TheDialogOpensOnTheColourWithFreshCustomColours) {
    // QColorDialog keeps its custom colours in static storage shared by the whole program, so a
    // colour set here would otherwise turn up in the next dialog.
    QColorDialog::setCustomColor(0, Qt::red);  // left over from an earlier question
    QColor seenCustom;
    QColor seenCurrent;
    zv::test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        seenCustom = QColorDialog::customColor(0);
        seenCurrent = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    EXPECT_EQ(chooseColour(QColor(0, 0, 255)), QColor(10, 20, 30));
    EXPECT_EQ(seenCurrent, QColor(0, 0, 255));
    // Slot 0 was read while the dialog was open, so black shows that the red had been cleared by
    // then.
    EXPECT_EQ(seenCustom, QColor(Qt::black));

    // A queued action runs once, so the second question needs its own.
    zv::test::whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(chooseColour(255), std::nullopt);
}

}  // namespace
