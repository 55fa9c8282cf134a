// Peak resident memory (VmHWM) measured in a process of its own: a benchmark
// starts itself again for each measurement, so that no memory that making
// its fixtures left in the heap hides what the measured operation takes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/kit/PeakMemory.h"

namespace vantelm::bench {

using test::PeakWatch;
using test::StatusKiB;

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
