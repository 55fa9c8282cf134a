// What a long comparison or export needs from whoever runs it: somewhere to
// show progress, and a way to keep the program responsive and to learn that
// the user wants to quit. The window implements them with its progress bar
// and its message loop; the command line with a terminal line and a signal
// flag.
#pragma once

#include <cstdint>

namespace vantelm {

class TProgressDisplay {
public:
    virtual ~TProgressDisplay() = default;

    virtual void SetPosition(int32_t position) = 0;
    virtual void SetMax(int32_t max) = 0;
    virtual void SetStep(int32_t step) = 0;
    // Advances the position by the step.
    virtual void StepIt() = 0;
    virtual void Show() = 0;
    // Part of every clean-up, also after a failure, so it must not fail.
    virtual void Hide() noexcept = 0;
};

class TMessagePump {
public:
    virtual ~TMessagePump() = default;

    // Handles everything pending. A window runs its event handlers here, so
    // they may call back into a running comparison; whatever this raises
    // ends the run like any other failure, so a window shows the errors of
    // those handlers itself, as its message loop would.
    virtual void ProcessMessages() = 0;
    // The user asked the program to end; the run stops after the current file.
    virtual bool Terminated() const = 0;
};

// For callers that show nothing and never stop early.
class TSilentProgress : public TProgressDisplay {
public:
    void SetPosition(int32_t) override {}
    void SetMax(int32_t) override {}
    void SetStep(int32_t) override {}
    void StepIt() override {}
    void Show() override {}
    void Hide() noexcept override {}
};

class TNoMessages : public TMessagePump {
public:
    void ProcessMessages() override {}
    bool Terminated() const override { return false; }
};

}  // namespace vantelm
