// Timing shared by the benchmarks. Each times our operation and its floor
// back to back in every iteration and reports their ratio, so the figure
// stays meaningful on a shared, noisy machine. Besides wall time it keeps the
// time this thread ran, which leaves out the waits of a crowded machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace vantelm::bench {

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Elapsed {
    double wall = 0;
    double cpu = 0;
    Elapsed& operator+=(Elapsed e) {
        wall += e.wall;
        cpu += e.cpu;
        return *this;
    }
};

// Measures from its construction.
class Stopwatch {
public:
    Elapsed Stop() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - FWall).count(),
                ThreadSeconds() - FCpu};
    }

private:
    std::chrono::steady_clock::time_point FWall = std::chrono::steady_clock::now();
    double FCpu = ThreadSeconds();
};

// Ours and a floor, summed over the iterations.
class Pair {
public:
    void Floor(Elapsed e) { FFloor += e; }
    void Ours(Elapsed e) { FOurs += e; }
    // floor_ms, ratio and cpu_ratio; a named floor suffixes them with its name.
    void Report(benchmark::State& state, const std::string& floorName = "") const {
        const std::string suffix = floorName.empty() ? "" : "_" + floorName;
        state.counters["floor" + suffix + "_ms"] = FFloor.wall * 1e3 / static_cast<double>(state.iterations());
        state.counters["ratio" + suffix] = FOurs.wall / FFloor.wall;
        state.counters["cpu_ratio" + suffix] = FOurs.cpu / FFloor.cpu;
    }

private:
    Elapsed FOurs;
    Elapsed FFloor;
};

// What BENCHMARK_MAIN does, for mains that first look for options of their own.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vantelm::bench
