// Peak resident memory (VmHWM) measured in a process of its own: a benchmark
// starts itself again for each measurement, so that no memory that making
// its fixtures left in the heap hides what the measured operation takes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantelm::bench {

inline int64_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atoll(line.c_str() + length + 1);
    return -1;
}

// Measures from its construction, which resets the peak to the resident
// size (writing 5 to clear_refs, Linux 4.0 on).
class PeakWatch {
public:
    PeakWatch() {
        std::ofstream("/proc/self/clear_refs") << "5";
        FBase = StatusKiB("VmRSS:");
    }
    int64_t RoseKiB() const { return StatusKiB("VmHWM:") - FBase; }

private:
    int64_t FBase = 0;
};

// Runs this executable again with the arguments; answers what it printed.
inline std::string RunSelf(const std::string& arguments) {
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " + arguments;
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) std::abort();
    std::string printed;
    char piece[256];
    while (std::fgets(piece, sizeof piece, child) != nullptr) printed += piece;
    if (::pclose(child) != 0) std::abort();
    return printed;
}

}  // namespace vantelm::bench
