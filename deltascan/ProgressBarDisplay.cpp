#include "deltascan/ProgressBarDisplay.h"

#include <QProgressBar>

namespace vantelm {

void TProgressBarDisplay::SetPosition(int32_t position) { FBar.setValue(position); }

void TProgressBarDisplay::SetMax(int32_t max) { FBar.setMaximum(max); }

void TProgressBarDisplay::StepIt() {
    // 64 bits: a step added to a position near the top of the range.
    const int64_t next = static_cast<int64_t>(FBar.value()) + FStep;
    FBar.setValue(next > FBar.maximum() ? FBar.minimum() : static_cast<int>(next));
}

void TProgressBarDisplay::Show() { FBar.show(); }

void TProgressBarDisplay::Hide() noexcept { FBar.hide(); }

}  // namespace vantelm
