// "Show" on the map from the stop, school and student windows, under a map that misbehaves: the map
// never answers, answers after the bound, the user presses again, the map dies, or the window is
// closed during the wait. Every press returns at once and no event loop of the window's own waits for
// the map; the wait ends with the one expected message or none; a request given up is dropped at the
// map; nothing is written and the program goes on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QPointer>
#include <QTest>
#include <QThread>

#include "places/schools/school_editor.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "runs/handoff/map_hand_off.h"
#include "students/map/map_messages.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"
#include "tests/places/school_desk.h"
#include "tests/places/stops_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;

namespace {

// The fault decides two things in the test: the bound the window is opened with, and the branch
// that disturbs the wait after the press.
enum class Fault { NeverAnswers, AnswersLate, SecondPress, Dies, WindowClosed };

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::NeverAnswers:
            return "never answers";
        case Fault::AnswersLate:
            return "answers late";
        case Fault::SecondPress:
            return "second press";
        case Fault::Dies:
            return "dies";
        case Fault::WindowClosed:
            return "window closed";
    }
    // The switch has a case for each enumerator and no default, so this line serves only a value
    // outside the enum.
    return "";
}

// The student program with its search window, as its main() opens it.
class StudentsDesk final : public test::ProgramDesk {
public:
    StudentsDesk() : ProgramDesk(students::studentsStartOptions()) {}
    // The window is built on the base's ctx, so it is destroyed here, while the desk is still
    // whole.
    ~StudentsDesk() override { search.reset(); }

    // The search window, opened with every map call bound by `timeoutMs`, has found one student on the map.
    static std::unique_ptr<StudentsDesk> foundLocated(int timeoutMs) {
        auto desk = std::make_unique<StudentsDesk>();
        // The bound is set before the window is built, so it is in place however early the window
        // reads it.
        desk->ctx.mapTimeoutMs = timeoutMs;
        desk->search = std::make_unique<students::StudentSearchWindow>(
            desk->ctx, students::studentSearchActions(desk->ctx));
        desk->search->show();
        // coalesce turns a missing coordinate into 0, so a student with XPOS NULL is left out just
        // like one with XPOS 0. MIN settles on a single student, the same one on each run over the
        // same data.
        const QString stuId =
            desk->value(
                    "SELECT MIN(STUDENT.STUID) FROM STUDENT INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = "
                    "STUDENT.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND coalesce(STU_ADDR.XPOS, 0) "
                    "<> 0 AND coalesce(STU_ADDR.YPOS, 0) <> 0")
                .toString();
        test::type(desk->search.get(), QStringLiteral("txtSTUID"), stuId);
        test::click(desk->search.get(), QStringLiteral("cmdSearch"));
        return desk;
    }

    std::unique_ptr<students::StudentSearchWindow> search;
};

// A program with the window open whose button shows its selection on the map.
struct Scene {
    // The desk owns the window's program. It is declared first so that it is destroyed last, after
    // the pointer to its window.
    std::unique_ptr<test::ProgramDesk> desk;
    // A QPointer turns null when the widget is destroyed, so the test can ask after a fault
    // whether the window still exists without touching a dead object.
    QPointer<QWidget> window;
    QString button;
};

// One row of the table below: the label used in failure traces and the function that builds a
// fresh Scene.
struct Caller {
    const char* name;
    // The program is prepared with every map call bound by `timeoutMs`, and its window opened.
    std::function<Scene(int timeoutMs)> open;
};

