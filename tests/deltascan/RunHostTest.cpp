/*
 * Checks the two jobs of TWindowProgress without the main window: counting steps on a progress
 * bar, and handling events during long work at a limited rate. Its second argument is a callback
 * that tells whether the program is ending.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <thread>

#include "desktop/WindowProgress.h"

namespace vantelm {
namespace {

TEST(ProgressBarDisplay, StepsToTheMaximumThenStartsAgainAndTheBarCatchesUp) {
    QProgressBar bar;
    bar.setRange(0, 100);
    TWindowProgress display(bar, [] { return false; });
    display.SetPosition(0);
    display.SetMax(250);
    display.Show();
    EXPECT_TRUE(bar.isVisible());
    for (int i = 0; i < 250; ++i) display.StepIt();
    EXPECT_EQ(display.Position(), 250);
    display.SetPosition(display.Position());  // what the bar shows lags by at most one interval
    EXPECT_EQ(bar.value(), 250);
    // One step beyond the maximum, 251 against 250, goes back to 0 instead of staying at the end.
    display.StepIt();
    EXPECT_EQ(display.Position(), 0);
    display.SetStep(5);
    display.SetMax(3);
    display.StepIt();
    EXPECT_EQ(display.Position(), 0) << "5 is past 3";
    display.Hide();
    EXPECT_FALSE(bar.isVisible());
}

TEST(WindowPump, HandlesEventsAtMostOncePerIntervalAndAtOnceAfterIt) {
    bool terminated = false;
    QProgressBar bar;
    TWindowProgress pump(bar, [&] { return terminated; });
    int fired = 0;
    const auto post = [&] { QTimer::singleShot(0, [&] { ++fired; }); };
    post();
    pump.ProcessMessages();
    const auto round = std::chrono::steady_clock::now();
    EXPECT_EQ(fired, 1);
    post();
    pump.ProcessMessages();
    // A crowded machine may take longer than the interval between the two.
    if (std::chrono::steady_clock::now() - round < TWindowProgress::kInterval) {
        EXPECT_EQ(fired, 1) << "right after a round";
    }
    // The timer posted last is still waiting, so this round brings the count to 2 without another
    // post.
    std::this_thread::sleep_for(TWindowProgress::kInterval + std::chrono::milliseconds(5));
    pump.ProcessMessages();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(pump.Terminated());
    // The callback is asked anew at each call, so the change shows at once.
    terminated = true;
    EXPECT_TRUE(pump.Terminated());
}

}  // namespace
}  // namespace vantelm
