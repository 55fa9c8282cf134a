/*
 * Steps told on a worker land in a ring of slots picked by position modulo the window, under one
 * mutex. The thread-local mark that TPreparing sets and clears decides whether FileStepDone stores
 * them there or passes them straight on.
 */
#include "archive/kinds/StepRelay.h"

#include <algorithm>

namespace vantelm {

namespace {

struct TThreadPreparing {
    TKtStepRelay* Relay = nullptr;
    size_t Position = 0;
};

thread_local TThreadPreparing tPreparing;

}  // namespace

TKtStepRelay::TKtStepRelay(TRunProgress& shown, size_t window) : FShown(shown), FSteps(std::max<size_t>(window, 1)) {}

TKtStepRelay::TPreparing::TPreparing(TKtStepRelay& relay, size_t position) { tPreparing = {&relay, position}; }

TKtStepRelay::TPreparing::~TPreparing() { tPreparing = {}; }

void TKtStepRelay::FileStepDone(int32_t done, int32_t steps) noexcept {
    if (tPreparing.Relay != this) {
        FShown.FileStepDone(done, steps);
        return;
    }
    const std::lock_guard lock(FMutex);
    FSteps[tPreparing.Position % FSteps.size()] = {tPreparing.Position, done, steps, false};
}

void TKtStepRelay::ShowStepsOf(size_t position) {
    TSteps steps;
    {
        const std::lock_guard lock(FMutex);
        TSteps& latest = FSteps[position % FSteps.size()];
        // With a window of 4, position 5 takes over the slot of position 1, whose steps are then
        // gone.
        if (latest.Position != position || latest.Shown) return;
        latest.Shown = true;
        steps = latest;
    }
    FShown.FileStepDone(steps.Done, steps.Steps);
}

}  // namespace vantelm
