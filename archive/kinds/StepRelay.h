// The steps of files prepared on worker threads, shown as the steps of the
// file whose turn it is: a progress can only be told things on the thread
// that runs the work, so the workers leave their steps here and that thread
// passes on those of the file it waits for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/RunProgress.h"

namespace vantelm {

class TKtStepRelay : public TRunProgress {
public:
    // window: how many positions are prepared at once, at most.
    TKtStepRelay(TRunProgress& shown, size_t window);

    // While it lives, the steps told on the calling thread are those of position.
    class TPreparing {
    public:
        TPreparing(TKtStepRelay& relay, size_t position);
        ~TPreparing();
        TPreparing(const TPreparing&) = delete;
        TPreparing& operator=(const TPreparing&) = delete;
    };

    // On the run's own thread: tells the shown progress the latest steps of
    // position, when there are new ones.
    void ShowStepsOf(size_t position);

    // Any thread.
    void FileStepDone(int32_t done, int32_t steps) noexcept override;

    // The run's own thread only: passed on.
    void SetPosition(int32_t position) override { FShown.SetPosition(position); }
    void SetMax(int32_t max) override { FShown.SetMax(max); }
    void SetStep(int32_t step) override { FShown.SetStep(step); }
    void StepIt() override { FShown.StepIt(); }
    void Show() override { FShown.Show(); }
    void Hide() noexcept override { FShown.Hide(); }
    void ProcessMessages() override { FShown.ProcessMessages(); }
    bool Terminated() const override { return FShown.Terminated(); }

private:
    struct TSteps {
        size_t Position = SIZE_MAX;
        int32_t Done = 0;
        int32_t Steps = 0;
        bool Shown = true;
    };

    TRunProgress& FShown;
    std::mutex FMutex;
    std::vector<TSteps> FSteps;  // position % size
};

}  // namespace vantelm
