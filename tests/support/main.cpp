// The main() of every test executable: a Qt application (offscreen when no display is set) around
// GoogleTest, so that widgets, timers and local sockets work in any test.
#include <gtest/gtest.h>

#ifdef HAVE_ZIVAVID_UI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
#ifdef HAVE_ZIVAVID_UI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
