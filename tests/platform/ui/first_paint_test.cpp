#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "platform/ui/first_paint.h"

namespace {

class CountedPaints final : public QLabel {
public:
    CountedPaints() : QLabel(QStringLiteral("Routes")) {}
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// The loop ends only once the window has been painted, whether the paint comes after the report is
// armed or came before.
TEST(FirstPaintReport, TheLoopEndsAfterTheFirstWindowsPaint) {
    for (const bool paintedBeforeArming : {false, true}) {
        SCOPED_TRACE(paintedBeforeArming ? "painted before arming" : "painted after arming");
        CountedPaints window;
        zv::ui::FirstPaintReport report;
        window.show();
        if (paintedBeforeArming) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > 0; }));
        }
        report.arm();
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_GE(window.paints, 1);
    }
}

}  // namespace
