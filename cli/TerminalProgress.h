// A progress bar on standard error, drawn only when standard error is a
// terminal, so that scripts and pipes see nothing of it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/RunProgress.h"

namespace vantelm::cli {

class TerminalProgress : public TRunProgress {
public:
    // Draws on err when it is the terminal behind descriptor fd, and quiet is not asked.
    TerminalProgress(std::ostream& err, int fd, bool quiet = false);
    ~TerminalProgress() override { Hide(); }

    void SetMax(int32_t maximum) override;
    void SetPosition(int32_t position) override;
    void SetStep(int32_t step) override { FStep = step; }
    void StepIt() override { SetPosition(FPosition + FStep); }
    void Show() override;
    void Hide() noexcept override;

    // What the bar counts: "comparing 12/50 files" (verb, the counts, noun),
    // or with an item "adding stone.bmp (2/5)".
    void SetCaption(std::string verb, std::string noun);
    void SetItem(std::string item);

    // Within the current item, so that a long conversion moves the bar.
    void FileStepDone(int32_t done, int32_t steps) noexcept override;
    // A terminal has no messages; Ctrl+C ends the program.
    void ProcessMessages() override {}
    bool Terminated() const override { return false; }

private:
    void Draw();

    std::ostream& FErr;
    bool FEnabled;
    bool FVisible = false;
    int32_t FMaximum = 100;
    int32_t FPosition = 0;
    int32_t FStep = 1;
    double FWithinItem = 0;  // the part of the current item done
    int FDrawnPercent = -1;
    std::string FVerb;
    std::string FNoun;
    std::string FItem;
};

}  // namespace vantelm::cli
