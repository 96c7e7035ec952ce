#include "QuitSignals.h"

#include "MessageBox.h"
#include "SystemServices.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSockets[2] = {-1, -1};

// Runs inside the signal: only async-signal-safe calls.
extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gSockets[0], &byte, 1);
    errno = saved;
}

} // namespace

namespace QuitSignals {

bool Install()
{
    if (gSockets[0] >= 0) {
        return true;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSockets) != 0) {
        gSockets[0] = gSockets[1] = -1;
        return false;
    }
    // A burst of signals must never block the handler.
    ::fcntl(gSockets[0], F_SETFL, ::fcntl(gSockets[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(gSockets[1], F_SETFL, ::fcntl(gSockets[1], F_GETFL) | O_NONBLOCK);

    auto* notifier =
        new QSocketNotifier(gSockets[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(gSockets[1], bytes, sizeof bytes) > 0) {
        }
        // Nobody may be there to answer a message box while the desktop logs out or a service
        // manager stops the program: what the quit has to say goes to standard error, so that
        // the run ends at once. A box already open is closed with the windows.
        MessageBox::setUnattended(true);
        Quit::Request(0);
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored by whoever started the program stays ignored (nohup ignores SIGHUP
        // so that closing the terminal leaves the program running).
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    }
    return ok;
}

} // namespace QuitSignals
