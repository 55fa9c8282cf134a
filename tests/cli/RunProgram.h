// Runs the program under test to its end and collects what it did.
#pragma once

#include <string>
#include <vector>

#include "tests/cli/ChildProgram.h"

namespace vantelm::test {

// status is the exit status (-1 when a signal ended the program), signal
// the signal that ended it, if one did.
using ProgramResult = ChildProgram::Ended;

// The program run with the arguments, standard input empty, its output
// collected; with stdoutPath, standard output goes to that file instead
// (/dev/full, say).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath = {});

}  // namespace vantelm::test
