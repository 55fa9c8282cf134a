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
// what it printed.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace vantelm::test
