#include "tests/cli/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace vantelm::test {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether environment sets the variable of the NAME=value text.
bool SetIn(const std::vector<std::string>& environment, std::string_view variable) {
    const std::string_view name = variable.substr(0, variable.find('='));
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& set) { return std::string_view(set).substr(0, set.find('=')) == name; });
}

}  // namespace

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args, const Options& options)
    : FCollectsOut(options.stdoutPath.empty()) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Built before the fork: the child only calls what is safe there.
    std::vector<std::string> environment = options.environment;
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!SetIn(options.environment, *variable)) envp.push_back(*variable);
    envp.push_back(nullptr);
    const std::string out = FCollectsOut ? FDir / "out" : options.stdoutPath, err = FDir / "err";
    const int64_t fileSizeLimit = options.fileSizeLimit;
    FPid = fork();
    if (FPid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | (FCollectsOut ? O_TRUNC : 0), 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || outFd < 0 || errFd < 0) _exit(127);
        dup2(in, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // A test that gave up root's rights only for its effective user
        // (ReadOnlyFile) starts the program as that user through and
        // through, as a user would run it: started half root, it would run
        // as a set-user-ID program, which the sanitizers' leak check cannot stop.
        if (geteuid() != getuid() &&
            (setresgid(getegid(), getegid(), getegid()) != 0 || setresuid(geteuid(), geteuid(), geteuid()) != 0))
            _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
}

ChildProgram::~ChildProgram() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
}

void ChildProgram::Signal(int signal) const {
    if (FPid > 0) kill(FPid, signal);
}

bool ChildProgram::Reap(int options) {
    int status = 0;
    rusage usage{};
    // With WNOHANG, wait4 returns 0 while the child still runs, which counts as not ended.
    if (FPid <= 0 || wait4(FPid, &status, options, &usage) != FPid) return false;
    if (WIFEXITED(status)) FEnded.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) FEnded.signal = WTERMSIG(status);
    FEnded.peakKiB = usage.ru_maxrss;
    FPid = -1;
    return true;
}

bool ChildProgram::HasEnded() { return FPid <= 0 || Reap(WNOHANG); }

ChildProgram::Ended ChildProgram::Wait() {
    // When HasEnded has already reaped the child, this returns at once and FEnded still has the
    // result.
    Reap(0);
    FPid = -1;
    Ended ended = FEnded;
    if (FCollectsOut) ended.out = Slurp(FDir / "out");
    ended.err = Slurp(FDir / "err");
    return ended;
}

}  // namespace vantelm::test
