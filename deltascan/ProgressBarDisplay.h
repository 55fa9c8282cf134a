// The comparison's progress on the window's progress bar.
#pragma once

#include <chrono>

#include "comparison/RunHost.h"

class QProgressBar;

namespace vantelm {

class TProgressBarDisplay : public TProgressDisplay {
public:
    explicit TProgressBarDisplay(QProgressBar& bar) : FBar(bar) {}

    void SetPosition(int32_t position) override;
    void SetMax(int32_t max) override;
    void SetStep(int32_t step) override { FStep = step; }
    // Past the maximum the bar starts again from its minimum. The bar itself
    // follows at most every few milliseconds: moving it costs far more than
    // comparing a small file, and no one sees steps that fast.
    void StepIt() override;
    void Show() override;
    void Hide() noexcept override;

    int32_t Position() const { return FPosition; }

private:
    void Update();

    QProgressBar& FBar;
    int32_t FPosition = 0;
    int32_t FStep = 1;
    std::chrono::steady_clock::time_point FLastUpdate{};
};

}  // namespace vantelm
