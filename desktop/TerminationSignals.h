// SIGTERM, SIGINT and SIGHUP as a close request on the user-interface thread.
// The handlers only write a byte to a pipe; a socket notifier reads it in the
// event loop and runs the request there, where windows may be touched. A
// second signal ends the program at once, whatever the first is waiting for.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace vantelm {

class TTerminationSignals : public QObject {
public:
    // One instance per process: the handlers write to its pipe.
    explicit TTerminationSignals(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TTerminationSignals() override;

private:
    void Receive();

    std::function<void()> FOnRequest;
    int FPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
};

// Cancels every open modal dialog and closes the main window as its close
// button does.
void CloseAsRequested(QWidget& mainWindow);

}  // namespace vantelm