const Caller Callers[] = {
    {"stop search, Show Stops",
     [](int timeoutMs) {
         auto desk = std::make_unique<test::StopsTestDesk>();
         // StopsTestDesk shows its windows in its constructor, so the bound can only be set
         // afterwards. It has to be there before the map button is pressed.
         desk->ctx.mapTimeoutMs = timeoutMs;
         QWidget* search = desk->search();
         test::click(search, QStringLiteral("cmdSearch"));
         return Scene{std::move(desk), search, QStringLiteral("cmdShowStops")};
     }},
    {"school search, Show Schools",
     [](int timeoutMs) {
         auto desk = std::make_unique<test::SchoolDesk>();
         desk->ctx.mapTimeoutMs = timeoutMs;
         desk->findSchools();
         // The pointer is taken before the desk is moved into the Scene, because the local desk is
         // empty afterwards. The move hands over ownership only, so the window stays where it is.
         QWidget* search = &desk->search();
         return Scene{std::move(desk), search, QStringLiteral("cmdShowSchools")};
     }},
    {"school editor, Show School",
     [](int timeoutMs) {
         auto desk = std::make_unique<test::SchoolDesk>();
         desk->ctx.mapTimeoutMs = timeoutMs;
         desk->editSchool(QStringLiteral("E001"));
         QWidget* editor = desk->editor();
         return Scene{std::move(desk), editor, QStringLiteral("cmdShowSchools")};
     }},
    {"student search, Show Students",
     [](int timeoutMs) {
         auto desk = StudentsDesk::foundLocated(timeoutMs);
         QWidget* search = desk->search.get();
         return Scene{std::move(desk), search, QStringLiteral("cmdShowStudents")};
     }},
    {"student window, Show Student",
     [](int timeoutMs) {
         auto desk = StudentsDesk::foundLocated(timeoutMs);
         // The search was for one student number, so row 0 is the located student. cmdEdit opens
         // the student's window, which is then looked up by its object name.
         test::selectRow(desk->search.get(), QStringLiteral("lstStudent"), 0);
         test::click(desk->search.get(), QStringLiteral("cmdEdit"));
         QWidget* student = test::openWindow(QStringLiteral("frmStudent"));
         return Scene{std::move(desk), student, QStringLiteral("cmdShow")};
     }},
};

// Every file of the program and data folders with a digest of its content.
QStringList folderState(const AppContext& ctx) {
    // Two snapshots are equal only if the same files exist with the same content. Hidden files and
    // subfolders count too, and a file that cannot be read is hashed as if it were empty.
    QStringList state;
    for (const QString& folder : {ctx.paths.progPath, ctx.paths.dataPath}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            state << path + u' ' +
                         QCryptographicHash::hash(sys::readFile(path).value_or(QByteArray()),
                                                  QCryptographicHash::Md5)
                             .toHex();
        }
    }
    // QDirIterator promises no order, so the entries are sorted to keep two snapshots of unchanged
    // folders equal.
    state.sort();
    return state;
}

// Keeps the order of arrival, so comparing the list checks which requests were made, how many, and
// in what sequence.
QStringList scripts(const std::vector<maplink::MapRequest>& requests) {
    QStringList names;
    for (const maplink::MapRequest& r : requests) {
        names << r.script;
    }
    return names;
}

