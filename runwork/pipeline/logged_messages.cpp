/*
 * Sends each message to standard error and, when a log file is set, appends it there, then answers
 * Ok without waiting for anyone. While the log is being written, a second sink that prints only
 * takes its place.
 */
#include "runwork/pipeline/logged_messages.h"

#include <QCoreApplication>
#include <cstdio>
#include <utility>

#include "foundation/small_routines.h"

namespace zv::runwork {

sys::Answer LoggedMessages::show(const sys::Message& m) {
    if (beforeShow) {
        // The hook is cleared before it is called, so a message raised inside it does not start it
        // again.
        std::exchange(beforeShow, nullptr)();
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
    if (!logFile.isEmpty()) {
        sys::MessageSink* self = sys::setMessageSink(&m_quiet);  // a failing log must not recurse
        AppendToTextFile(
            logFile,
            QStringLiteral("%1 message - %2: %3").arg(QCoreApplication::applicationName(), m.title, m.text),
            AppendOptions{.retryPauseSeconds = 3});
        // Puts back whichever sink was installed before.
        sys::setMessageSink(self);
    }
    return sys::Answer::Ok;
}

sys::Answer LoggedMessages::Quiet::show(const sys::Message& m) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
    return sys::Answer::Ok;
}

}  // namespace zv::runwork
