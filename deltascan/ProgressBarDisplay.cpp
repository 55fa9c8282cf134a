#include "deltascan/ProgressBarDisplay.h"

#include <QProgressBar>

#include "deltascan/WindowPump.h"

namespace vantelm {

void TProgressBarDisplay::SetPosition(int32_t position) {
    FPosition = std::clamp(position, FBar.minimum(), FBar.maximum());
    Update();
}

void TProgressBarDisplay::SetMax(int32_t max) {
    FBar.setMaximum(max);
    FPosition = std::clamp(FPosition, FBar.minimum(), FBar.maximum());
    Update();
}

void TProgressBarDisplay::StepIt() {
    // 64 bits: a step added to a position near the top of the range.
    const int64_t next = static_cast<int64_t>(FPosition) + FStep;
    FPosition = next > FBar.maximum() ? FBar.minimum() : static_cast<int32_t>(next);
    if (std::chrono::steady_clock::now() - FLastUpdate >= TWindowPump::kInterval) Update();
}

void TProgressBarDisplay::Update() {
    // QProgressBar repaints at once when its value moves; held off here, the
    // bar is painted with the rest of the window when events are next
    // processed, in one pass.
    FBar.setUpdatesEnabled(false);
    FBar.setValue(FPosition);
    FBar.setUpdatesEnabled(true);
    FBar.update();
    FLastUpdate = std::chrono::steady_clock::now();
}

void TProgressBarDisplay::Show() {
    Update();
    FBar.show();
}

void TProgressBarDisplay::Hide() noexcept { FBar.hide(); }

}  // namespace vantelm
