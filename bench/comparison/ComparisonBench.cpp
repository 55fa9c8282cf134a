// The comparer against the plain file operations it cannot do without.
// Every iteration times our operation and its floor back to back on the same
// files, both in the page cache, so the ratio counter stays meaningful on a
// busy machine; the reported time is ours. Run with
// --benchmark_repetitions=5 and read the median of "ratio".
//
// With --peak-memory it runs no benchmark and instead reports how far one
// comparison lifts the peak resident memory above where it started, next to
// the largest file and the archive's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "bench/PeakMemory.h"
#include "bench/Timing.h"
#include "comparison/ArchiveComparer.h"

namespace vantelm::bench {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// New-style LOD "bitmaps" archives: a 288-byte header, the table right after
// it (at 288), 32-byte entries whose data positions count from there.
constexpr int32_t kTableStart = 288;
constexpr int32_t kEntrySize = 32;

struct Shape {
    int32_t files;
    int32_t fileSize;
    int32_t largeFileSize = 0;  // one more file of this size, last, when not 0
};

// One file in a hundred differs, in a single byte in its middle, so sizes
// agree and both sides are read in full: the comparison's worst case.
bool Changed(int32_t index) { return index % 100 == 50; }

void FillContent(Bytes& data, int32_t index) {
    uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(index + 1);
    for (size_t i = 0; i + 8 <= data.size(); i += 8) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::memcpy(data.data() + i, &x, 8);
    }
}

int32_t SizeOf(const Shape& shape, int32_t index) {
    return index == shape.files ? shape.largeFileSize : shape.fileSize;
}

void PutText(Bytes& bytes, size_t at, std::string_view text) {
    if (at + text.size() > bytes.size()) std::abort();
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
}

