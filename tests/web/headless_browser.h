#pragma once
// Headless Chromium for page journeys, driven through its debugging pipe: open a page, run a line
// of script in it, wait for the next page to load, take a screenshot. Each wait has a bound; the
// browser runs with a new empty profile, no network of its own and a telephone's screen.

#include <sys/types.h>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace zv::test {

class HeadlessBrowser {
public:
    HeadlessBrowser();  // check started() before use
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    bool started() const { return m_page.size() > 0; }
    // Loads the address and waits for the page's load event.
    bool open(const QString& url);
    // The value of a script expression in the page (texts and numbers come back as text).
    QString evaluate(const QString& expression);
    // Runs a script that leaves the page (a submit) and waits for the next page to load.
    bool evaluateAndWaitForLoad(const QString& expression);
    // The page as a PNG of the whole page's height.
    QByteArray screenshot();

private:
    QJsonObject call(const QString& method, const QJsonObject& params = {}, bool onPage = true);
    bool waitForEvent(const QString& method);
    bool send(const QJsonObject& message);
    bool nextMessage(QJsonObject& message);

    QTemporaryDir m_profile;
    pid_t m_pid = -1;
    int m_toBrowser = -1, m_fromBrowser = -1;
    QByteArray m_buffer;
    std::vector<QJsonObject> m_events;  // events that came while an answer was awaited
    int m_nextId = 1;
    QString m_page;  // the session of the page's target
};

}  // namespace zv::test
