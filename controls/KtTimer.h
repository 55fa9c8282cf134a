// A timer component: ticks OnTimer every Interval milliseconds while it is
// enabled and has a handler. It starts and stops its system timer whenever
// one of its properties changes.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace vantelm {

class TKtTimer : public QObject {
    Q_OBJECT

public:
    using TTimerEvent = std::function<void(TKtTimer& sender)>;

    explicit TKtTimer(QObject* owner = nullptr);
    ~TKtTimer() override;

    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Whether a new start runs the timer on a hidden object of its own; one
    // in use stays until the timer has stopped once.
    bool UseWindow() const { return FUseWindow; }
    void SetUseWindow(bool value);
    const TTimerEvent& OnTimer() const { return FOnTimer; }
    // Every write re-evaluates the timer, even with the same handler.
    void SetOnTimer(TTimerEvent value);

    // A number the owner keeps on the timer.
    int Tag = 0;

    bool TimerActive() const { return FTimerActive; }
    bool HasWindow() const { return FWindow != nullptr; }

    virtual void FireTimer();

protected:
    // Starts a Qt timer on target; 0 when the system refuses.
    virtual int StartSystemTimer(QObject& target, uint32_t interval);
    virtual void StopSystemTimer(QObject& target, int id);

    void timerEvent(QTimerEvent* event) override;

private:
    class TTimerWindow;

    void UpdateTimer();
    void Tick(int id);
    QObject& TimerTarget();
    void ReleaseWindow();

    uint32_t FInterval = 1000;
    TTimerEvent FOnTimer;
    bool FEnabled = true;
    bool FUseWindow = true;
    std::unique_ptr<QObject> FWindow;
    // The window a tick is being delivered on, let go by the handler; it
    // goes once the tick is over.
    std::unique_ptr<QObject> FRetiredWindow;
    bool FTicking = false;
    int FTimerId = 0;
    bool FTimerActive = false;
};

}  // namespace vantelm
