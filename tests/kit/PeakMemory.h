// Peak resident memory (VmHWM) of this process from a moment on: tests and
// benchmarks that bound what an operation takes, whatever its input unpacks
// to. Meant for a process of its own per measurement (each test is one), so
// that no memory another test took hides what the measured one takes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vantelm::test {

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

}  // namespace vantelm::test
