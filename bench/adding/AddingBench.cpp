// Adding bitmap files to archives, as the adder does it: from a file on disk
// through our file stream.
//
// BM_AddRle8 times adding a run-length-encoded 8-bit BMP against adding the
// same image stored uncompressed (its floor), back to back in every
// iteration, and counts the reads each add makes on the file's stream. Run
// with --benchmark_repetitions=5 and read the median of "ratio".
//
// With --read-calls it runs no benchmark and prints how the reads grow with
// the size of the file; with --peak-memory, how far adding a 5592 x 5592
// RLE8 bitmap (258 KB on disk) lifts the peak resident memory of a process
// of its own, per archive kind, in bytes per pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "bench/PeakMemory.h"
#include "bench/Timing.h"
#include "platform/FileStream.h"
#include "tests/kit/Archives.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::bench {
namespace {

namespace fs = std::filesystem;
using test::ByteBuilder;
using test::Bytes;

// ---- BMP files ---------------------------------------------------------------

// One row of an image as runs: (count, palette index).
using Runs = std::vector<std::pair<uint8_t, uint8_t>>;

// Short runs (1, 1, 1, 2 pixels) of changing indices: an RLE8 file of about
// 1.6 bytes per pixel, as a detailed picture gives.
Runs ShortRuns(int32_t width, int32_t y) {
    Runs runs;
    for (int32_t x = 0, k = 0; x < width; ++k) {
        const auto count = static_cast<uint8_t>(std::min(k % 4 == 3 ? 2 : 1, width - x));
        runs.emplace_back(count, static_cast<uint8_t>((x * 7 + y * 13 + k) & 0xFF));
        x += count;
    }
    return runs;
}

// Runs of 255 pixels, the longest RLE8 has: the smallest file for its size.
Runs LongRuns(int32_t width, int32_t y) {
    Runs runs;
    for (int32_t x = 0, k = 0; x < width; ++k) {
        const auto count = static_cast<uint8_t>(std::min(255, width - x));
        runs.emplace_back(count, static_cast<uint8_t>((k * 37 + y / 16) & 0xFF));
        x += count;
    }
    return runs;
}

using RowRuns = Runs (*)(int32_t width, int32_t y);

// An 8-bit BMP with a 256-entry palette, rows bottom-up; RLE8 or not.
Bytes Bmp8(int32_t width, int32_t height, RowRuns rowRuns, bool rle) {
    ByteBuilder pixels;
    for (int32_t y = height - 1; y >= 0; --y) {
        const Runs runs = rowRuns(width, y);
        if (rle) {
            for (const auto& [count, index] : runs) pixels.U8(count).U8(index);
            pixels.U8(0).U8(y == 0 ? 1 : 0);  // end of line, or of the bitmap
            continue;
        }
        const size_t rowStart = pixels.Size();
        for (const auto& [count, index] : runs)
            for (int i = 0; i < count; ++i) pixels.U8(index);
        pixels.PadTo(rowStart + (static_cast<size_t>(width) + 3) / 4 * 4);
    }
    constexpr uint32_t kPixelsAt = 14 + 40 + 4 * 256;
    ByteBuilder file;
    file.Text("BM").U32(kPixelsAt + static_cast<uint32_t>(pixels.Size())).U32(0).U32(kPixelsAt);
    file.U32(40).I32(width).I32(height).U16(1).U16(8).U32(rle ? 1 : 0);
    file.U32(static_cast<uint32_t>(pixels.Size())).I32(2835).I32(2835).U32(256).U32(0);
    for (uint32_t i = 0; i < 256; ++i)
        file.U8(static_cast<uint8_t>(255 - i)).U8(static_cast<uint8_t>(i / 2)).U8(static_cast<uint8_t>(i)).U8(0);
    return file.Raw(pixels.Build()).Build();
}

// ---- archives ----------------------------------------------------------------

struct Row {
    int typeIndex;
    const char* version;
    const char* directory;
};
constexpr Row kOldStyle{0, "", ""};
constexpr Row kBitmaps{1, "QVVI", "bitmaps"};
constexpr Row kRows[] = {kOldStyle, kBitmaps, {2, "QVVI", "icons"}, {3, "QVVI", "sprites"}, {9, "QVVIII", "language"}};

std::string EmptyArchive(const test::TempDir& dir, const Row& row) {
    const std::string path = dir / ("row" + std::to_string(row.typeIndex) + ".lod");
    test::WriteFileBytes(path, row.typeIndex == 0 ? test::OldLod({}) : test::NewLod(row.version, row.directory, {}));
    return path;
}

// A file stream that counts the reads made on it.
class CountingFileStream : public TFileStream {
public:
    explicit CountingFileStream(const std::string& path) : TFileStream(path, fmOpenRead | fmShareDenyWrite) {}
    int64_t Read(void* buffer, int64_t count) override {
        ++Reads;
        return TFileStream::Read(buffer, count);
    }
    int64_t Reads = 0;
};

// Adds the file as AddFromFile does; answers the reads made on its stream.
int64_t AddCounted(TKtQvArchive& archive, const std::string& path, const std::string& name) {
    CountingFileStream stream(path);
    archive.AddFromStream(name, stream, -1, 1);
    return stream.Reads;
}

// ---- the benchmark -------------------------------------------------------------

void BM_AddRle8(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const test::TempDir dir;
    const std::string rle = dir / "rle.bmp", plain = dir / "plain.bmp";
    test::WriteFileBytes(rle, Bmp8(side, side, ShortRuns, true));
    test::WriteFileBytes(plain, Bmp8(side, side, ShortRuns, false));
    const auto archive = OpenByExtension(EmptyArchive(dir, kBitmaps), TKtVariant::Adder);
    Pair pair;
    int64_t rleReads = 0, plainReads = 0;
    for (auto _ : state) {
        const Stopwatch floor;
        plainReads = AddCounted(*archive, plain, "plain.bmp");
        pair.Floor(floor.Stop());
        const Stopwatch ours;
        rleReads = AddCounted(*archive, rle, "rle.bmp");
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        state.SetIterationTime(e.wall);
    }
    pair.Report(state);
    state.counters["rle_kib"] = static_cast<double>(fs::file_size(rle)) / 1024;
    state.counters["rle_reads"] = static_cast<double>(rleReads);
    state.counters["plain_reads"] = static_cast<double>(plainReads);
}
BENCHMARK(BM_AddRle8)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- read calls ----------------------------------------------------------------

void ReportReadCalls() {
    const test::TempDir dir;
    const auto archive = OpenByExtension(EmptyArchive(dir, kBitmaps), TKtVariant::Adder);
    for (const int32_t side : {64, 256, 1024, 2048}) {
        for (const bool rle : {true, false}) {
            const std::string path = dir / "image.bmp";
            test::WriteFileBytes(path, Bmp8(side, side, ShortRuns, rle));
            const int64_t reads = AddCounted(*archive, path, "image.bmp");
            std::printf("%4d x %-4d %-12s %8lld KiB: %7lld reads\n", side, side, rle ? "RLE8" : "uncompressed",
                        static_cast<long long>(fs::file_size(path) / 1024), static_cast<long long>(reads));
        }
    }
}

// ---- peak memory ---------------------------------------------------------------

constexpr int32_t kLargeSide = 5592;

// Runs in a process of its own: the peak above the resident size just before
// the add, with the archive open and the libraries loaded.
int PeakChild(const char* archivePath, const char* bitmapPath) {
    const auto archive = OpenByExtension(archivePath, TKtVariant::Adder);
    const PeakWatch peak;
    const Stopwatch watch;
    archive->AddFromFile(bitmapPath, 1);
    const double seconds = watch.Stop().wall;
    std::printf("%lld %.3f\n", static_cast<long long>(peak.RoseKiB()), seconds);
    return 0;
}

void ReportPeaks() {
    const test::TempDir dir;
    const std::string bitmap = dir / "large.bmp";
    test::WriteFileBytes(bitmap, Bmp8(kLargeSide, kLargeSide, LongRuns, true));
    const double pixels = static_cast<double>(kLargeSide) * kLargeSide;
    std::printf("%d x %d RLE8, %lld KiB on disk\n", kLargeSide, kLargeSide,
                static_cast<long long>(fs::file_size(bitmap) / 1024));
    for (const Row& row : kRows) {
        const std::string archive = EmptyArchive(dir, row);
        long long rose = -1;
        double seconds = 0;
        if (std::sscanf(RunSelf("--peak-child " + archive + " " + bitmap).c_str(), "%lld %lf", &rose, &seconds) != 2)
            std::abort();
        std::printf("TypeIndex %d %-9s peak rose by %7.1f MiB = %5.2f bytes per pixel (%.2f s)\n", row.typeIndex,
                    row.directory[0] != 0 ? row.directory : "old", static_cast<double>(rose) / 1024,
                    static_cast<double>(rose) * 1024 / pixels, seconds);
    }
}

}  // namespace
}  // namespace vantelm::bench

int main(int argc, char** argv) {
    using namespace vantelm::bench;
    if (argc == 4 && std::strcmp(argv[1], "--peak-child") == 0) return PeakChild(argv[2], argv[3]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--read-calls") == 0) return ReportReadCalls(), 0;
        if (std::strcmp(argv[i], "--peak-memory") == 0) return ReportPeaks(), 0;
    }
    return RunBenchmarks(argc, argv);
}
