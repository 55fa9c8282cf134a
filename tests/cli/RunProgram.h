#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace vantelm::test {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when a signal ended the program
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

class TempDir;

// A program started with the arguments, standard input empty, its output
// collected; with stdoutPath, standard output goes to that file instead
// (/dev/full, say). Destroying it before Finish kills it.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& stdoutPath = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void Signal(int signal) const;
    // Waits for the program to end and answers what it did.
    ProgramResult Finish();

private:
    std::unique_ptr<TempDir> FDir;
    std::string FStdoutPath;
    pid_t FChild = -1;
};

// Runs the program to its end: RunningProgram, then Finish.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath = {});

}  // namespace vantelm::test
