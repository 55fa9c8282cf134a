// The comparison's progress on the window's progress bar.
#pragma once

#include "deltascan/RunHost.h"

class QProgressBar;

namespace vantelm {

class TProgressBarDisplay : public TProgressDisplay {
public:
    explicit TProgressBarDisplay(QProgressBar& bar) : FBar(bar) {}

    void SetPosition(int32_t position) override;
    void SetMax(int32_t max) override;
    void SetStep(int32_t step) override { FStep = step; }
    // Past the maximum the bar starts again from its minimum.
    void StepIt() override;
    void Show() override;
    void Hide() noexcept override;

private:
    QProgressBar& FBar;
    int32_t FStep = 1;
};

}  // namespace vantelm
