#include "tests/cli/RunProgram.h"

namespace vantelm::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath) {
    return ChildProgram(program, args, {stdoutPath}).Wait();
}

}  // namespace vantelm::test
