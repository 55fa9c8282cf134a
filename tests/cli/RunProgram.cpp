/*
 * Runs a program to its end by starting a ChildProgram and waiting on it in one expression.
 */
#include "tests/cli/RunProgram.h"

namespace vantelm::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath) {
    return ChildProgram(program, args, {.stdoutPath = stdoutPath, .fileSizeLimit = -1, .environment = {}}).Wait();
}

}  // namespace vantelm::test
