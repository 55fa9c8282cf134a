// What long work (a comparison, an export, an add, an extraction, a
// conflicts check) needs from whoever runs it: somewhere to show how far it
// has got, a way to keep the program responsive, and to learn that the user
// wants it to stop. The work steps once per file and stops only between
// files; a file that takes long says how far into it the work is. The
// windows implement it with a progress bar and their message loop, the
// command line with a terminal line.
#pragma once

#include <cstdint>

namespace vantelm {

class TRunProgress {
public:
    virtual ~TRunProgress() = default;

    virtual void SetPosition(int32_t position) = 0;
    virtual void SetMax(int32_t max) = 0;
    virtual void SetStep(int32_t step) = 0;
    // Advances the position by the step.
    virtual void StepIt() = 0;
    virtual void Show() = 0;
    // Part of every clean-up, also after a failure, so it must not fail.
    virtual void Hide() noexcept = 0;
    // Steps done of the current file's own steps (0 < done < steps: the
    // last step ends with the file itself). Part of the work: it must not
    // fail.
    virtual void FileStepDone(int32_t done, int32_t steps) noexcept = 0;
    // Handles everything pending. A window runs its event handlers here, so
    // they may call back into the running work; whatever this raises ends
    // the run like any other failure, so a window shows the errors of those
    // handlers itself, as its message loop would.
    virtual void ProcessMessages() = 0;
    // The user asked the run to stop; it stops after the current file.
    virtual bool Terminated() const = 0;
};

// For callers that show nothing and never stop early.
class TSilentProgress : public TRunProgress {
public:
    void SetPosition(int32_t) override {}
    void SetMax(int32_t) override {}
    void SetStep(int32_t) override {}
    void StepIt() override {}
    void Show() override {}
    void Hide() noexcept override {}
    void FileStepDone(int32_t, int32_t) noexcept override {}
    void ProcessMessages() override {}
    bool Terminated() const override { return false; }
};

}  // namespace vantelm
