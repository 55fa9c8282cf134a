#include "desktop/WindowProgress.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace vantelm {

void TWindowProgress::SetPosition(int32_t position) {
    FPosition = std::clamp(position, FBar.minimum(), FBar.maximum());
    Update();
}

void TWindowProgress::SetMax(int32_t max) {
    FBar.setMaximum(max);
    FPosition = std::clamp(FPosition, FBar.minimum(), FBar.maximum());
    Update();
}

void TWindowProgress::StepIt() {
    // 64 bits: a step added to a position near the top of the range.
    const int64_t next = static_cast<int64_t>(FPosition) + FStep;
    FPosition = next > FBar.maximum() ? FBar.minimum() : static_cast<int32_t>(next);
    if (std::chrono::steady_clock::now() - FLastUpdate >= kInterval) Update();
}

void TWindowProgress::Update() {
    // QProgressBar repaints at once when its value moves; held off here, the
    // bar is painted with the rest of the window when events are next
    // processed, in one pass.
    FBar.setUpdatesEnabled(false);
    FBar.setValue(FPosition);
    FBar.setUpdatesEnabled(true);
    FBar.update();
    FLastUpdate = std::chrono::steady_clock::now();
}

void TWindowProgress::Show() {
    Update();
    FBar.show();
}

void TWindowProgress::Hide() noexcept { FBar.hide(); }

void TWindowProgress::ProcessMessages() {
    if (std::chrono::steady_clock::now() - FLastPumped < kInterval) return;
    QCoreApplication::processEvents();
    // Measured after the handlers, so that a long one (a nested export) is
    // not followed by another round at once.
    FLastPumped = std::chrono::steady_clock::now();
}

}  // namespace vantelm
