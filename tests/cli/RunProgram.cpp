#include "tests/cli/RunProgram.h"

#include "tests/cli/ChildProgram.h"

namespace vantelm::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath) {
    ChildProgram::Ended ended = ChildProgram(program, args, {stdoutPath}).Wait();
    return {ended.status, std::move(ended.out), std::move(ended.err)};
}

}  // namespace vantelm::test
