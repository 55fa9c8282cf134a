#include "desktop/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>

#include "controls/ApplicationErrors.h"
#include "support/DeferredSignals.h"
#include "support/SystemError.h"

namespace vantelm {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t pending = 0;

extern "C" void OnTerminationSignal(int number) {
    // Also the second signal waits for an archive's writes to end.
    if (DeferSignal(number)) return;
    if (pending != 0) {
        // Whatever the first request still waits for, the user means it.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    pending = 1;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), FOnRequest(std::move(onRequest)) {
    // Nonblocking at both ends: a full buffer cannot hang the handler, and the read loop in
    // Receive ends once the bytes are gone.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, FPipe) != 0) RaiseSystemError();
    writeEnd = FPipe[0];
    pending = 0;
    FNotifier = std::make_unique<QSocketNotifier>(FPipe[1], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Guarded([this] { Receive(); }); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) sigaction(number, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals() {
    for (const int number : kSignals) signal(number, SIG_DFL);
    // The notifier must stop watching its descriptor before that is closed.
    FNotifier.reset();
    writeEnd = -1;
    close(FPipe[0]);
    close(FPipe[1]);
}

void TTerminationSignals::Receive() {
    char bytes[16];
    while (read(FPipe[1], bytes, sizeof bytes) > 0) {
    }
    // Several bytes read together still make one request.
    if (FOnRequest) FOnRequest();
}

void CloseAsRequested(QWidget& mainWindow) {
    // A dialog's own event loop returns once control is back in it; by then
    // the main window is closed and the application is quitting.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window that is still the active modal one has refused to close; asking again would
        // loop forever.
        if (QApplication::activeModalWidget() == modal) break;
    }
    mainWindow.close();
}

}  // namespace vantelm
