// The built programs under a virtual X server with Qt's real X11 platform:
// each window appears with its class, and SIGTERM closes it cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/deltascan/WindowKit.h"
#include "tests/kit/TempDir.h"

extern char** environ;

namespace vantelm::test {
namespace {

using namespace std::chrono_literals;

// Asks the shell, whose command -v ends with 0 when the program can be found.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns what the command writes to standard output, or an empty text when the pipe can't be
// opened. The exit status is dropped, so callers who need it or the error output add 2>&1 and an
// echo of the status to the command.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    return text;
}

// A child process, ended and reaped when the object goes.
class Child {
public:
    // The pointer arrays borrow the strings of both arguments, which is enough because the new
    // process has its own copy by the time posix_spawn returns. The first argument must be there
    // and be a path, since PATH isn't searched, and the environment given replaces the whole of
    // the test's own.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&FPid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) FPid = -1;
    }
    ~Child() {
        // This guard matters: kill with -1 would signal every process the user may signal.
        if (FPid <= 0) return;
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return FPid; }
    // The exit status, or nothing when it is still running after the wait.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        // Asks every 50 ms without blocking, so a limit of 30 s means 600 rounds.
        for (auto waited = 0ms; waited < limit; waited += 50ms) {
            int status = 0;
            if (waitpid(FPid, &status, WNOHANG) == FPid) {
                // The process is reaped and its number may be given to another, so the destructor
                // must not signal it any more.
                FPid = -1;
                return status;
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

private:
    pid_t FPid = -1;
};

// Copies the test's environment without the variables that decide display, platform and settings
// folder, then adds the changes. They are dropped even if the caller gives no new value, so the
// developer's own session can't leak into the programs.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "QT_QPA_PLATFORM" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "HOME" ||
            name == "XDG_CONFIG_HOME")
            continue;
        result.push_back(entry);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

struct ProgramCase {
    const char* name;
    const char* built;
    // The settings file it writes when closed on its first start.
    const char* settings;
};

TEST(Smoke, WithoutADisplayEachProgramSaysSoAndEndsWithOneAndItsHelpStillWorks) {
    for (const char* program : {DELTASCAN_PATH, PACKFILL_PATH, BROWSER_PATH}) {
        SCOPED_TRACE(program);
        // The list is quoted because the shell would otherwise end the command at the semicolon.
        // The empty entry leaves the platform for the program to choose.
        for (const char* platform : {"QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM='wayland;xcb'", ""}) {
            SCOPED_TRACE(platform);
            const std::string run =
                std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + platform + " " + program;
            // The status is printed as the last line, since Output returns text alone. A shell
            // reports an abort as 128 + 6 = 134, which the check for status 1 tells apart from an
            // orderly end.
            const std::string said = Output(run + " 2>&1; echo status $?");
            EXPECT_NE(said.find("there is no display"), std::string::npos) << said;
            EXPECT_NE(said.find("xvfb-run -a"), std::string::npos) << said;
            EXPECT_TRUE(said.ends_with("status 1\n")) << said << "not Qt's abort (134)";
            const std::string help = Output(run + " --help 2>&1; echo status $?");
            EXPECT_TRUE(help.starts_with("Usage: ")) << help;
            EXPECT_TRUE(help.ends_with("status 0\n")) << help;
        }
    }
}

TEST(Smoke, ProgramsStartUnderXvfbAndCloseOnSigterm) {
    if (!OnPath("Xvfb") || !OnPath("xprop"))
        GTEST_SKIP() << "Xvfb or xprop is missing (scripts/install-deps.sh installs xvfb and x11-utils)";
    const ProgramCase cases[] = {
        {"deltascan", DELTASCAN_PATH, "[General]\r\nOriginal File=\r\nModified File=\r\n"},
        {"packfill", PACKFILL_PATH, "[General]\r\nOriginal File=\r\n"},
    };
    TempDir dir;
    int displayPipe[2];
    ASSERT_EQ(pipe(displayPipe), 0);
    // Xvfb picks a free display and writes its number to the inherited end of the pipe. The exec
    // makes it take over the shell's process, so killing this child ends the server itself.
    // Declared before the programs, it also outlives them.
    Child server(
        {"/bin/sh", "-c",
         "exec Xvfb -displayfd " + std::to_string(displayPipe[1]) + " -nolisten tcp -screen 0 1024x768x24 2>/dev/null"},
        EnvironmentWith({}));
    // The test's own copy of the writing end has to go, or the read below would wait forever if
    // Xvfb ended without writing a number.
    close(displayPipe[1]);
    std::string number;
    char c = 0;
    while (read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(displayPipe[0]);
    if (server.Pid() <= 0 || number.empty()) GTEST_SKIP() << "Xvfb could not start a display here";
    const std::string display = ":" + number;

    for (const ProgramCase& program : cases) {
        // A copy of its own, so that its settings file lands beside it in here.
        const std::string copy = dir / program.name;
        std::filesystem::copy_file(program.built, copy);
        Child running({copy}, EnvironmentWith(
                                  {"DISPLAY=" + display, "HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + (dir / "config")}));
        ASSERT_GT(running.Pid(), 0) << program.name;
        // Polled until the program has set its own class over Qt's, or a
        // minute has passed on a crowded machine.
        std::string wmClass;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (wmClass.find("Vantelm Main Form") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            wmClass = Output("xprop -display " + display + " -name Vantelm WM_CLASS 2>/dev/null");
        }
        ASSERT_NE(wmClass, "") << "no window named Vantelm appeared for " << program.name;
        EXPECT_EQ(wmClass, "WM_CLASS(STRING) = \"" + std::string(program.name) + "\", \"Vantelm Main Form\"\n");

        // The program must be gone before the next round, because xprop finds windows by the title
        // both programs share.
        kill(running.Pid(), SIGTERM);
        const std::optional<int> status = running.Wait(30s);
        ASSERT_TRUE(status.has_value()) << program.name << " still running after SIGTERM";
        // Ending by the signal itself would not do: the program has to catch it, close its window
        // and return 0, and the settings file checked next comes from that close.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.name << " status " << *status;
        EXPECT_EQ(FileText(dir / (std::string(program.name) + ".ini")), program.settings) << program.name;
    }
}

}  // namespace
}  // namespace vantelm::test
