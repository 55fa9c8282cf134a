// Temporary files that must not outlive a program ended by a signal: a
// compact's archive-sized copy, an extract's half-written file. Code that
// makes such a file registers it for as long as it exists; a program that
// wants them removed when SIGINT, SIGTERM or SIGHUP ends it says so once, at
// its start. The library never takes over a program's signals itself.
// SIGKILL cannot be caught: what it leaves, the next run has to clear.
#pragma once

#include <string>

namespace vantelm {

// Registers path for removal on those signals, for as long as the object
// lives. Destroying it only unregisters: it never removes the file. Raises
// EAssertionFailed when too many files are registered at once or the path
// is too long to keep.
class TRemoveIfKilled {
public:
    explicit TRemoveIfKilled(const std::string& path);
    ~TRemoveIfKilled();
    TRemoveIfKilled(const TRemoveIfKilled&) = delete;
    TRemoveIfKilled& operator=(const TRemoveIfKilled&) = delete;

private:
    int FSlot;
};

// For a program's start: from now on SIGINT, SIGTERM and SIGHUP remove every
// registered file and then end the program as the signal would have without
// a handler, so that the exit status still names the signal; in the middle
// of an archive's writes, once they are done (DeferredSignals.h).
void RemoveRegisteredFilesOnSignals();

}  // namespace vantelm
