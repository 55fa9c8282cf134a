#include "support/DeferredSignals.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace vantelm {

namespace {

// Handlers run in whichever thread the system picks: the counts are
// atomics that are free of locks, as a handler needs.
std::atomic<int> gDepth{0};
// Up to two signals kept, as a user who presses Ctrl+C twice means both:
// the windows end at once on a second one.
constexpr int kKept = 2;
std::atomic<int> gKept[kKept] = {0, 0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

TSignalsDeferred::TSignalsDeferred() noexcept { gDepth.fetch_add(1); }

TSignalsDeferred::~TSignalsDeferred() {
    if (gDepth.fetch_sub(1) != 1) return;
    for (std::atomic<int>& kept : gKept)
        if (const int number = kept.exchange(0); number != 0) raise(number);
}

bool DeferSignal(int number) noexcept {
    if (gDepth.load() == 0) return false;
    for (std::atomic<int>& kept : gKept) {
        int expected = 0;
        if (kept.compare_exchange_strong(expected, number)) return true;
    }
    // Two are kept already: the end of the writes acts on those.
    return true;
}

bool SignalsKept() noexcept {
    return std::any_of(std::begin(gKept), std::end(gKept),
                       [](const std::atomic<int>& kept) { return kept.load() != 0; });
}

}  // namespace vantelm
