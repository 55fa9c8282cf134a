// A progress bar on standard error, drawn only when standard error is a
// terminal, so that scripts and pipes see nothing of it.
#pragma once

#include <cstdint>
#include <ostream>

namespace vantelm::cli {

class TerminalProgress {
public:
    // Draws on err when it is the terminal behind descriptor fd.
    TerminalProgress(std::ostream& err, int fd);
    ~TerminalProgress() { Hide(); }

    void SetMaximum(int32_t maximum);
    void SetPosition(int32_t position);
    void SetStep(int32_t step) { FStep = step; }
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(int32_t delta) { SetPosition(FPosition + delta); }
    void Show();
    void Hide();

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
