// "Work with Map" from the real editor to a map that answers: the requests, the hand-off files, and the
// traced run taken over when RunDone.txt says it was saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/handoff/map_result_waiter.h"
#include "tests/runs/editor_fixture.h"

using namespace zv;

TEST(EditorMap, WorkWithMapHandsTheRunOverAndTakesTheTraceBack) {
    test::RunProgramFixture f;
    std::vector<maplink::MapRequest> requests;
    maplink::MapLinkServer map([&](const std::shared_ptr<maplink::MapCall>& call) {
        requests.push_back(call->request());
        call->reply(maplink::MapReply::okay());
    });
    map.listen(maplink::mapLinkName());
    f.state.lastStopSearch = db::Sql("SELECT * FROM STOP WHERE STOPID = ?", {"O'HARA"});

    auto* editor = runs::RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
    ASSERT_NE(editor, nullptr);
    editor->show();
    ui::find<QPushButton>(editor, "MapIt")->click();

    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].script, "ShowMap");
    EXPECT_EQ(requests[1].script, "Show.ShowPoints");
    EXPECT_TRUE(requests[1].text(3).contains("'O''HARA'"))
        << "the stop search travels with its values escaped";
    EXPECT_EQ(requests[2].script, "ShowMap");
    EXPECT_EQ(requests[3].script, "StartRun");
    EXPECT_EQ(requests[3].text(2), "NO");
    EXPECT_EQ(requests[3].text(3), "seconds");
    const auto startEnd = f.ctx.work->firstRow("SELECT * FROM StartEnd");
    EXPECT_EQ(startEnd->text("RUN"), "E001-A01");
    EXPECT_EQ(startEnd->text("STARTOREND"), "End");
    EXPECT_EQ(startEnd->text("CALCTIME"), "08:40:00");
    EXPECT_FALSE(editor->isEnabled()) << "the editor waits for the map";

    auto* waiter = editor->findChild<runs::MapResultWaiter*>();
    ASSERT_NE(waiter, nullptr);
    sys::writeFileAtomically(f.ctx.paths.progPath + "RunDone.txt", "16,Run Saved.\r\n");
    waiter->poll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(ui::find<QLabel>(editor, "MapitText")->isHidden());
    EXPECT_EQ(f.value("SELECT REGENERATE FROM RUN WHERE RUN = 'E001-A01'").toInt(), 0);
    delete editor;
}
