// Writes that SIGINT, SIGTERM and SIGHUP must not cut in two: the writes of
// one add or one delete, after which the archive is sound again. While a
// TSignalsDeferred lives, the program's own handlers of those signals (the
// command line's, RemoveIfKilled.h, and the windows' quit signals) keep a
// signal that comes instead of acting on it; when the last one ends, the
// signals kept are raised again, in the thread that ends it, and the
// handlers act on them as they would have. A program without handlers gets
// the default action at once: there is nothing to defer.
#pragma once

namespace vantelm {

class TSignalsDeferred {
public:
    TSignalsDeferred() noexcept;
    ~TSignalsDeferred();
    TSignalsDeferred(const TSignalsDeferred&) = delete;
    TSignalsDeferred& operator=(const TSignalsDeferred&) = delete;
};

// For the first line of those handlers: true when a TSignalsDeferred lives
// and the signal is kept for its end; the handler then returns at once.
bool DeferSignal(int number) noexcept;

// True when a signal is kept for the end of the writes: work that defers
// signals across many files stops after the current one, as for a Cancel.
bool SignalsKept() noexcept;

}  // namespace vantelm