// Lets what is on its way arrive: replies in the sockets, deferred deletes, queued calls.
void settle() {
    // One delivered event may post another, hence several rounds of up to about 20 ms each.
    // Deferred deletes are sent explicitly because processEvents alone does not carry them out
    // when no event loop is running.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

// Runs five callers against five faults, 25 scenes in all, each with a desk of its own so that no
// fault leaks into the next scene.
TEST(ShowOnMapFaults, EveryWaitEndsWithItsOneMessageDropsWhatIsGivenUpAndWritesNothing) {
    const Fault faults[] = {Fault::NeverAnswers, Fault::AnswersLate, Fault::SecondPress, Fault::Dies,
                            Fault::WindowClosed};
    for (const Caller& caller : Callers) {
        for (const Fault fault : faults) {
            SCOPED_TRACE(std::string(caller.name) + " / " + faultName(fault));
            const bool bounded = fault == Fault::NeverAnswers || fault == Fault::AnswersLate;
            // With 200 ms the bound itself ends the wait. With 60000 ms it lies far beyond the
            // 5000 ms the checks allow, so whatever ends the wait there must be the second press,
            // the map's end or the closing.
            Scene scene = caller.open(bounded ? 200 : 60000);
            test::ProgramDesk& desk = *scene.desk;
            ASSERT_TRUE(scene.window);

            // The map holds the first request and answers every later one.
            std::vector<std::shared_ptr<maplink::MapCall>> held;
            // The event loop depth at which the map's handler ran, one entry for each request.
            std::vector<int> loopLevels;
            desk.startMap();
            desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) {
                // qWaitFor and settle() pump events without entering QEventLoop::exec, so the
                // level is 0 here. A window that waited in a nested loop of its own would make it
                // 1 or more.
                loopLevels.push_back(QThread::currentThread()->loopLevel());
                if (held.empty()) {
                    // Keeping the shared pointer holds the call open without a reply, so the test
                    // can answer it later or ask whether its link was closed.
                    held.push_back(call);
                } else {
                    call->reply(maplink::MapReply::okay());
                }
            };
            desk.messages.clear();
            // Taken after the map has started and just before the press, so files written while
            // the scene was set up do not count as a change.
            const QStringList before = folderState(desk.ctx);

            test::click(scene.window, scene.button);
            EXPECT_TRUE(desk.requests.empty()) << "the press returns without waiting for the map";
            // An ASSERT, because the branches below use held[0].
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held.empty(); }, 5000))
                << "the request reaches the map";
            const auto told = [&] { return !desk.messages.shown().empty(); };
            switch (fault) {
                case Fault::NeverAnswers:
                    EXPECT_TRUE(QTest::qWaitFor(told, 5000)) << "the bound ends the wait";
                    break;
                case Fault::AnswersLate:
                    EXPECT_TRUE(QTest::qWaitFor(told, 5000)) << "the bound ends the wait";
                    // The message has already been shown, so this reply belongs to a request that
                    // was given up. It must bring neither a second message nor a Show.ShowPoints.
                    held[0]->reply(maplink::MapReply::okay());
                    break;
                case Fault::SecondPress:
                    // The map finishes the first request before it takes the next.
                    test::click(scene.window, scene.button);
                    held[0]->reply(maplink::MapReply::okay());
                    // The three are the held ShowMap, the ShowMap of the second press, and the
                    // Show.ShowPoints that follows once the second is answered with okay.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.requests.size() >= 3u; }, 5000))
                        << "the second press is shown";
                    break;
                case Fault::Dies:
                    desk.stopMap();
                    EXPECT_TRUE(QTest::qWaitFor(told, 5000)) << "the map's going ends the wait";
                    break;
                case Fault::WindowClosed:
                    scene.window->close();
                    EXPECT_TRUE(QTest::qWaitFor([&] { return held[0]->linkClosed(); }, 5000))
                        << "closing the window drops its request";
                    // The reply comes after the link is closed and must have no effect on a window
                    // that is gone.
                    held[0]->reply(maplink::MapReply::okay());
                    break;
            }
            // The checks below are mostly that something did not happen, so a stray reply or
            // message first gets time to arrive.
            settle();

            EXPECT_EQ(std::count(loopLevels.begin(), loopLevels.end(), 0), std::ssize(loopLevels))
                << "no event loop of the caller's own waited for the map";
            const QStringList expectedRequests = fault == Fault::SecondPress
                                                     ? QStringList{"ShowMap", "ShowMap", "Show.ShowPoints"}
                                                     : QStringList{"ShowMap"};
            EXPECT_EQ(scripts(desk.requests), expectedRequests) << "nothing follows a request given up";
            // When the map dies there is no map left to drop the request, so the check is left out
            // for that fault.
            if (fault != Fault::Dies) {
                EXPECT_TRUE(held[0]->linkClosed()) << "the map has dropped the request given up";
            }
            QStringList texts;
            for (const sys::Message& m : desk.messages.shown()) {
                texts << m.title + QStringLiteral(": ") + m.text;
            }
            const QString notRunning =
                students::mapNotRunningTitle() + QStringLiteral(": ") + students::mapNotRunningText();
            const QString timedOut =
                students::mapNotRunningTitle() + QStringLiteral(": ") + runs::mapTimeoutText();
            // A passed bound gives the timeout text and a dead map the not-running text, both
            // under the same title. A second press and a closed window give no message at all.
            const QStringList expectedTexts = bounded                ? QStringList{timedOut}
                                              : fault == Fault::Dies ? QStringList{notRunning}
                                                                     : QStringList{};
            EXPECT_EQ(texts, expectedTexts);
            QWidget* modal = QApplication::activeModalWidget();
            // The window under test may itself be modal, which is allowed. If closing has
            // destroyed it, scene.window is null and no modal window may remain.
            EXPECT_TRUE(modal == nullptr || modal == scene.window) << "no window is left waiting";
            EXPECT_EQ(folderState(desk.ctx), before) << "nothing is written";
            EXPECT_EQ(desk.endedWith, -1) << "the program goes on";
            if (fault != Fault::WindowClosed) {
                ASSERT_TRUE(scene.window);
                EXPECT_TRUE(scene.window->isVisible() && scene.window->isEnabled());
                scene.window->close();
            }
            // Lets the closed window's deferred delete run before the Scene takes the desk down.
            settle();
        }
    }
}
