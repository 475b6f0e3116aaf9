// A window comes back where it was closed under a real window manager: Xvfb and openbox on a free
// display, started and ended by the test, and a window of the frame in a process of its own.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>

#include "tests/support/programs.h"

namespace {

// An X server of its own on the first free display, with openbox managing its windows.
class Desktop {
public:
    Desktop() {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // The server chooses a free display and writes its number to standard output.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1366x768x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Nobody reads what the server and the window manager say: a full pipe would stop them.
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        QByteArray number;
        QDeadlineTimer deadline(30000);
        while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(500);
            number += m_server.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        // Once it manages windows, openbox runs its start-up command: the mark that it is ready.
        const QString ready = m_folder.filePath(QStringLiteral("ready"));
        m_manager.setProgram(QStringLiteral("openbox"));
        m_manager.setArguments(
            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start();
        m_ready = zv::test::eventually([&] { return QFileInfo::exists(ready); }, 30000);
    }
    ~Desktop() {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000)) {
                    process->kill();
                    process->waitForFinished(10000);
                }
            }
        }
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ready() const { return m_ready && m_manager.state() == QProcess::Running; }
    const QString& display() const { return m_display; }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    bool m_ready = false;
};

// What one opening of the probe window printed: its frame when opened, moved and closed.
struct Opening {
    int exitCode = -1;
    std::map<QString, QRect> frames;
    QString output;
};

Opening openWindow(const Desktop& desktop, const QTemporaryDir& dir, std::optional<QPoint> moveTo,
                   const QString& mode = {}) {
    QStringList arguments{dir.filePath(QStringLiteral("windows.ini"))};
    if (moveTo) {
        arguments << QString::number(moveTo->x()) << QString::number(moveTo->y());
    } else if (!mode.isEmpty()) {
        arguments << mode;
    }
    const zv::test::ProgramRun run = zv::test::runProgram(
        QStringLiteral("window_place_probe"), arguments, dir.path(),
        // On a real display the toolkit's D-Bus client keeps a buffer to the end, which the leak check
        // of a sanitized build would report as the probe's failure.
        {QStringLiteral("DISPLAY=") + desktop.display(), QStringLiteral("QT_QPA_PLATFORM=xcb"),
         QStringLiteral("LSAN_OPTIONS=detect_leaks=0")},
        60000);
    Opening opening{.exitCode = run.finished ? run.exitCode : -1, .output = run.output};
    static const QRegularExpression line(QStringLiteral(R"(^(\w+) (-?\d+) (-?\d+) (\d+) (\d+)$)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(run.output); it.hasNext();) {
        const auto m = it.next();
        opening.frames[m.captured(1)] =
            QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    }
    return opening;
}

TEST(WindowPlace, AWindowComesBackWhereItWasClosedFrameAndAllAndNeverWithItsTitleBarOffTheScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Desktop desktop;
    ASSERT_TRUE(desktop.ready()) << "Xvfb and openbox did not start";

    // Five openings, each moved somewhere else before it closes; the last moved near the top edge.
    // Each comes back with its client area where it stood when closed, asked of the window manager
    // before it frames the window, and, framed, as large as it was.
    const std::vector<QPoint> moves = {{300, 200}, {41, 77}, {700, 310}, {123, 450}, {520, 0}};
    std::optional<Opening> last;
    for (const QPoint& to : moves) {
        SCOPED_TRACE(QStringLiteral("moved to %1,%2").arg(to.x()).arg(to.y()).toStdString());
        const Opening opening = openWindow(desktop, dir, to);
        ASSERT_EQ(opening.exitCode, 0) << opening.output.toStdString();
        for (const char* line : {"placed", "opened", "closed", "client"}) {
            ASSERT_TRUE(opening.frames.count(QString::fromLatin1(line)))
                << line << opening.output.toStdString();
        }
        if (last) {
            EXPECT_EQ(opening.frames.at(QStringLiteral("placed")), last->frames.at(QStringLiteral("client")))
                << opening.output.toStdString();
            EXPECT_EQ(opening.frames.at(QStringLiteral("opened")).size(),
                      last->frames.at(QStringLiteral("closed")).size());
        }
        EXPECT_EQ(opening.frames.at(QStringLiteral("closed")).topLeft(), to)
            << "the window manager did not take the move";
        last = opening;
    }
    const std::optional<QRect> closedAt = last->frames.at(QStringLiteral("closed"));

    // Closed with its title bar above the screen, it comes back with the title bar on it.
    const Opening above = openWindow(desktop, dir, QPoint(400, -60));
    ASSERT_EQ(above.exitCode, 0) << above.output.toStdString();
    const Opening back = openWindow(desktop, dir, std::nullopt);
    ASSERT_EQ(back.exitCode, 0) << back.output.toStdString();
    ASSERT_TRUE(back.frames.count(QStringLiteral("placed"))) << back.output.toStdString();
    // Room is left above the client area for a title bar (openbox draws 24 pixels).
    EXPECT_GE(back.frames.at(QStringLiteral("placed")).top(), 20) << back.output.toStdString();
    EXPECT_EQ(back.frames.at(QStringLiteral("opened")).size(), closedAt->size());
}

TEST(WindowPlace, AWindowAsTallAsTheScreenOpenedFromAnotherFitsFrameAndAll) {
    // Add / Remove Runs, opened from the route editor: centred on its opener, it kept its title bar
    // above the screen.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Desktop desktop;
    ASSERT_TRUE(desktop.ready()) << "Xvfb and openbox did not start";
    const Opening opening = openWindow(desktop, dir, std::nullopt, QStringLiteral("tall"));
    ASSERT_EQ(opening.exitCode, 0) << opening.output.toStdString();
    ASSERT_TRUE(opening.frames.count(QStringLiteral("placed"))) << opening.output.toStdString();
    // The client area leaves room above it for a title bar and below it for a border (openbox draws
    // 24 and 1 pixels), so that the frame the window manager adds around it stays on the screen.
    const QRect placed = opening.frames.at(QStringLiteral("placed"));
    EXPECT_GE(placed.top(), 24) << opening.output.toStdString();
    EXPECT_LE(placed.bottom() + 1, 767) << opening.output.toStdString();
}

}  // namespace
