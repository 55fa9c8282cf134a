// Files registered for removal go when a caught signal ends the program, and
// the program still ends by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/DeferredSignals.h"
#include "support/RemoveIfKilled.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

TEST(RemoveIfKilled, ACaughtSignalRemovesTheRegisteredFilesAndStillEndsTheProgram) {
    // Every signal gets its own folder and its own child, because the child does not survive the
    // signal.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        for (const char* name : {"registered", "released", "never"}) WriteFileBytes(dir / name, PatternBytes(5, 1));
        // The signal must end only the child. The parent keeps the folder, reads the exit status
        // and looks at what is left.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Registration alone removes nothing; this call is the program's consent. It is made
            // in the child, so the test process keeps its own signal handling.
            RemoveRegisteredFilesOnSignals();
            TRemoveIfKilled registered(dir / "registered");
            { TRemoveIfKilled released(dir / "released"); }
            raise(signal);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that removed its files and then exited normally would fail here: the status must
        // name the same signal that was raised.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << ": status " << status;
        EXPECT_FALSE(std::filesystem::exists(dir / "registered")) << strsignal(signal);
        EXPECT_TRUE(std::filesystem::exists(dir / "released")) << strsignal(signal);
        EXPECT_TRUE(std::filesystem::exists(dir / "never")) << strsignal(signal);
    }
}

// An archive's writes run to their end first: the program then ends as the
// signal would have ended it, and removes what it would have removed.
TEST(RemoveIfKilled, ASignalInTheMiddleOfWritesThatMustNotBeCutWaitsForTheirEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        WriteFileBytes(dir / "registered", PatternBytes(5, 1));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveRegisteredFilesOnSignals();
            TRemoveIfKilled registered(dir / "registered");
            {
                const TSignalsDeferred writes;
                raise(signal);
                raise(signal);  // a second one meanwhile waits too
                { const TSignalsDeferred nested; }
                WriteFileBytes(dir / "finished", PatternBytes(5, 2));
            }
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << ": status " << status;
        EXPECT_TRUE(std::filesystem::exists(dir / "finished")) << strsignal(signal);
        EXPECT_FALSE(std::filesystem::exists(dir / "registered")) << strsignal(signal);
    }
}

TEST(RemoveIfKilled, WithoutTheProgramsConsentASignalRemovesNothing) {
    TempDir dir;
    WriteFileBytes(dir / "registered", PatternBytes(5, 1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Registered as before, but RemoveRegisteredFilesOnSignals is not called. The consent
        // given in the other test stayed in its children and does not reach this one.
        TRemoveIfKilled registered(dir / "registered");
        raise(SIGTERM);
        // _exit runs no destructors, so even a child that got this far would not clean up the
        // parent's TempDir.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(std::filesystem::exists(dir / "registered"));
}

}  // namespace
}  // namespace vantelm::test
