#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/mnemonics.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

// The conventions installed for one test, with the sizes kept in a file of its own.
class Conventions {
public:
    Conventions() { installWindowConventions(m_dir.filePath("windows.ini")); }
    ~Conventions() { removeWindowConventions(); }
    Conventions(const Conventions&) = delete;
    Conventions& operator=(const Conventions&) = delete;

private:
    QTemporaryDir m_dir;
};

// A window with Exit as its cancel button, as the programs' windows have it.
class ExitWindow : public QDialog {
public:
    explicit ExitWindow(QWidget* opener = nullptr) : QDialog(opener) {
        setObjectName("frmExitWindow");
        auto* layout = new QVBoxLayout(this);
        exit = new QPushButton("Exit", this);
        layout->addWidget(exit);
        setCancelButton(exit);
        QObject::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    }
    QPushButton* exit;
};

QRect freeArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace

TEST(WindowFrame, EscapeClosesAWindowOpenedFromAnotherButNeverAMainWindow) {
    Conventions conventions;
    ExitWindow main;
    main.show();
    markMainWindows();
    ASSERT_TRUE(isMainWindow(&main));
    QTest::keyClick(&main, Qt::Key_Escape);
    QTest::keyClick(main.exit, Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible());

    ExitWindow dialog(&main);
    dialog.show();
    EXPECT_FALSE(isMainWindow(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WindowFrame, AWindowOpensOnTheScreenNoLargerThanItsFreeAreaAndADialogOnItsOpener) {
    Conventions conventions;
    QWidget main;
    main.setObjectName("frmMain");
    main.resize(3000, 2000);
    main.move(-500, 5000);
    main.show();
    const QRect free = freeArea();
    EXPECT_TRUE(free.contains(main.frameGeometry()));

    main.resize(600, 400);
    main.move(free.topLeft() + QPoint(20, 20));
    ExitWindow dialog(&main);
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_LE((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
}

TEST(WindowFrame, SizesArePerWindowAndUserAndAMainWindowAlsoKeepsItsPosition) {
    QTemporaryDir dir;
    installWindowConventions(dir.filePath("windows.ini"));
    const QPoint at = freeArea().topLeft() + QPoint(40, 30);
    {
        setWindowMemoryUser("ANNA");
        QWidget window;
        window.setObjectName("frmRuns");
        window.show();
        window.resize(520, 330);
        window.move(at);
        window.close();
    }
    const auto reopened = [](const QString& user) {
        setWindowMemoryUser(user);
        auto window = std::make_unique<QWidget>();
        window->setObjectName("frmRuns");
        window->resize(300, 200);
        window->show();
        return window;
    };
    const auto again = reopened("ANNA");
    EXPECT_EQ(again->size(), QSize(520, 330));
    EXPECT_EQ(again->pos(), at);
    EXPECT_EQ(reopened("BEN")->size(), QSize(300, 200));
    setWindowMemoryUser({});
    removeWindowConventions();
}

TEST(WindowFrame, CaptionsGetMnemonicsThatRepeatNeitherInAWindowNorBesideATab) {
    // Given letters stay, a repeated one moves, captions without one get a free one, and a tab page
    // may reuse a letter of another page but none of the controls around the tabs.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* find = new QPushButton("&Find Now");
    auto* fresh = new QPushButton("Fresh Start");
    auto* repeated = new QPushButton("&First");
    auto* box = new QLineEdit;
    auto* label = new QLabel("Name:");
    label->setBuddy(box);
    auto* tabs = new Tabs("tabs");
    auto* one = new QCheckBox("Nothing", tabs->addPage("one", "One"));
    auto* two = new QCheckBox("Nothing", tabs->addPage("two", "Two"));
    for (QWidget* w : std::initializer_list<QWidget*>{find, fresh, repeated, label, box, tabs}) {
        layout->addWidget(w);
    }
    assignMnemonics(&window);

    EXPECT_EQ(find->text(), "&Find Now");
    EXPECT_EQ(withoutMnemonic(fresh->text()), "Fresh Start");
    EXPECT_EQ(withoutMnemonic(repeated->text()), "First");
    QSet<QChar> outside;
    for (const QString& caption : {find->text(), fresh->text(), repeated->text(), label->text()}) {
        const QChar c = mnemonicOf(caption);
        ASSERT_FALSE(c.isNull()) << caption.toStdString();
        EXPECT_FALSE(outside.contains(c)) << caption.toStdString();
        outside.insert(c);
    }
    EXPECT_EQ(mnemonicOf(one->text()), mnemonicOf(two->text()));
    EXPECT_FALSE(outside.contains(mnemonicOf(one->text())));
    // The tabs stand beside the controls around them: a letter each, none of theirs.
    for (int i = 0; i < tabs->count(); ++i) {
        const QChar c = mnemonicOf(tabs->tabText(i));
        ASSERT_FALSE(c.isNull()) << tabs->tabText(i).toStdString();
        EXPECT_FALSE(outside.contains(c)) << tabs->tabText(i).toStdString();
        outside.insert(c);
    }
}

TEST(WindowFrame, MenuItemsGetMnemonicsOfTheirOwnInEachMenu) {
    // The main menu's Maintain items: a given letter stays, the others get free ones of that menu,
    // and a menu opened from it has its own.
    QMainWindow window;
    QMenu* maintain = window.menuBar()->addMenu("Maintain");
    QAction* update = maintain->addAction("Student &Update");
    QAction* recalc = maintain->addAction("Recalc Passenger Counts");
    QAction* renumber = maintain->addAction("Renumber Runs");
    QAction* deadHead = maintain->addAction("Prepare Dead Head");
    QMenu* database = maintain->addMenu("Database");
    QAction* compact = database->addAction("Compact Databases");
    assignMnemonics(&window);

    EXPECT_FALSE(mnemonicOf(maintain->title()).isNull());
    EXPECT_EQ(update->text(), "Student &Update");
    QSet<QChar> letters;
    for (const QAction* action : maintain->actions()) {
        const QChar c = mnemonicOf(action->text());
        ASSERT_FALSE(c.isNull()) << action->text().toStdString();
        EXPECT_FALSE(letters.contains(c)) << action->text().toStdString();
        letters.insert(c);
    }
    EXPECT_EQ(withoutMnemonic(recalc->text()), "Recalc Passenger Counts");
    EXPECT_EQ(withoutMnemonic(renumber->text()), "Renumber Runs");
    EXPECT_EQ(withoutMnemonic(deadHead->text()), "Prepare Dead Head");
    EXPECT_EQ(withoutMnemonic(database->title()), "Database");
    EXPECT_FALSE(mnemonicOf(compact->text()).isNull());
}

TEST(WindowFrame, AControlMadeAfterTheWindowShowedGetsAMnemonicOfItsOwnWhenItShows) {
    Conventions conventions;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* find = new QPushButton("Find");
    layout->addWidget(find);
    window.show();
    ASSERT_EQ(mnemonicOf(find->text()), u'f');
    auto* later = new QPushButton("Fetch");
    layout->addWidget(later);
    later->show();
    zv::test::runPending();
    EXPECT_EQ(withoutMnemonic(later->text()), "Fetch");
    EXPECT_FALSE(mnemonicOf(later->text()).isNull());
    EXPECT_NE(mnemonicOf(later->text()), u'f');
    EXPECT_EQ(find->text(), "&Find");
}

TEST(WindowFrame, ACaptionWhoseLettersAreAllTakenKeepsNoMnemonic) {
    // The buttons claim their letters first; the labels whose letters they all hold, given one or
    // not, are left without, and a literal ampersand stays.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bad = new QPushButton("&Bad");
    auto* done = new QPushButton("&Done");
    auto* add = new QPushButton("&Add");
    std::vector<QLabel*> labels;
    for (const char* text : {"&Dab:", "A && B:"}) {
        auto* box = new QLineEdit;
        labels.push_back(new QLabel(text));
        labels.back()->setBuddy(box);
        layout->addWidget(labels.back());
        layout->addWidget(box);
    }
    layout->addWidget(bad);
    layout->addWidget(done);
    layout->addWidget(add);
    assignMnemonics(&window);

    EXPECT_EQ(bad->text(), "&Bad");
    EXPECT_EQ(done->text(), "&Done");
    EXPECT_EQ(add->text(), "&Add");
    EXPECT_EQ(labels[0]->text(), "Dab:");
    EXPECT_EQ(labels[1]->text(), "A && B:");
}

// A window of a box, a multi-line box, a list and the buttons given, each counting its clicks.
template <class Window>
struct EnterWindow {
    explicit EnterWindow(std::initializer_list<const char*> names) {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit;
        notes = new QPlainTextEdit;
        list = new QListWidget;
        list->addItem("row");
        list->setCurrentRow(0);
        QObject::connect(list, &QListWidget::itemActivated, [this] { ++activated; });
        for (QWidget* w : std::initializer_list<QWidget*>{box, notes, list})
            layout->addWidget(w);
        for (const char* name : names) {
            auto* button = new QPushButton(name);
            button->setObjectName(name);
            QObject::connect(button, &QPushButton::clicked, [this, name] { clicked << name; });
            layout->addWidget(button);
            buttons.push_back(button);
        }
    }
    QStringList enterIn(QWidget* focus) {
        clicked.clear();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        return clicked;
    }
    Window window;
    QLineEdit* box;
    QPlainTextEdit* notes;
    QListWidget* list;
    std::vector<QPushButton*> buttons;
    QStringList clicked;
    int activated = 0;
};

TEST(WindowFrame, WhenAWindowOpenedFromAnotherGoesTheFocusReturnsToTheControlThatHadIt) {
    // The opener's focus moved while the window was open (a refresh of its list); it comes back to
    // the control that had it, or to the default button when that control can no longer take it.
    for (const bool controlStaysEnabled : {true, false}) {
        SCOPED_TRACE(controlStaysEnabled ? "control enabled" : "control disabled");
        Conventions conventions;
        QWidget search;
        search.setObjectName("frmSearch");
        auto* layout = new QVBoxLayout(&search);
        auto* list = new QListWidget;
        auto* fresh = new QPushButton("New");
        auto* find = new QPushButton("Find Now");
        find->setDefault(true);
        for (QWidget* w : std::initializer_list<QWidget*>{list, fresh, find}) {
            layout->addWidget(w);
        }
        zv::test::showActive(search);
        list->setFocus();
        auto* editor = new ExitWindow;  // a window of its own, opened from the active search
        editor->setAttribute(Qt::WA_DeleteOnClose);
        zv::test::showActive(*editor);
        fresh->setFocus();
        list->setEnabled(controlStaysEnabled);
        editor->close();
        zv::test::showActive(search);
        EXPECT_EQ(search.focusWidget(), controlStaysEnabled ? static_cast<QWidget*>(list) : find);
    }
}

TEST(WindowFrame, EnterPressesTheFocusedButtonOrTheDefaultAndADialogChoosesNoDefaultOfItsOwn) {
    Conventions conventions;
    {
        // A window that is no dialog: its default answers Enter from a box, a focused button itself.
        EnterWindow<QWidget> w({"Delete", "Find"});
        setDefaultButton(w.buttons[1]);
        zv::test::showActive(w.window);
        EXPECT_EQ(w.enterIn(w.box), QStringList{"Find"});
        EXPECT_EQ(w.enterIn(w.buttons[0]), QStringList{"Delete"});
        EXPECT_EQ(w.enterIn(w.box), QStringList{"Find"}) << "the default stays after the focus left it";
        // A multi-line box takes Enter as a new line, a list opens its row: no button then.
        EXPECT_EQ(w.enterIn(w.notes), QStringList{});
        EXPECT_EQ(w.notes->toPlainText(), "\n");
        EXPECT_EQ(w.enterIn(w.list), QStringList{});
        EXPECT_EQ(w.activated, 1);
        w.buttons[1]->setEnabled(false);
        EXPECT_EQ(w.enterIn(w.box), QStringList{}) << "a disabled default does nothing";
    }
    {
        // A dialog whose first button is Delete and that has no default: Enter presses nothing.
        EnterWindow<QDialog> w({"Delete", "Close"});
        zv::test::showActive(w.window);
        EXPECT_EQ(defaultButtonOf(&w.window), nullptr);
        EXPECT_EQ(w.enterIn(w.box), QStringList{});
        EXPECT_EQ(w.enterIn(w.buttons[1]), QStringList{"Close"});
    }
}

TEST(WindowFrame, AClickTicksOrClearsACheckBoxAndNeverGreysIt) {
    CheckBox box("chkRIDEKINDS", "Show");
    box.setValueByCode(CheckBox::Grayed);
    box.click();
    EXPECT_EQ(box.value(), CheckBox::Ticked);
    box.click();
    EXPECT_EQ(box.value(), CheckBox::Clear);
    box.click();
    EXPECT_EQ(box.value(), CheckBox::Ticked);
}
