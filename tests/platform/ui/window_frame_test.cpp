#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "platform/ui/mnemonics.h"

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
