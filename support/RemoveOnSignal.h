// Files a program is writing that must not outlive it when a signal it can
// catch ends it (SIGINT, SIGTERM, SIGHUP): the handler removes each of them
// and the program then ends as that signal ends it. A signal the program
// was started ignoring stays ignored. Killing it (SIGKILL) removes nothing.
#pragma once

#include <string>

namespace vantelm {

// Registers path (absolute, or relative to the working folder, which the
// program must then keep) for as long as the object lives.
class TRemoveOnSignal {
public:
    explicit TRemoveOnSignal(std::string path);
    ~TRemoveOnSignal();
    TRemoveOnSignal(const TRemoveOnSignal&) = delete;
    TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

    // How many files can be registered at once.
    static constexpr int kCapacity = 16;

private:
    std::string FPath;
    int FSlot;
};

}  // namespace vantelm
