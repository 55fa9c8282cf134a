// vantelm extract against cat: every file of an archive of 2,000 records of
// 100 KB each, written as stored (--raw) and decoded, each timed back to back
// with `cat ARCHIVE > FILE`, which reads and writes the same bytes once, and
// with `tar xf` of the same 2,000 files, which pays for making them too.
// Run with --benchmark_repetitions=5 and read the medians of the ratios.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "bench/Timing.h"

extern char** environ;

namespace vantelm::bench {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kFiles = 2'000;
constexpr size_t kFileSize = 100 * 1024;
constexpr size_t kHeaderSize = 288, kEntrySize = 32, kNameWidth = 16, kRecordHeader = 32;

// A bitmaps archive (new style, "QVVI"/"bitmaps") of data records, each the
// same 100 KB of noise packed as the adder packs it.
Bytes BuildArchive() {
    Bytes noise(kFileSize);
    std::mt19937 random(7);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    uLongf packedSize = compressBound(kFileSize);
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, noise.data(), kFileSize, Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);

    const size_t recordSize = kNameWidth + kRecordHeader + packed.size();
    const size_t tableAt = kHeaderSize, dataAt = tableAt + kEntrySize * kFiles;
    Bytes file(dataAt + recordSize * kFiles, 0);
    const std::span<uint8_t> bytes(file);
    std::copy_n("QVVI", 4, file.begin() + 4);
    std::copy_n("bitmaps", 7, file.begin() + 256);
    PutU32LE(bytes, 272, static_cast<uint32_t>(tableAt));
    PutU32LE(bytes, 276, static_cast<uint32_t>(file.size() - tableAt));
    PutU32LE(bytes, 284, kFiles);
    for (int32_t i = 0; i < kFiles; ++i) {
        const std::string name = "file" + std::to_string(10000 + i) + ".dat";
        const size_t entry = tableAt + kEntrySize * static_cast<size_t>(i);
        const size_t record = dataAt + recordSize * static_cast<size_t>(i);
        std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(entry));
        PutU32LE(bytes, entry + 16, static_cast<uint32_t>(record - tableAt));
        PutU32LE(bytes, entry + 20, static_cast<uint32_t>(recordSize));
        std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(record));
        PutU32LE(bytes, record + kNameWidth + 4, static_cast<uint32_t>(packed.size()));
        PutU32LE(bytes, record + kNameWidth + 24, kFileSize);
        std::copy(packed.begin(), packed.end(),
                  file.begin() + static_cast<std::ptrdiff_t>(record + kNameWidth + kRecordHeader));
    }
    return file;
}

// Runs a shell command line and fails the benchmark unless it succeeds.
void Shell(benchmark::State& state, const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

struct Fixture {
    Fixture() {
        const Bytes bytes = BuildArchive();
        std::ofstream(archive, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~Fixture() { fs::remove_all(folder); }
    // The stored files as a tar archive, made once with the program itself.
    const std::string& Tar(benchmark::State& state) {
        if (tar.empty()) {
            tar = (folder / "files.tar").string();
            fs::remove_all(out);
            Shell(state,
                  std::string(VANTELM_PROGRAM) + " extract --raw '" + archive + "' -C '" + out + "' > /dev/null");
            Shell(state, "tar cf '" + tar + "' -C '" + out + "' .");
        }
        return tar;
    }
    fs::path folder = fs::temp_directory_path() / ("extract-bench-" + std::to_string(getpid()));
    std::string archive = (fs::create_directories(folder), (folder / "bitmaps.lod").string());
    std::string out = (folder / "out").string();
    std::string tar;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void ExtractAgainstCat(benchmark::State& state, const std::string& mode) {
    Fixture& f = Shared();
    const std::string tar = f.Tar(state);
    Pair pair, pairTar;
    for (auto _ : state) {
        fs::remove_all(f.out);
        fs::create_directories(f.out);
        Stopwatch tarFloor;
        Shell(state, "tar xf '" + tar + "' -C '" + f.out + "'");
        pairTar.Floor(tarFloor.Stop());
        fs::remove_all(f.out);
        fs::create_directories(f.out);
        Stopwatch floor;
        Shell(state, "cat '" + f.archive + "' > '" + f.out + "/copy'");
        pair.Floor(floor.Stop());
        fs::remove_all(f.out);
        Stopwatch ours;
        Shell(state, std::string(VANTELM_PROGRAM) + " extract " + mode + " '" + f.archive + "' -C '" + f.out +
                         "' > /dev/null");
        const Elapsed elapsed = ours.Stop();
        pair.Ours(elapsed);
        pairTar.Ours(elapsed);
    }
    pair.Report(state, "cat");
    pairTar.Report(state, "tar");
}

BENCHMARK_CAPTURE(ExtractAgainstCat, raw, std::string("--raw"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ExtractAgainstCat, decoded, std::string())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace vantelm::bench

BENCHMARK_MAIN();
