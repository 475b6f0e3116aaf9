// The run reports as Legdesk reaches them: the run search's Print for the selection, the editor's
// stop list and directions Print for the open run, and the warnings' Print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_search_window.h"
#include "tests/runs/editor_fixture.h"

namespace zv::runs {
namespace {

// The report choosers open as windows of their own.
QList<QWidget*> choosers() {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmRptSel") && w->isVisible()) {
            found << w;
        }
    }
    return found;
}

void closeChoosers() {
    for (QWidget* w : choosers()) {
        w->close();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WiringReports, PrintOpensTheReportsOfTheSelectionAndOfTheOpenRun) {
    test::RunProgramFixture f;
    {
        RunSearchWindow search(f.ctx);
        search.cmdSearch_Click();
        auto* print = ui::find<QPushButton>(&search, "PrintIt");
        ASSERT_TRUE(print->isEnabled());
        print->click();
        ASSERT_EQ(choosers().size(), 1);
        closeChoosers();
    }
    QPointer<RunEditorWindow> editor =
        RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
    ASSERT_TRUE(editor);
    for (const char* name : {"PrintStops", "PrintDir"}) {
        auto* print = ui::find<QPushButton>(editor.data(), QString::fromLatin1(name));
        ASSERT_TRUE(print->isEnabled()) << name;
        print->click();
        EXPECT_EQ(choosers().size(), 1) << name;
        closeChoosers();
    }
    EXPECT_TRUE(f.messages.shown().empty());
    delete editor.data();
}

}  // namespace
}  // namespace zv::runs
