#pragma once
// Test replacements for the seams of platform/system: scripted message-box answers, a clock that
// tests move by hand and that never sleeps, a recorder of started programs, and chosen file names.

#include <deque>
#include <vector>

#include "platform/system/seams.h"

namespace zv::test {

// Records every message and answers from a script; with the script empty it takes the default
// answer (Ok, Yes). Installed for its lifetime.
class ScriptedMessages final : public sys::MessageSink {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    sys::Answer show(const sys::Message& message) override;

    void answer(sys::Answer next) { m_script.push_back(next); }
    const std::vector<sys::Message>& shown() const { return m_shown; }
    bool sawText(const QString& part) const;
    void clear() { m_shown.clear(); }

private:
    std::deque<sys::Answer> m_script;
    std::vector<sys::Message> m_shown;
    sys::MessageSink* m_previous;
};

class FakeClock final : public sys::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2025, 9, 2), QTime(7, 5, 0)));
    ~FakeClock() override;
    QDateTime now() const override { return m_now; }
    void sleepMs(int milliseconds) override;
    void advance(int milliseconds) { m_now = m_now.addMSecs(milliseconds); }
    qint64 sleptMs() const { return m_slept; }
    // Called on every sleep, so a test can make the awaited thing appear.
    std::function<void()> onSleep;

private:
    QDateTime m_now;
    qint64 m_slept = 0;
    sys::Clock* m_previous;
};

class RecordingPrograms final : public sys::ProgramStarter {
public:
    RecordingPrograms();
    ~RecordingPrograms() override;
    bool start(const sys::StartRequest& request) override;
    bool isRunning(const QString& name) override;

    std::vector<sys::StartRequest> started;
    QStringList running;
    bool startSucceeds = true;

private:
    sys::ProgramStarter* m_previous;
};

class ChosenFiles final : public sys::FileChooser {
public:
    ChosenFiles();
    ~ChosenFiles() override;
    std::optional<QString> choose(const sys::FileQuestion& question) override;
    // An empty name answers as a cancelled dialog.
    void answer(const QString& next) { m_script.push_back(next); }
    std::vector<sys::FileQuestion> asked;

private:
    std::deque<QString> m_script;
    sys::FileChooser* m_previous;
};

}  // namespace zv::test
