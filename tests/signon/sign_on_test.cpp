/*
 * Signs users on through the real window and opens the real main menu, both on a temporary
 * installation with its own databases. SignOnProgram supplies the context that the windows work
 * on, and signOnWith plays the user at the keyboard. RecordingPrograms and ScriptedMessages stand
 * in for starting programs and showing message boxes, so the tests read what would have been
 * started or said. Both are created before the window or menu they serve, since a click may start
 * a program or raise a message at once.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "foundation/connections.h"
#include "foundation/rights.h"
#include "foundation/startup.h"
#include "installation/users.h"
#include "platform/system/credentials.h"
#include "platform/ui/find.h"
#include "signon/main_menu_window.h"
#include "signon/menu_items.h"
#include "signon/sign_on_window.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

using namespace zv;

namespace {

// Opens the two databases of the installation and gathers them in a context. Tests may change ctx
// before they build a window on it, for instance to set the user or the rights.
struct SignOnProgram {
    explicit SignOnProgram(const test::TempInstallation& inst) {
        ctx.paths.progPath = inst.folder(install::Folder::Program);
        ctx.paths.configDir = inst.configDir();
        // Opened read-only, so whatever signs on through this context cannot change the users
        // file. Tests that need another user or a damaged table write through a connection of
        // their own.
        ctx.security = db::Connection::open(inst.path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
        ctx.zivavid = db::Connection::open(inst.path(install::DatabaseFile::Routing));
        // Ending the program counts as a failure unless a test expects it and puts its own
        // function here.
        ctx.endProcess = [](int code) { ADD_FAILURE() << "the program was shut down with " << code; };
    }
    AppContext ctx;
};

// Clears both boxes first, because a test may sign on several times in the same window and the
// keys would be added to the previous entry. Real key and mouse events are used, so the boxes and
// the button take part as they do for a user.
void signOnWith(signon::SignOnWindow& window, const QString& user, const QString& password) {
    auto* id = ui::find<QLineEdit>(&window, "txtUserId");
    auto* pw = ui::find<QLineEdit>(&window, "txtPassword");
    id->clear();
    pw->clear();
    QTest::keyClicks(id, user);
    QTest::keyClicks(pw, password);
    QTest::mouseClick(ui::find<QPushButton>(&window, "cmdOK"), Qt::LeftButton);
}

}  // namespace

// Four attempts in one window: a wrong password, an unknown user, a user without rights and
// finally a good pair. The first three must start nothing and leave the window open.
TEST(SignOn, AGoodPairStartsTheMenuWithAProofAndABadOneIsRefusedAlike) {
    auto inst = test::TempInstallation::demo();
    SignOnProgram program(*inst);
    test::RecordingPrograms programs;
    test::ScriptedMessages messages;
    signon::SignOnWindow window(program.ctx, "LEGDESK");
    window.show();

    signOnWith(window, inst->userId(), "not the password");
    const QString wrongPassword = ui::find<QLabel>(&window, "lblMessage")->text();
    signOnWith(window, "NOBODY", inst->password());
    const QString wrongUser = ui::find<QLabel>(&window, "lblMessage")->text();
    EXPECT_FALSE(wrongPassword.isEmpty());
    // The two texts must be equal, so the answer does not tell whether a user id exists.
    EXPECT_EQ(wrongPassword, wrongUser);
    EXPECT_TRUE(programs.started.empty());
    EXPECT_TRUE(window.isVisible());

    // The right password of a user who holds no right: the menu would send the user straight back here.
    install::setUser(inst->layout(), "VISITOR", "visitor pw", std::nullopt);
    signOnWith(window, "VISITOR", "visitor pw");
    // Exactly one: the two earlier refusals were written to lblMessage and raised no message box.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Do Not Have Authority");
    EXPECT_TRUE(programs.started.empty());
    EXPECT_TRUE(window.isVisible());

    // The id is accepted in lower case and passed on as typed, while the rights below are loaded
    // under its original spelling.
    signOnWith(window, inst->userId().toLower(), inst->password());
    ASSERT_EQ(programs.started.size(), 1u);
    const auto& start = programs.started[0];
    EXPECT_EQ(start.program, "Hubmenu");
    EXPECT_EQ(start.arguments, QStringList{inst->userId().toLower()});
    const auto proof = std::find_if(start.environment.begin(), start.environment.end(),
                                    [](const QString& e) { return e.startsWith("ZIVAVID_SIGNON="); });
    // The next check reads through this iterator, so the test must stop here if the entry is
    // absent.
    ASSERT_NE(proof, start.environment.end());
    Rights rights;
    // LoadRights reports success with a false result. "ZIVAVID_SIGNON=" has 15 characters, so
    // mid(15) is the bare proof, and loading the rights with it shows that the started program
    // could really use it.
    EXPECT_FALSE(rights.LoadRights(*program.ctx.security, inst->userId(), proof->mid(15)));
    EXPECT_FALSE(window.isVisible());
}

TEST(SignOn, AUsersFileWithoutItsTableIsSaidAndEndsTheProgramInsteadOfCrashing) {
    auto inst = test::TempInstallation::demo();
    // The table is dropped before SignOnProgram opens the file, so the connection itself succeeds
    // and the trouble comes up when the user signs on.
    db::Connection::open(inst->path(install::DatabaseFile::Users))->execute(db::Sql("DROP TABLE VORDU"));
    SignOnProgram program(*inst);
    std::vector<int> endedWith;
    // Replaces the function that would fail the test. The codes go into a vector, so the
    // comparison with {1} also proves that the program was ended once and not twice.
    program.ctx.endProcess = [&](int code) { endedWith.push_back(code); };
    test::RecordingPrograms programs;
    test::ScriptedMessages messages;
    signon::SignOnWindow window(program.ctx, "HUBMENU");
    window.show();

    signOnWith(window, inst->userId(), inst->password());

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("VORDU"));
    EXPECT_EQ(endedWith, std::vector<int>{1});
    EXPECT_TRUE(programs.started.empty());
}

// The tag is compared without regard to case or a trailing blank. Other tags, the empty one
// included, lead to Hubmenu.
TEST(SignOn, TheCompactProgramsTagLeadsBackToIt) {
    EXPECT_EQ(signon::SignOnWindow::nextProgram("ZEVAVAD"), "Zevavad");
    EXPECT_EQ(signon::SignOnWindow::nextProgram("zevavad "), "Zevavad");
    for (const char* tag : {"HUBMENU", "LEGDESK", "ROUTE", ""}) {
        EXPECT_EQ(signon::SignOnWindow::nextProgram(tag), "Hubmenu");
    }
}

TEST(MainMenu, EveryItemHasItsOwnRightAndAMissingRightOrProgramIsSaid) {
    const auto items = signon::menuItems();
    ASSERT_EQ(items.size(), 30u);
    // A set drops duplicates, so 30 entries from 30 items means that no two items share a right or
    // a program.
    QSet<QString> codes, programsSeen;
    for (const auto& item : items) {
        codes.insert(item.rightCode);
        programsSeen.insert(item.program);
    }
    EXPECT_EQ(codes.size(), 30);
    EXPECT_EQ(programsSeen.size(), 30);

    auto inst = test::TempInstallation::demo();
    install::setUser(inst->layout(), "CLERK", "clerk pass", install::parseRights("RTG300"));
    SignOnProgram program(*inst);
    program.ctx.userId = "CLERK";
    program.ctx.rights = std::make_unique<Rights>();
    // The rights are loaded with a proof from a genuine sign-on, as the menu program would receive
    // it. value() throws if the sign-on was refused, which would fail the test at this point.
    ASSERT_FALSE(program.ctx.rights->LoadRights(
        *program.ctx.security, "CLERK", signOn(*program.ctx.security, "CLERK", "clerk pass").value()));
    test::RecordingPrograms programs;
    test::ScriptedMessages messages;
    signon::MainMenuWindow menu(program.ctx);

    ui::find<QAction>(&menu, "mnuStudents")->trigger();  // RTG302: not granted
    EXPECT_TRUE(programs.started.empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Do Not Have Authority");

    ui::find<QAction>(&menu, "mnuLegdesk")->trigger();  // RTG300: granted
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "Legdesk");
    EXPECT_EQ(programs.started[0].arguments, QStringList{"CLERK"});

    // The same granted item is used again, so a missing right cannot be the cause and the message
    // must be about the program. The earlier message is cleared to keep the count at one.
    programs.startSucceeds = false;  // not installed
    messages.clear();
    ui::find<QAction>(&menu, "mnuLegdesk")->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("Legdesk"));
    EXPECT_TRUE(messages.shown()[0].text.contains("not installed"));
}

TEST(MainMenu, TheDistrictNameIsShownAsItStandsAndTheMenuStaysOnTheScreen) {
    // The name is typed by whoever keeps the district's settings; every user's menu shows it. Markup in
    // it is text: a picture tag would otherwise size the menu by a picture, or read a file such as
    // /dev/zero until memory runs out.
    const QString names[] = {
        QStringLiteral("Consolidated Independent Unified Public School District Number Two Hundred "
                       "Forty-Seven of the Greater Lakemont Metropolitan Area and Townships"),
        QStringLiteral("<img width=\"3000\" height=\"3000\">Lakemont"),
        QStringLiteral("Lakemont").repeated(40),  // no place to wrap
    };
    auto inst = test::TempInstallation::demo();
    for (const QString& name : names) {
        // Adds the name to the failure output; otherwise a failed check would not show which of
        // the three names caused it.
        SCOPED_TRACE(name.toStdString());
        // The name is written before the context and the menu are created, so the menu of this
        // round reads the new one.
        db::Connection::open(inst->path(install::DatabaseFile::Routing))
            ->execute(db::Sql("UPDATE DISTRICT SET DistName = ?", {name}));
        SignOnProgram program(*inst);
        program.ctx.userId = inst->userId();
        signon::MainMenuWindow menu(program.ctx);
        // The menu has to be shown before it is measured, because its layout gives the final sizes
        // then.
        menu.show();

        auto* heading = ui::find<QLabel>(&menu, "lblDistrict");
        // text() returns the string as it was set even when a label renders it as markup, so this
        // check alone would not notice a picture. The size checks below do: a picture 3000 wide
        // would push the menu past a smaller screen.
        EXPECT_EQ(heading->text(), name);
        const QRect screen = menu.screen()->availableGeometry();
        EXPECT_LE(menu.frameGeometry().width(), screen.width());
        EXPECT_LE(menu.frameGeometry().height(), screen.height());
        // A menu that fits the screen could still cut off its buttons. Their positions are
        // relative to their own parents, so each is mapped to the menu before its whole rectangle
        // is tested.
        for (auto* button : menu.findChildren<QPushButton*>()) {
            EXPECT_TRUE(menu.rect().contains(QRect(button->mapTo(&menu, QPoint(0, 0)), button->size())))
                << button->objectName().toStdString();
        }
    }
}
