/*
 * Keeps a fixed table of path pointers that a signal handler walks to unlink files before the
 * signal ends the program. Constructing an object installs the handlers the first time and claims
 * an empty slot; destroying it empties the slot. The table is shared by all threads, so slots
 * change only through atomic operations.
 */
#include "support/RemoveOnSignal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/Exceptions.h"

namespace vantelm {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler reads these and nothing else: an atomic pointer per slot,
// to a path its object keeps alive while it is set.
std::atomic<const char*> gPaths[TRemoveOnSignal::kCapacity];

extern "C" void RemoveAndEnd(int number) {
    for (auto& slot : gPaths)
        if (const char* path = slot.load()) unlink(path);
    // The signal is blocked while its handler runs, so the raised one stays pending and takes its
    // default action when the handler returns.
    signal(number, SIG_DFL);
    raise(number);
}

void InstallOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int number : kSignals) {
            struct sigaction current {};
            if (sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = RemoveAndEnd;
            sigemptyset(&action.sa_mask);
            // With all three blocked, a second signal cannot interrupt the removal.
            for (const int other : kSignals) sigaddset(&action.sa_mask, other);
            action.sa_flags = SA_RESTART;
            sigaction(number, &action, nullptr);
        }
    });
}

}  // namespace

TRemoveOnSignal::TRemoveOnSignal(std::string path) : FPath(std::move(path)), FSlot(-1) {
    InstallOnce();
    for (int i = 0; i < kCapacity && FSlot < 0; ++i) {
        const char* expected = nullptr;
        // The slot points into FPath, which must therefore stay unchanged until the destructor
        // empties the slot.
        if (gPaths[i].compare_exchange_strong(expected, FPath.c_str())) FSlot = i;
    }
    if (FSlot < 0) throw EAssertionFailed();
}

TRemoveOnSignal::~TRemoveOnSignal() { gPaths[FSlot].store(nullptr); }

}  // namespace vantelm
