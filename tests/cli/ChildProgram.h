// A program run in a process of its own while the test goes on: to be
// signalled part way, run under a file-size limit or with variables of its
// own, or measured.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/TempDir.h"

namespace vantelm::test {

class ChildProgram {
public:
    struct Options {
        std::string stdoutPath;                // standard output goes there (/dev/full, say) instead of being collected
        int64_t fileSizeLimit = -1;            // when >= 0, its RLIMIT_FSIZE
        std::vector<std::string> environment;  // NAME=value, added to the test's own
    };
    // Starts program with the arguments, standard input empty and its
    // output collected.
    ChildProgram(const std::string& program, const std::vector<std::string>& args, const Options& options);
    ChildProgram(const std::string& program, const std::vector<std::string>& args)
        : ChildProgram(program, args, Options{}) {}
    // Kills and reaps it when it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    void Signal(int signal) const;

    struct Ended {
        int status = -1;      // the exit status, when it exited
        int signal = 0;       // the signal that ended it, when one did
        int64_t peakKiB = 0;  // its peak resident memory
        std::string out;
        std::string err;
    };
    // Whether it has ended, without waiting.
    bool HasEnded();
    Ended Wait();

private:
    // Takes its end when it has ended (options: those of waitpid).
    bool Reap(int options);

    TempDir FDir;
    bool FCollectsOut;
    pid_t FPid = -1;
    Ended FEnded;
};

}  // namespace vantelm::test
