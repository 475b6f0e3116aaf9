// "Work with Map" from the real editor to a map that answers: the requests, the hand-off files, and the
// traced run taken over when RunDone.txt says it was saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "tests/runs/editor_fixture.h"

using namespace zv;

TEST(EditorMap, WorkWithMapHandsTheRunOverAndTakesTheTraceBack) {
    test::RunProgramFixture f;
    // The map answers each request at once, which lets the editor go on to the next; the list
    // keeps what was sent.
    std::vector<maplink::MapRequest> requests;
    maplink::MapLinkServer map([&](const std::shared_ptr<maplink::MapCall>& call) {
        requests.push_back(call->request());
        call->reply(maplink::MapReply::okay());
    });
    map.listen(maplink::mapLinkName());
    // The apostrophe is the point: the bound value has to reach the map as 'O''HARA' inside the
    // SQL text.
    f.state.lastStopSearch = db::Sql("SELECT * FROM STOP WHERE STOPID = ?", {"O'HARA"});

    auto* editor = runs::RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
    ASSERT_NE(editor, nullptr);
    editor->show();
    ui::find<QPushButton>(editor, "MapIt")->click();
    auto* waiter = editor->findChild<runs::MapResultWaiter*>();
    ASSERT_NE(waiter, nullptr);
    // qWaitFor keeps the event loop running, without which neither the map's end nor the editor's
    // would get its messages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiter->waiting(); }, 5000)) << "the map has answered";

    // The order is fixed: show the map, send the points of the last stop search, show the map
    // again, start the run.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].script, "ShowMap");
    EXPECT_EQ(requests[1].script, "Show.ShowPoints");
    EXPECT_TRUE(requests[1].text(3).contains("'O''HARA'"))
        << "the stop search travels with its values escaped";
    EXPECT_EQ(requests[2].script, "ShowMap");
    EXPECT_EQ(requests[3].script, "StartRun");
    EXPECT_EQ(requests[3].text(2), "NO");
    EXPECT_EQ(requests[3].text(3), "seconds");
    // The hand-off row in the work database says End because the end time anchors this run.
    const auto startEnd = f.ctx.work->firstRow("SELECT * FROM StartEnd");
    EXPECT_EQ(startEnd->text("RUN"), "E001-A01");
    EXPECT_EQ(startEnd->text("STARTOREND"), "End");
    EXPECT_EQ(startEnd->text("CALCTIME"), "08:40:00");
    EXPECT_FALSE(editor->isEnabled()) << "the editor waits for the map";

    // Plays the map's part once the trace is saved; poll() then looks for the file at once.
    sys::writeFileAtomically(f.ctx.paths.progPath + "RunDone.txt", "16,Run Saved.\r\n");
    waiter->poll();
    // Objects given to deleteLater are destroyed only when their deferred event is handled, so it
    // is sent by hand here and in the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(ui::find<QLabel>(editor, "MapitText")->isHidden());
    EXPECT_EQ(f.value("SELECT REGENERATE FROM RUN WHERE RUN = 'E001-A01'").toInt(), 0);
    // The editor was opened on the fixture's context and state, so it has to go before them.
    delete editor;
}

// The map never answers, answers after Cancel, dies, or the editor is closed during the wait: the wait
// window's Cancel is live all along, nothing more is sent, no hand-off file is written, and nothing ends
// the program.
TEST(EditorMap, EveryWaitForTheMapEndsAndWritesNothing) {
    enum class Fault { NeverAnswers, CancelThenAnswer, Dies, EditorClosed };
    for (const Fault fault :
         {Fault::NeverAnswers, Fault::CancelThenAnswer, Fault::Dies, Fault::EditorClosed}) {
        SCOPED_TRACE(static_cast<int>(fault));
        test::RunProgramFixture f;
        // Holding the calls keeps them open and unanswered.
        std::vector<std::shared_ptr<maplink::MapCall>> held;
        // A pointer, so that the map can be destroyed in mid-call.
        auto map = std::make_unique<maplink::MapLinkServer>(
            [&](const std::shared_ptr<maplink::MapCall>& call) { held.push_back(call); });
        map->listen(maplink::mapLinkName());
        // The 200 ms let the timeout come quickly. The 60000 ms of the other rounds outlast the
        // 5000 ms waits below, so a timeout cannot be what ends them.
        f.ctx.mapTimeoutMs = fault == Fault::NeverAnswers ? 200 : 60000;
        f.state.lastStopSearch = db::Sql("SELECT * FROM STOP");  // shown before any file is written

        // Becomes null if closing destroys the editor.
        QPointer<runs::RunEditorWindow> editor =
            runs::RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
        ASSERT_TRUE(editor);
        editor->show();
        const QByteArray runsBefore = sys::readFile(f.ctx.paths.progPath + "Runs.txt").value_or("");
        ui::find<QPushButton>(editor, "MapIt")->click();
        QWidget* wait = nullptr;
        // The wait window is a window of its own; asking for a visible one skips any left over
        // from an earlier round.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "MAPWAIT" && w->isVisible()) {
                wait = w;
            }
        }
        ASSERT_NE(wait, nullptr);
        auto* cancel = ui::find<QPushButton>(wait, "Cancel");
        EXPECT_FALSE(editor->isEnabled());
        EXPECT_TRUE(cancel->isEnabled()) << "Cancel stays live while the editor waits";
        // The other faults strike during a call, and held[0] needs one.
        if (fault != Fault::NeverAnswers) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held.empty(); }, 5000));
        }
        switch (fault) {
            case Fault::NeverAnswers:
                break;
            case Fault::CancelThenAnswer:
                // Cancel comes first, so the okay arrives too late and must not set off the next
                // request.
                cancel->click();
                held[0]->reply(maplink::MapReply::okay());
                break;
            case Fault::Dies:
                map.reset();
                break;
            case Fault::EditorClosed:
                editor->close();
                break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor || editor->isEnabled(); }, 5000));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // At most one and not exactly one, since the timeout round does not wait for the request
        // to arrive.
        EXPECT_LE(held.size(), 1u) << "nothing follows the first request";
        EXPECT_EQ(sys::readFile(f.ctx.paths.progPath + "Runs.txt").value_or(""), runsBefore)
            << "no run record";
        if (map && !held.empty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return held[0]->linkClosed(); }, 5000));
        }
        if (editor) {
            EXPECT_EQ(editor->findChild<runs::MapResultWaiter*>(), nullptr);
            delete editor.data();
        }
        QStringList told;
        for (const sys::Message& m : f.messages.shown()) {
            told << m.text;
        }
        // The timeout and the map's end are told to the user; a Cancel or a close by the user
        // stays silent.
        const QStringList expected = fault == Fault::NeverAnswers ? QStringList{runs::mapTimeoutText()}
                                     : fault == Fault::Dies       ? QStringList{runs::mapNotRunningText()}
                                                                  : QStringList{};
        EXPECT_EQ(told, expected);
    }
}
