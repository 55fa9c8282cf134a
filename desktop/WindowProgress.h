// A long run's progress in a window: its progress bar, and the window's
// message loop run from inside the run.
#pragma once

#include <chrono>
#include <functional>

#include "platform/RunProgress.h"

class QProgressBar;

namespace vantelm {

class TWindowProgress : public TRunProgress {
public:
    TWindowProgress(QProgressBar& bar, std::function<bool()> terminated)
        : FBar(bar), FTerminated(std::move(terminated)) {}
    void SetPosition(int32_t position) override;
    void SetMax(int32_t max) override;
    void SetStep(int32_t step) override { FStep = step; }
    // Past the maximum the bar starts again from its minimum. The bar itself
    // follows at most every few milliseconds: moving it costs far more than
    // comparing a small file, and no one sees steps that fast.
    void StepIt() override;
    void Show() override;
    void Hide() noexcept override;
    void FileStepDone(int32_t, int32_t) noexcept override {}
    // Handles what is pending, unless it did so less than kInterval ago: small
    // files take microseconds each, and asking the event loop after every one
    // of them would cost more than the work itself while a person sees no
    // difference. A file that takes longer than kInterval is followed by the
    // loop every time. Every handler run from here catches its own errors
    // and shows them, so nothing comes back into the running work.
    void ProcessMessages() override;
    bool Terminated() const override { return FTerminated(); }
    int32_t Position() const { return FPosition; }

    static constexpr std::chrono::milliseconds kInterval{16};

private:
    void Update();
    QProgressBar& FBar;
    std::function<bool()> FTerminated;
    int32_t FPosition = 0;
    int32_t FStep = 1;
    std::chrono::steady_clock::time_point FLastUpdate{};
    std::chrono::steady_clock::time_point FLastPumped{};
};

}  // namespace vantelm
