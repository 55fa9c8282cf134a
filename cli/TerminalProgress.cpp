#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace vantelm::cli {

namespace {
constexpr int kBarWidth = 40;
}

TerminalProgress::TerminalProgress(std::ostream& err, int fd) : FErr(err), FEnabled(isatty(fd) == 1) {}

void TerminalProgress::SetMax(int32_t maximum) {
    FMaximum = maximum;
    Draw();
}

void TerminalProgress::SetPosition(int32_t position) {
    FPosition = std::clamp(position, 0, std::max(FMaximum, 0));
    Draw();
}

void TerminalProgress::Show() {
    FVisible = true;
    FDrawnPercent = -1;
    Draw();
}

void TerminalProgress::Hide() noexcept {
    if (FEnabled && FVisible) FErr << "\r\033[K" << std::flush;
    FVisible = false;
}

void TerminalProgress::Draw() {
    if (!FEnabled || !FVisible) return;
    const int percent = FMaximum > 0 ? static_cast<int>(int64_t{FPosition} * 100 / FMaximum) : 100;
    if (percent == FDrawnPercent) return;  // redraw only when the bar moves
    FDrawnPercent = percent;
    const int filled = percent * kBarWidth / 100;
    FErr << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kBarWidth - filled), '.')
         << "] " << FPosition << '/' << FMaximum << std::flush;
}

}  // namespace vantelm::cli
