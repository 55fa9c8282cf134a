/*
 * Keeps one terminal line up to date by rewriting it in place. The setters store their value and
 * call Draw, which does nothing while the bar is disabled or hidden, or while the percentage
 * equals FDrawnPercent. Changes to the caption, item or visibility set that field to -1 to force a
 * redraw.
 */
#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace vantelm::cli {

namespace {
constexpr int kBarWidth = 40;
}

TerminalProgress::TerminalProgress(std::ostream& err, int fd, bool quiet)
    : FErr(err), FEnabled(!quiet && isatty(fd) == 1) {}

void TerminalProgress::SetCaption(std::string verb, std::string noun) {
    FVerb = std::move(verb);
    FNoun = std::move(noun);
    FDrawnPercent = -1;
    Draw();
}

void TerminalProgress::SetItem(std::string item) {
    FItem = std::move(item);
    FDrawnPercent = -1;
    Draw();
}

void TerminalProgress::SetMax(int32_t maximum) {
    FMaximum = maximum;
    Draw();
}

void TerminalProgress::SetPosition(int32_t position) {
    // Clamped to the current maximum, so SetMax must come first when the range grows.
    FPosition = std::clamp(position, 0, std::max(FMaximum, 0));
    FWithinItem = 0;
    Draw();
}

void TerminalProgress::Show() {
    FVisible = true;
    FDrawnPercent = -1;
    Draw();
}

void TerminalProgress::Hide() noexcept {
    // Returns to the line's start and erases it, leaving room for ordinary output.
    if (FEnabled && FVisible) FErr << "\r\033[K" << std::flush;
    FVisible = false;
}

void TerminalProgress::FileStepDone(int32_t done, int32_t steps) noexcept {
    if (steps <= 0) return;
    FWithinItem = std::clamp(static_cast<double>(done) / steps, 0.0, 1.0);
    Draw();
}

void TerminalProgress::Draw() {
    if (!FEnabled || !FVisible) return;
    // Position 2 of 5 with half the item done gives 2.5 * 100 / 5 = 50 percent, so 20 of 40 cells
    // are filled. A maximum of 0 counts as complete and avoids dividing by zero.
    const int percent =
        FMaximum > 0 ? std::min(100, static_cast<int>((FPosition + FWithinItem) * 100 / FMaximum)) : 100;
    if (percent == FDrawnPercent) return;  // redraw only when the bar moves
    FDrawnPercent = percent;
    const int filled = percent * kBarWidth / 100;
    std::string counts = std::to_string(FPosition) + '/' + std::to_string(FMaximum);
    std::string caption;
    if (!FItem.empty())
        caption = FVerb + ' ' + FItem + " (" + counts + ')';
    else
        caption = (FVerb.empty() ? "" : FVerb + ' ') + counts + (FNoun.empty() ? "" : ' ' + FNoun);
    FErr << "\r\033[K[" << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << caption << std::flush;
}

}  // namespace vantelm::cli
