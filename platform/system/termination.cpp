/*
 * Turns termination signals into an orderly end of the event loop. The handler writes the signal's
 * number to one end of a socket pair, and a notifier on the other end reads it inside the loop,
 * where calling Qt is allowed. Both sides share the pair, so it exists before any handler is
 * installed.
 */
#include "platform/system/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace zv::sys {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the signal number goes down the pipe, the event loop does the rest.
void onSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void quitOnTerminationSignals() {
    // A descriptor already in place makes a second call do nothing; if no pair can be made, the
    // signals keep the handling they had.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char number = 0;
        if (::read(signalPipe[1], &number, 1) == 1) {
            // SIGTERM is 15, so the loop returns 143; SIGINT gives 130.
            QCoreApplication::exit(128 + number);
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(number, &action, nullptr);
    }
}

}  // namespace zv::sys
