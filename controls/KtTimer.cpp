/*
 * Keeps one Qt timer in step with the properties. Each setter ends in UpdateTimer, which stops the
 * running timer and starts a new one if interval, enabled flag and handler all allow it. Ticks
 * arrive through timerEvent, on the hidden window or on the component itself, and pass through
 * Tick to FireTimer and the handler. The handler may change, stop or free the timer, so Tick
 * guards what it touches afterwards.
 */
#include "controls/KtTimer.h"

#include <QPointer>
#include <QTimerEvent>

#include <climits>
#include <utility>

#include "controls/ApplicationErrors.h"
#include "controls/ControlErrors.h"
#include "controls/KtCommon.h"

namespace vantelm {

// Receives the ticks in place of the hidden window a Windows timer uses.
class TKtTimer::TTimerWindow : public QObject {
public:
    explicit TTimerWindow(TKtTimer& timer) : FTimer(timer) {}

protected:
    void timerEvent(QTimerEvent* event) override { FTimer.Tick(event->timerId()); }

private:
    TKtTimer& FTimer;
};

TKtTimer::TKtTimer(QObject* owner) : QObject(owner) {}

TKtTimer::~TKtTimer() {
    // With the flag cleared the timer is no longer wanted, so UpdateTimer can only stop it and
    // never reaches its throw.
    FEnabled = false;
    UpdateTimer();
}

void TKtTimer::SetInterval(uint32_t value) {
    if (ChangeValue(FInterval, value)) UpdateTimer();
}

void TKtTimer::SetEnabled(bool value) {
    if (ChangeValue(FEnabled, value)) UpdateTimer();
}

void TKtTimer::SetUseWindow(bool value) {
    if (ChangeValue(FUseWindow, value)) UpdateTimer();
}

void TKtTimer::SetOnTimer(TTimerEvent value) {
    FOnTimer = std::move(value);
    UpdateTimer();
}

QObject& TKtTimer::TimerTarget() { return FWindow ? *FWindow : static_cast<QObject&>(*this); }

void TKtTimer::UpdateTimer() {
    const bool wanted = FInterval != 0 && FEnabled && FOnTimer;
    if (!wanted && !FTimerActive) return;
    // The stop comes first because TimerTarget must still name the object the timer was started
    // on; creating or releasing the window would change it. Any restart begins a full new
    // interval.
    if (FTimerActive) {
        StopSystemTimer(TimerTarget(), FTimerId);
        FTimerActive = false;
        FTimerId = 0;
    }
    if (wanted) {
        if (FUseWindow && !FWindow) FWindow = std::make_unique<TTimerWindow>(*this);
        FTimerId = StartSystemTimer(TimerTarget(), FInterval);
        FTimerActive = FTimerId != 0;
    }
    if (!FTimerActive) ReleaseWindow();
    // Reached with a mismatch only when a start was refused; by then the timer counts as inactive
    // and its window is released, while the properties keep their new values.
    if (wanted != FTimerActive) throw EOutOfResources("Not enough timers available");
}

void TKtTimer::ReleaseWindow() {
    // Freeing the window inside its own timerEvent would destroy an object Qt is still calling, so
    // during a tick it is parked until Tick ends.
    if (FTicking && FWindow && !FRetiredWindow)
        FRetiredWindow = std::move(FWindow);
    else
        FWindow.reset();
}

int TKtTimer::StartSystemTimer(QObject& target, uint32_t interval) {
    // Qt takes a signed interval; a larger one is refused like any other.
    if (interval > static_cast<uint32_t>(INT_MAX)) return 0;
    return target.startTimer(static_cast<int>(interval));
}

void TKtTimer::StopSystemTimer(QObject& target, int id) { target.killTimer(id); }

void TKtTimer::timerEvent(QTimerEvent* event) { Tick(event->timerId()); }

void TKtTimer::Tick(int id) {
    // Drops a tick whose timer has since been stopped or replaced.
    if (!FTimerActive || id != FTimerId) return;
    const QPointer<TKtTimer> alive(this);
    FTicking = true;
    Guarded([this] { FireTimer(); });
    if (alive.isNull()) return;  // the handler freed the timer
    FTicking = false;
    FRetiredWindow.reset();
}

void TKtTimer::FireTimer() {
    if (!FOnTimer) return;
    // A copy: the handler may assign a new one, or none, while it runs.
    const TTimerEvent handler = FOnTimer;
    handler(*this);
}

}  // namespace vantelm