// Written directly, file by file, so that making the archive holds no more
// than one file in memory.
void WriteArchive(const std::string& path, const Shape& shape, bool modified) {
    const int32_t count = shape.files + (shape.largeFileSize > 0 ? 1 : 0);
    Bytes head(static_cast<size_t>(kTableStart + count * kEntrySize), 0);
    PutText(head, 4, "QVVI");
    PutText(head, 256, "bitmaps");
    PutI32LE(head, 272, kTableStart);
    PutI32LE(head, 284, count);
    int64_t position = static_cast<int64_t>(head.size()) - kTableStart;
    for (int32_t i = 0; i < count; ++i) {
        const size_t entry = static_cast<size_t>(kTableStart + i * kEntrySize);
        char name[16];
        std::snprintf(name, sizeof name, "f%06d.bmp", i);
        PutText(head, entry, name);
        PutI32LE(head, entry + 16, static_cast<int32_t>(position));
        PutI32LE(head, entry + 20, SizeOf(shape, i));
        position += SizeOf(shape, i);
    }
    PutI32LE(head, 276, static_cast<int32_t>(position));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    Bytes data;
    for (int32_t i = 0; i < count; ++i) {
        data.assign(static_cast<size_t>(SizeOf(shape, i)), 0);
        FillContent(data, i);
        if (modified && Changed(i)) data[data.size() / 2] ^= 0xFF;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    if (!out) std::abort();
}

struct Archives {
    fs::path dir;
    std::string original;
    std::string modified;
    int32_t changed = 0;

    explicit Archives(const Shape& shape) {
        std::string pattern = (fs::temp_directory_path() / "vantelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        original = (dir / "original.lod").string();
        modified = (dir / "modified.lod").string();
        WriteArchive(original, shape, false);
        WriteArchive(modified, shape, true);
        for (int32_t i = 0; i < shape.files; ++i) changed += Changed(i) ? 1 : 0;
    }
    ~Archives() { fs::remove_all(dir); }
    Archives(const Archives&) = delete;
    Archives& operator=(const Archives&) = delete;
};

const Archives& Shared(int32_t files) {
    static const Archives small(Shape{20'000, 10 * 1024});
    static const Archives large(Shape{2'000, 100 * 1024});
    return files == 20'000 ? small : large;
}

int OpenOrDie(const std::string& path, int flags, mode_t mode = 0) {
    const int fd = ::open(path.c_str(), flags, mode);
    if (fd < 0) std::abort();
    return fd;
}

// The floor of a comparison: both archive files read once, whole.
void ReadWhole(const std::string& path, Bytes& buffer) {
    const int fd = OpenOrDie(path, O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

void BM_Compare(benchmark::State& state) {
    const Archives& archives = Shared(static_cast<int32_t>(state.range(0)));
    Bytes buffer(1 << 20);
    Pair pair;
    for (auto _ : state) {
        const Stopwatch floor;
        ReadWhole(archives.original, buffer);
        ReadWhole(archives.modified, buffer);
        benchmark::DoNotOptimize(buffer.data());
        pair.Floor(floor.Stop());

        TResultEntries list;
        TSilentProgress progress;
        TArchiveComparer comparer(list, progress);
        const Stopwatch ours;
        comparer.CompareAndExport(archives.original, archives.modified);
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        state.SetIterationTime(e.wall);
        if (list.Count() != archives.changed) std::abort();
    }
    pair.Report(state);
}
BENCHMARK(BM_Compare)->Arg(2'000)->Arg(20'000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of an export: each listed file's stored bytes read from the
// modified archive and written one after another to a new file.
void CopyListed(const std::string& from, const std::string& to, const std::vector<std::pair<int64_t, int32_t>>& spans,
                Bytes& buffer) {
    const int in = OpenOrDie(from, O_RDONLY);
    const int out = OpenOrDie(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int64_t at = 0;
    for (const auto& [position, size] : spans) {
        if (::pread(in, buffer.data(), static_cast<size_t>(size), position) != size) std::abort();
        if (::pwrite(out, buffer.data(), static_cast<size_t>(size), at) != size) std::abort();
        at += size;
    }
    ::close(out);
    ::close(in);
}

void BM_ExportChanged(benchmark::State& state) {
    const Archives& archives = Shared(static_cast<int32_t>(state.range(0)));
    TResultEntries list;
    TSilentProgress progress;
    TArchiveComparer comparer(list, progress);
    comparer.CompareAndExport(archives.original, archives.modified);

    std::vector<std::pair<int64_t, int32_t>> spans;
    {
        std::ifstream in(archives.modified, std::ios::binary);
        Bytes entry(kEntrySize);
        for (const auto& listed : list.Entries()) {
            in.seekg(kTableStart + listed.Value * kEntrySize);
            in.read(reinterpret_cast<char*>(entry.data()), kEntrySize);
            spans.emplace_back(kTableStart + GetI32LE(entry, 16), GetI32LE(entry, 20));
        }
    }
    Bytes buffer(1 << 20);
    const std::string floorPath = (archives.dir / "floor.lod").string();
    const std::string oursPath = (archives.dir / "mod.lod").string();
    Pair pair;
    for (auto _ : state) {
        fs::remove(floorPath);
        const Stopwatch floor;
        CopyListed(archives.modified, floorPath, spans, buffer);
        pair.Floor(floor.Stop());

        fs::remove(oursPath);
        const Stopwatch ours;
        comparer.CompareAndExport(archives.original, archives.modified, oursPath);
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        state.SetIterationTime(e.wall);
    }
    pair.Report(state);
    state.counters["files"] = static_cast<double>(spans.size());
}
BENCHMARK(BM_ExportChanged)->Arg(2'000)->Arg(20'000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- peak memory -------------------------------------------------------------

// Runs in a process of its own, started by ReportPeak, so that no memory that
// making the archives left in the heap hides what the comparison takes.
int PeakChild(const char* original, const char* modified) {
    TResultEntries list;
    TSilentProgress progress;
    TArchiveComparer comparer(list, progress);
    const PeakWatch peak;
    comparer.CompareAndExport(original, modified);
    std::printf("%lld\n", static_cast<long long>(peak.RoseKiB()));
    return 0;
}

void ReportPeak(const char* title, const Shape& shape) {
    const Archives archives(shape);
    const long long rose = std::atoll(RunSelf("--peak-child " + archives.original + " " + archives.modified).c_str());
    const int64_t largest = std::max(shape.fileSize, shape.largeFileSize) / 1024;
    const int64_t archive = static_cast<int64_t>(fs::file_size(archives.modified)) / 1024;
    std::printf("%-30s archive %7lld KiB, largest file %7lld KiB: peak rose by %7lld KiB (%.2f x largest file)\n",
                title, static_cast<long long>(archive), static_cast<long long>(largest), rose,
                largest > 0 ? static_cast<double>(rose) / static_cast<double>(largest) : 0.0);
}

}  // namespace
}  // namespace vantelm::bench

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peak-child") == 0 && i + 2 < argc)
            return vantelm::bench::PeakChild(argv[i + 1], argv[i + 2]);
        if (std::strcmp(argv[i], "--peak-memory") == 0) {
            using vantelm::bench::Shape;
            vantelm::bench::ReportPeak("empty archives", Shape{0, 0});
            vantelm::bench::ReportPeak("2,000 files of 100 KB", Shape{2'000, 100 * 1024});
            vantelm::bench::ReportPeak("20,000 files of 10 KB", Shape{20'000, 10 * 1024});
            vantelm::bench::ReportPeak("2,000 x 100 KB + one of 64 MB", Shape{2'000, 100 * 1024, 64 << 20});
            vantelm::bench::ReportPeak("one file of 256 MB", Shape{0, 0, 256 << 20});
            vantelm::bench::ReportPeak("one file of 1 GB", Shape{0, 0, 1 << 30});
            return 0;
        }
    }
    return vantelm::bench::RunBenchmarks(argc, argv);
}
