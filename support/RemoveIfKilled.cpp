#include "support/RemoveIfKilled.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "support/DeferredSignals.h"

namespace vantelm {

namespace {

// A signal handler may only read what is complete: each slot's path is
// written before the slot is marked ready, and cleared only after it is
// marked free.
enum SlotState : int { Free = 0, Filling = 1, Ready = 2 };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 32;
Slot gSlots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveAndEnd(int signal) {
    // An archive half written: the end of its writes raises it again.
    if (DeferSignal(signal)) return;
    const int savedErrno = errno;
    for (Slot& slot : gSlots)
        if (slot.state.load() == Ready) unlink(slot.path);
    // With the default action back, this ends the program with the signal
    // once the handler returns: the handler's mask holds it until then.
    ::signal(signal, SIG_DFL);
    raise(signal);
    errno = savedErrno;
}

}  // namespace

TRemoveIfKilled::TRemoveIfKilled(const std::string& path) : FSlot(-1) {
    if (path.size() >= PATH_MAX) throw EAssertionFailed("Path too long to remove on a signal: " + path);
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (gSlots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
            gSlots[i].state.store(Ready);
            FSlot = i;
            return;
        }
    }
    throw EAssertionFailed("Too many temporary files at once to remove on a signal");
}

TRemoveIfKilled::~TRemoveIfKilled() { gSlots[FSlot].state.store(Free); }

void RemoveRegisteredFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    // Both signals at once must not interrupt the removal half way.
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    // Not reset on entry: a signal kept for the end of an archive's writes
    // must come back to this handler, and so must a second one meanwhile.
    action.sa_flags = 0;
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace vantelm
