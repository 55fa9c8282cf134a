/*
 * Checks when a TKtTimer holds a system timer and a window, and what its handler may do while it
 * runs. The timer runs while it has a nonzero interval, a handler and the enabled flag; property
 * writes bring it into or out of that state. The first four tests count starts and stops in a
 * subclass that passes them on to the real timer. The last two use a plain TKtTimer and let
 * QTest::qWait run the event loop, so that real ticks arrive.
 */
#include <QElapsedTimer>
#include <QTest>

#include <climits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "controls/ApplicationErrors.h"
#include "controls/ControlErrors.h"
#include "controls/KtTimer.h"

namespace vantelm {
namespace {

// Counts the system timers it starts and stops, and can have them refused.
class ObservedTimer : public TKtTimer {
public:
    int starts = 0;
    int stops = 0;
    // Makes a start return 0, which the timer takes as a refusal; the attempt is still counted.
    bool refuse = false;

protected:
    int StartSystemTimer(QObject& target, uint32_t interval) override {
        ++starts;
        return refuse ? 0 : TKtTimer::StartSystemTimer(target, interval);
    }
    void StopSystemTimer(QObject& target, int id) override {
        ++stops;
        TKtTimer::StopSystemTimer(target, id);
    }
};

void NoOp(TKtTimer&) {}

TEST(Timer, RunsOnlyWithIntervalHandlerAndEnabled) {
    struct Case {
        uint32_t interval;
        bool enabled;
        bool handler;
        bool running;
    };
    // The first row meets all three conditions, and each later row drops one of them.
    const Case cases[] = {
        {1000, true, true, true},
        {0, true, true, false},
        {1000, false, true, false},
        {1000, true, false, false},
    };
    for (const Case& c : cases) {
        ObservedTimer timer;
        timer.SetInterval(c.interval);
        timer.SetEnabled(c.enabled);
        // Set last, so a running case shows a single start: the writes before it cannot start a
        // timer that has no handler.
        if (c.handler) timer.SetOnTimer(NoOp);
        EXPECT_EQ(timer.TimerActive(), c.running);
        EXPECT_EQ(timer.HasWindow(), c.running);
        EXPECT_EQ(timer.starts, c.running ? 1 : 0);
    }
}

TEST(Timer, PropertyWritesStartAndStop) {
    ObservedTimer timer;
    // These defaults leave the handler as the one missing condition, so setting it starts the
    // timer.
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(timer.UseWindow());

    timer.SetOnTimer(NoOp);
    EXPECT_EQ(timer.starts, 1);
    timer.SetInterval(1000);  // unchanged: nothing happens
    EXPECT_EQ(timer.starts, 1);
    timer.SetInterval(250);  // a new interval restarts
    EXPECT_EQ(timer.stops, 1);
    EXPECT_EQ(timer.starts, 2);
    timer.SetOnTimer(NoOp);  // every handler write re-evaluates
    EXPECT_EQ(timer.starts, 3);

    timer.SetInterval(0);
    EXPECT_FALSE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());
    // The three stops are the new interval, the repeated handler write and the zero interval.
    EXPECT_EQ(timer.stops, 3);
    timer.SetInterval(100);
    EXPECT_TRUE(timer.TimerActive());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());
    timer.SetOnTimer(nullptr);
    EXPECT_EQ(timer.stops, 4);  // was stopped already
}

TEST(Timer, WindowIsLetGoOnlyWhenTheTimerStops) {
    ObservedTimer timer;
    timer.SetUseWindow(false);
    timer.SetOnTimer(NoOp);
    EXPECT_TRUE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());

    timer.SetUseWindow(true);
    EXPECT_TRUE(timer.HasWindow());
    timer.SetUseWindow(false);
    EXPECT_TRUE(timer.HasWindow());  // still running on it
    // The stop lets the window go, and the restart follows the current setting, so it takes none.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());
}

TEST(Timer, RefusedTimerRaisesAndHoldsNothing) {
    ObservedTimer timer;
    timer.refuse = true;
    try {
        timer.SetOnTimer(NoOp);
        FAIL() << "a refused timer went unnoticed";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    EXPECT_FALSE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());

    timer.refuse = false;
    // The handler outlived the failed start, so a changed interval is enough to try again.
    timer.SetInterval(500);
    EXPECT_TRUE(timer.TimerActive());

    // Qt cannot take an interval beyond its signed range.
    EXPECT_THROW(timer.SetInterval(static_cast<uint32_t>(INT_MAX) + 1), EOutOfResources);
    // The failed write does not fall back to the 500 ms timer that was running.
    EXPECT_FALSE(timer.TimerActive());
}

TEST(Timer, HandlerMayStopItsOwnTimer) {
    TKtTimer timer;
    timer.SetInterval(5);
    int ticks = 0;
    timer.SetOnTimer([&ticks, big = std::string(64, 'x')](TKtTimer& sender) {
        // Clearing the handler from within must not destroy the closure being executed, because
        // the next line still reads its captures. Each tick adds 64 / 64 = 1.
        sender.SetOnTimer(nullptr);
        ticks += static_cast<int>(big.size()) / 64;  // the handler's own state is still there
    });
    // The time limit makes a timer that never ticks fail the test instead of hanging it.
    QElapsedTimer clock;
    clock.start();
    while (timer.TimerActive() && clock.elapsed() < 5000) QTest::qWait(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.TimerActive());
    EXPECT_FALSE(timer.HasWindow());
}

TEST(Timer, TicksGoOnAfterAHandlerFails) {
    for (const bool useWindow : {true, false}) {
        int reported = 0;
        SetApplicationExceptionHandler([&](std::exception_ptr) { ++reported; });
        TKtTimer timer;
        timer.SetUseWindow(useWindow);
        int ticks = 0;
        timer.SetInterval(5);
        timer.SetOnTimer([&](TKtTimer& sender) {
            EXPECT_EQ(&sender, &timer);
            if (++ticks == 1) throw std::runtime_error("first tick fails");
        });
        QElapsedTimer clock;
        clock.start();
        while (ticks < 3 && clock.elapsed() < 5000) QTest::qWait(5);
        // The installed handler refers to this pass's local counter, so it is removed before that
        // counter goes out of scope.
        SetApplicationExceptionHandler({});
        EXPECT_GE(ticks, 3);
        EXPECT_EQ(reported, 1);
        EXPECT_TRUE(timer.TimerActive());
    }
}

}  // namespace
}  // namespace vantelm
