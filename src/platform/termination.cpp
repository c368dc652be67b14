#include "platform/termination.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kelvaronde::platform {
namespace {

bool gTerminationRequested = false;

}  // namespace

void CloseAllAndQuit() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::closeAllWindows();
    }
    QCoreApplication::quit();
}

bool TerminationRequested() { return gTerminationRequested; }

void RequestTermination() {
    gTerminationRequested = true;
    CloseAllAndQuit();
    // quit() does nothing while the main loop has not started (a signal during a start-up
    // message box, whose nested loop delivered it): the same steps wait, queued, for the main
    // loop, and close what the start-up opened after the signal. Once the main loop has ended,
    // the queued call is dropped with the application object.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, &CloseAllAndQuit, Qt::QueuedConnection);
    }
}

#if defined(Q_OS_UNIX)
namespace {

// The signal handler may only write to a descriptor; the event loop reads the other end.
// Both ends are non-blocking: a handler never waits, and many signals cannot fill the pipe.
int gSignalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalPipe[0], &byte, 1);
    errno = saved;
}

// Takes every byte waiting in the pipe; one termination handles any number of signals.
void DrainSignalPipe() {
    char bytes[64];
    while (::read(gSignalPipe[1], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

void IgnoreFileSizeSignal() {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void QuitOnTerminationSignals(QCoreApplication& app) {
    IgnoreFileSizeSignal();
    if (gSignalPipe[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return;
    }
    // The notifier stays enabled: a signal that comes while the program is already ending
    // (or after one that could not end it) is handled again.
    auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        DrainSignalPipe();
        RequestTermination();
    });

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

#else

void IgnoreFileSizeSignal() {}

void QuitOnTerminationSignals(QCoreApplication&) {}

#endif

}  // namespace kelvaronde::platform
