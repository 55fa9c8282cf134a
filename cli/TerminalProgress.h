// A progress bar on standard error, drawn only when standard error is a
// terminal, so that scripts and pipes see nothing of it.
#pragma once

#include <cstdint>
#include <ostream>

#include "deltascan/RunHost.h"

namespace vantelm::cli {

class TerminalProgress : public TProgressDisplay {
public:
    // Draws on err when it is the terminal behind descriptor fd.
    TerminalProgress(std::ostream& err, int fd);
    ~TerminalProgress() override { Hide(); }

    void SetMax(int32_t maximum) override;
    void SetPosition(int32_t position) override;
    void SetStep(int32_t step) override { FStep = step; }
    void StepIt() override { SetPosition(FPosition + FStep); }
    void Show() override;
    void Hide() noexcept override;

private:
    void Draw();

    std::ostream& FErr;
    bool FEnabled;
    bool FVisible = false;
    int32_t FMaximum = 100;
    int32_t FPosition = 0;
    int32_t FStep = 1;
    int FDrawnPercent = -1;
};

}  // namespace vantelm::cli
