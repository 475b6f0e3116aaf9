/*
 * Starts a Chromium process and exchanges JSON messages with it over a pair of pipes, one request
 * at a time. The constructor spawns the browser, opens a tab and keeps its session id, which later
 * page calls carry. Requests go through call(), which writes the message and reads until the
 * answer with the same id arrives, queuing events met on the way. waitForEvent() looks through
 * that queue before it reads more, so an event that overtakes an answer is not lost. The
 * destructor ends the whole process group before the profile folder is removed.
 */
#include "tests/web/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <string>
#include <vector>

extern char** environ;

namespace zv::test {

namespace {

constexpr int WaitMs = 30000;  // the bound of every wait for the browser

}  // namespace

HeadlessBrowser::HeadlessBrowser() {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty() || !m_profile.isValid())
        return;
    int to[2], from[2];
    // Close-on-exec keeps these four descriptors out of the browser; the copies that the spawn
    // actions make at 3 and 4 are what it inherits.
    if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> args = {chromium.toStdString(),
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--remote-debugging-pipe",
                                     "--user-data-dir=" + m_profile.path().toStdString(),
                                     "about:blank"};
    // Chromium refuses to run as root with its sandbox on. The flag goes in at index 1, after the
    // program's path.
    if (::geteuid() == 0)
        args.insert(args.begin() + 1, "--no-sandbox");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The browser reads its commands from descriptor 3 and writes its answers to descriptor 4.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to[0], 3);
    posix_spawn_file_actions_adddup2(&actions, from[1], 4);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    // In a process group of its own, so that its helper processes end with it (they write into the
    // profile folder until they do).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(devnull);
    ::close(to[0]);
    ::close(from[1]);
    m_toBrowser = to[1];
    m_fromBrowser = from[0];
    // Both pipe ends are already stored, so the destructor closes them on this path too; a pid of
    // -1 makes it skip the signals and the wait.
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    // No page session exists yet, so this call and the next go to the browser itself, without a
    // session id.
    const QJsonObject target = call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}}, false);
    const QString targetId = target.value("targetId").toString();
    if (targetId.isEmpty())
        return;
    const QJsonObject attached =
        call(QStringLiteral("Target.attachToTarget"), {{"targetId", targetId}, {"flatten", true}}, false);
    m_page = attached.value("sessionId").toString();
    if (m_page.isEmpty())
        return;
    call(QStringLiteral("Page.enable"));
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{"width", 390}, {"height", 844}, {"deviceScaleFactor", 2}, {"mobile", true}});
}

HeadlessBrowser::~HeadlessBrowser() {
    if (m_toBrowser >= 0)
        ::close(m_toBrowser);
    if (m_fromBrowser >= 0)
        ::close(m_fromBrowser);
    // The spawn made the child's pid its group id as well, so the negated pid signals the browser
    // and its helpers together.
    if (m_pid > 0) {
        ::kill(-m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // The profile folder goes with this object: its helpers are waited for first, for a bound.
        QDeadlineTimer bound(WaitMs);
        // Signal 0 delivers nothing and only tells whether the group still has a member.
        while (::kill(-m_pid, 0) == 0) {
            if (bound.hasExpired()) {
                ::kill(-m_pid, SIGKILL);
                break;
            }
            QThread::msleep(20);
        }
    }
}

bool HeadlessBrowser::send(const QJsonObject& message) {
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // A zero byte ends each message on the pipe, in both directions.
    bytes.append('\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(m_toBrowser, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Takes one message off the pipe. A read may end in mid-message or bring several, so the rest
// stays in m_buffer: after "A\0B\0C", two calls return A and B without reading, and C waits for
// its zero byte. One deadline covers all the reads for a message.
bool HeadlessBrowser::nextMessage(QJsonObject& message) {
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            message = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            return true;
        }
        pollfd p{m_fromBrowser, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
            return false;
        char chunk[65536];
        const ssize_t n = ::read(m_fromBrowser, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
    }
}

QJsonObject HeadlessBrowser::call(const QString& method, const QJsonObject& params, bool onPage) {
    const int id = m_nextId++;
    QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    if (onPage)
        message.insert("sessionId", m_page);
    if (m_pid <= 0 || !send(message))
        return {};
    for (QJsonObject answer; nextMessage(answer);) {
        // Events carry a "method" and answers do not; an answer with another id is dropped.
        if (answer.contains("method"))
            m_events.push_back(answer);
        else if (answer.value("id").toInt() == id)
            return answer.value("result").toObject();
    }
    // An empty object stands for a failed write, a timeout or a closed pipe; an answer without a
    // "result" also gives one.
    return {};
}

bool HeadlessBrowser::waitForEvent(const QString& method) {
    const auto wanted = [&](const QJsonObject& event) {
        return event.value("method").toString() == method && event.value("sessionId").toString() == m_page;
    };
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (wanted(m_events[i])) {
            // The events before the match go with it: a match at index 2 of 5 leaves the last two.
            m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    m_events.clear();
    for (QJsonObject event; nextMessage(event);)
        if (event.value("method").toString() == method && event.value("sessionId").toString() == m_page)
            return true;
    return false;
}

bool HeadlessBrowser::open(const QString& url) {
    if (!started())
        return false;
    // A load event left from an earlier page would otherwise end the wait at once.
    m_events.clear();
    const QJsonObject navigated = call(QStringLiteral("Page.navigate"), {{"url", url}});
    // A navigation that failed carries "errorText", and no wait follows it.
    return !navigated.contains("errorText") && waitForEvent(QStringLiteral("Page.loadEventFired"));
}

QString HeadlessBrowser::evaluate(const QString& expression) {
    const QJsonObject result =
        call(QStringLiteral("Runtime.evaluate"), {{"expression", expression}, {"returnByValue", true}});
    // The outer "result" describes the script's value and "value" holds it; a script that yields
    // undefined gives an empty string.
    return result.value("result").toObject().value("value").toVariant().toString();
}

bool HeadlessBrowser::evaluateAndWaitForLoad(const QString& expression) {
    m_events.clear();
    // The answer is ignored, as success is judged by the load event alone.
    call(QStringLiteral("Runtime.evaluate"), {{"expression", expression}});
    return waitForEvent(QStringLiteral("Page.loadEventFired"));
}

QByteArray HeadlessBrowser::screenshot() {
    // A screen as tall as the page, so that the picture holds all of it.
    const int height =
        std::max(844, evaluate(QStringLiteral("document.documentElement.scrollHeight")).toInt());
    // The scale of 2 doubles the picture: a page 1000 high gives 780 by 2000 pixels. This height
    // stays set after the screenshot.
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{"width", 390}, {"height", height}, {"deviceScaleFactor", 2}, {"mobile", true}});
    const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}});
    return QByteArray::fromBase64(shot.value("data").toString().toLatin1());
}

}  // namespace zv::test
