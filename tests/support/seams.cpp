#include "tests/support/seams.h"

namespace zv::test {

ScriptedMessages::ScriptedMessages() : m_previous(sys::setMessageSink(this)) {}
ScriptedMessages::~ScriptedMessages() {
    sys::setMessageSink(m_previous);
}

sys::Answer ScriptedMessages::show(const sys::Message& message) {
    m_shown.push_back(message);
    // Scripted answers are used up in order, one a message, and are not checked against the
    // buttons the message offers.
    if (!m_script.empty()) {
        const sys::Answer next = m_script.front();
        m_script.pop_front();
        return next;
    }
    switch (message.buttons) {
        case sys::Buttons::YesNo:
        case sys::Buttons::YesNoCancel:
            return sys::Answer::Yes;
        case sys::Buttons::RetryCancel:
            return sys::Answer::Cancel;
        case sys::Buttons::AbortRetryIgnore:
            return sys::Answer::Abort;
        default:
            return sys::Answer::Ok;
    }
}

bool ScriptedMessages::sawText(const QString& part) const {
    return std::any_of(m_shown.begin(), m_shown.end(),
                       [&](const sys::Message& m) { return m.text.contains(part); });
}

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)), m_previous(sys::setClock(this)) {}
FakeClock::~FakeClock() {
    sys::setClock(m_previous);
}

// Time moves before onSleep runs, so the callback sees the later time. From 7:05:00, sleepMs(2000)
// makes now() 7:05:02 and adds 2000 to sleptMs(); advance() moves the time alone.
void FakeClock::sleepMs(int milliseconds) {
    m_now = m_now.addMSecs(milliseconds);
    m_slept += milliseconds;
    if (onSleep) {
        onSleep();
    }
}

RecordingPrograms::RecordingPrograms() : m_previous(sys::setProgramStarter(this)) {}
RecordingPrograms::~RecordingPrograms() {
    sys::setProgramStarter(m_previous);
}

bool RecordingPrograms::start(const sys::StartRequest& request) {
    // Recorded even when startSucceeds is false, so a failed start can be checked as well.
    started.push_back(request);
    return startSucceeds;
}

bool RecordingPrograms::isRunning(const QString& name) {
    // A part of the name is enough, in either case: "Schools.exe" in `running` answers for
    // "schools".
    return std::any_of(running.begin(), running.end(),
                       [&](const QString& r) { return r.toLower().contains(name.toLower()); });
}

ChosenFiles::ChosenFiles() : m_previous(sys::setFileChooser(this)) {}
ChosenFiles::~ChosenFiles() {
    sys::setFileChooser(m_previous);
}

std::optional<QString> ChosenFiles::choose(const sys::FileQuestion& question) {
    asked.push_back(question);
    // Without a script the dialog counts as cancelled.
    if (m_script.empty()) {
        return std::nullopt;
    }
    const QString next = m_script.front();
    m_script.pop_front();
    if (next.isEmpty()) {
        return std::nullopt;
    }
    return next;
}

}  // namespace zv::test
