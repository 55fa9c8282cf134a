#pragma once

#include <string>
#include <vector>

namespace vantelm::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments, standard input empty, and collects
// what it printed; with stdoutPath, standard output goes to that file
// instead (/dev/full, say).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath = {});

}  // namespace vantelm::test
