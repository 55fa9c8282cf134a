#include "tests/cli/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/kit/TempDir.h"

namespace vantelm::test {

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& stdoutPath)
    : FDir(std::make_unique<TempDir>()), FStdoutPath(stdoutPath) {
    const std::string outPath = stdoutPath.empty() ? *FDir / "out" : stdoutPath, errPath = *FDir / "err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    FChild = fork();
    if (FChild == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | (stdoutPath.empty() ? O_TRUNC : 0), 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

RunningProgram::~RunningProgram() {
    if (FChild <= 0) return;
    kill(FChild, SIGKILL);
    waitpid(FChild, nullptr, 0);
}

void RunningProgram::Signal(int signal) const {
    if (FChild > 0) kill(FChild, signal);
}

ProgramResult RunningProgram::Finish() {
    ProgramResult result;
    int status = 0;
    if (FChild > 0 && waitpid(FChild, &status, 0) == FChild) {
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    FChild = -1;
    if (FStdoutPath.empty()) result.out = Slurp(*FDir / "out");
    result.err = Slurp(*FDir / "err");
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath) {
    return RunningProgram(program, args, stdoutPath).Finish();
}

}  // namespace vantelm::test
