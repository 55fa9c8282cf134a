// The container against the plain file operations it cannot do without.
// Every iteration times our operation and its floor back to back on the same
// data, so the ratios stay meaningful on a busy machine; the reported time is
// ours. "ratio" compares wall times, "cpu_ratio" the time this thread spent
// running, which leaves out the waits of a crowded machine. Run with
// --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/LodFormat.h"
#include "bench/Timing.h"

namespace vantelm::bench {
namespace {

using Bytes = std::vector<uint8_t>;

// An old-LOD-like archive: the count at 0, 32-byte entries from 92 and room
// for 10,000 of them below the data.
constexpr int32_t kTableStart = lod::OldStyleLayout().TableStart;
constexpr int32_t kEntrySize = lod::OldStyleLayout().EntrySize;
constexpr int32_t kMinDataStart = lod::OldStyleLayout().MinDataStart;
constexpr int32_t kReserved = (kMinDataStart - kTableStart) / kEntrySize;  // 10,000 entries
constexpr int32_t kFiles = 10'000;
constexpr int32_t kAdded = 1'000;

// Existing files take the even numbers, added ones odd numbers spread over
// the table, so every addition inserts in the middle of it.
std::string NameOf(int32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d.dat", number);
    return name;
}

std::string AddedName(int32_t k) { return NameOf(20 * k + 1); }

// 100 to 300 bytes.
Bytes DataOf(int32_t number) {
    Bytes data(static_cast<size_t>(100 + (number * 37) % 201));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(number * 31 + static_cast<int32_t>(i));
    return data;
}

Bytes BuildArchive(int32_t count) {
    Bytes file(static_cast<size_t>(kMinDataStart), 0);
    PutI32LE(file, 0, count);
    for (int32_t i = 0; i < count; ++i) {
        const Bytes data = DataOf(2 * i);
        const size_t entry = static_cast<size_t>(kTableStart + i * kEntrySize);
        const std::string name = NameOf(2 * i);
        std::copy(name.begin(), name.end(), file.begin() + static_cast<ptrdiff_t>(entry));
        PutI32LE(file, entry + 16, static_cast<int32_t>(file.size()));
        PutI32LE(file, entry + 20, static_cast<int32_t>(data.size()));
        file.insert(file.end(), data.begin(), data.end());
    }
    return file;
}

// A kind as small as a kind can be: the header is the count.
struct BenchKind {
    TKtQvFiles files{TKtVariant::Adder};
    BenchKind() {
        files.OnReadHeader = [](TKtQvFiles&, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
            std::array<uint8_t, 4> header{};
            ReadExactly(stream, header.data(), 4);
            count = GetI32LE(header, 0);
            layout = lod::OldStyleLayout();
        };
        files.OnWriteHeader = [](TKtQvFiles& f, TStream& stream) {
            std::array<uint8_t, 4> header{};
            PutI32LE(header, 0, f.Count());
            stream.WriteBuffer(header.data(), 4);
        };
    }
};

// A temporary folder with one base archive per file count.
class Files {
public:
    Files() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        FDir = pattern;
    }
    ~Files() { std::filesystem::remove_all(FDir); }

    const std::string& Archive(int32_t count) {
        std::string& path = FArchives[count];
        if (path.empty()) {
            path = (FDir / ("base" + std::to_string(count) + ".lod")).string();
            const Bytes bytes = BuildArchive(count);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return path;
    }
    // A fresh copy of a base archive, to be changed.
    std::string Copy(int32_t count, const char* name) {
        const std::string to = (FDir / name).string();
        std::filesystem::copy_file(Archive(count), to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }

private:
    std::filesystem::path FDir;
    std::map<int32_t, std::string> FArchives;
};

Files& SharedFiles() {
    static Files files;
    return files;
}

int OpenOrDie(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) std::abort();
    return fd;
}

void ReadAtOrDie(int fd, Bytes& buffer, size_t count, off_t at) {
    if (::pread(fd, buffer.data(), count, at) != static_cast<ssize_t>(count)) std::abort();
    benchmark::DoNotOptimize(buffer.data());
}

// Load against one read of the header and table bytes.
void BM_Load(benchmark::State& state) {
    const std::string& archive = SharedFiles().Archive(kFiles);
    const size_t bytes = static_cast<size_t>(kTableStart) + static_cast<size_t>(kFiles) * kEntrySize;
    Bytes buffer(bytes);
    Pair pair;
    for (auto _ : state) {
        const Stopwatch floor;
        const int fd = OpenOrDie(archive, O_RDONLY);
        ReadAtOrDie(fd, buffer, bytes, 0);
        ::close(fd);
        pair.Floor(floor.Stop());

        const Stopwatch ours;
        BenchKind kind;
        kind.files.Load(archive);
        benchmark::DoNotOptimize(kind.files.EndOfData());
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        state.SetIterationTime(e.wall);
        if (kind.files.Count() != kFiles || kind.files.NameOrder() != TKtNameOrder::ByName) std::abort();
    }
    pair.Report(state);
}
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond);

// What AddFile cannot avoid writing: each file's bytes at the end of the
// data, then the header and the whole table.
void AddByHand(const std::string& path, int32_t existing, const std::vector<Bytes>& added) {
    const int fd = OpenOrDie(path, O_RDWR);
    auto end = static_cast<off_t>(std::filesystem::file_size(path));
    Bytes table(static_cast<size_t>(existing + kAdded) * kEntrySize, 0x5A);
    std::array<uint8_t, 4> header{};
    for (int32_t k = 0; k < kAdded; ++k) {
        const Bytes& data = added[static_cast<size_t>(k)];
        const size_t count = static_cast<size_t>(existing + k + 1);
        PutI32LE(header, 0, static_cast<int32_t>(count));
        if (::pwrite(fd, data.data(), data.size(), end) != static_cast<ssize_t>(data.size()) ||
            ::pwrite(fd, header.data(), 4, 0) != 4 ||
            ::pwrite(fd, table.data(), count * kEntrySize, kTableStart) != static_cast<ssize_t>(count * kEntrySize))
            std::abort();
        end += static_cast<off_t>(data.size());
    }
    ::close(fd);
}

// 1,000 small files added one by one, the table rewritten after each. With
// 10,000 files the table outgrows its reserve at the first addition, so the
// files under the growing table move; with 9,000 nothing moves. The second
// argument 1 runs the adds as one batch (TKtQvFiles::TWriteBatch), as the
// command line and packfill add several files, synced once at the batch's
// end; 0 runs each add on its own, each synced as a whole command is; 2
// stores them in the batch 256 at a time (TKtQvFiles::AddFiles), as the add
// run groups them: the table is written once a group.
void BM_AddFiles(benchmark::State& state) {
    const auto existing = static_cast<int32_t>(state.range(0));
    const bool batched = state.range(1) != 0;
    const bool grouped = state.range(1) == 2;
    Files& files = SharedFiles();
    const auto baseSize = static_cast<int32_t>(std::filesystem::file_size(files.Archive(existing)));
    std::vector<Bytes> added;
    std::vector<std::unique_ptr<TMemoryStream>> streams;
    for (int32_t k = 0; k < kAdded; ++k) {
        added.push_back(DataOf(20 * k + 1));
        streams.push_back(std::make_unique<TMemoryStream>());
        streams.back()->WriteBuffer(added.back().data(), static_cast<int64_t>(added.back().size()));
    }
    Pair pair;
    int64_t moved = 0;
    for (auto _ : state) {
        const std::string floorPath = files.Copy(existing, "floor.lod");
        const Stopwatch floor;
        AddByHand(floorPath, existing, added);
        pair.Floor(floor.Stop());

        BenchKind kind;
        kind.files.Load(files.Copy(existing, "ours.lod"));
        const Stopwatch ours;
        {
            std::optional<TKtQvFiles::TWriteBatch> batch;
            if (batched) batch.emplace(kind.files);
            std::vector<std::string> names;
            std::vector<TKtQvFiles::TAddItem> group;
            std::vector<int32_t> indexes;
            for (int32_t k = 0; k < kAdded; ++k) {
                streams[static_cast<size_t>(k)]->SetPosition(0);
                if (!grouped) {
                    kind.files.AddFile(AddedName(k), *streams[static_cast<size_t>(k)]);
                    continue;
                }
                names.push_back(AddedName(k));
                if (names.size() == 256 || k + 1 == kAdded) {
                    for (size_t i = 0; i < names.size(); ++i)
                        group.push_back(
                            {.Name = names[i], .Data = streams[static_cast<size_t>(k + 1) - names.size() + i].get()});
                    kind.files.AddFiles(group, indexes);
                    names.clear();
                    group.clear();
                }
            }
        }
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        state.SetIterationTime(e.wall);

        if (kind.files.Count() != existing + kAdded) std::abort();
        // Past the old end of the data lie the added files and the files
        // that were moved out of the way of the table.
        moved = -kAdded;
        for (int32_t i = 0; i < kind.files.Count(); ++i)
            if (kind.files.DataOffset(i) >= baseSize) ++moved;
    }
    pair.Report(state);
    state.counters["moved_files"] = static_cast<double>(moved);
}
BENCHMARK(BM_AddFiles)
    ->Args({kFiles, 0})
    ->Args({kReserved - kAdded, 0})
    ->Args({kFiles, 1})
    ->Args({kReserved - kAdded, 1})
    ->Args({kFiles, 2})
    ->Args({kReserved - kAdded, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every file's stored data through OpenStoredData, against one read of the
// whole archive file; and, to tell the container's own cost from that of
// opening a file per read, against an open, read and close per file.
void BM_ReadAllStoredData(benchmark::State& state) {
    const std::string& archive = SharedFiles().Archive(kFiles);
    const auto fileSize = static_cast<size_t>(std::filesystem::file_size(archive));
    Bytes whole(fileSize);
    Bytes buffer(400);
    BenchKind kind;
    kind.files.Load(archive);
    std::vector<std::pair<off_t, size_t>> places;
    for (int32_t i = 0; i < kind.files.Count(); ++i)
        places.emplace_back(kind.files.DataOffset(i), static_cast<size_t>(kind.files.StoredSize(i)));
    Pair once, perFile;
    for (auto _ : state) {
        const Stopwatch floor;
        const int fd = OpenOrDie(archive, O_RDONLY);
        ReadAtOrDie(fd, whole, fileSize, 0);
        ::close(fd);
        once.Floor(floor.Stop());

        const Stopwatch opens;
        for (const auto& [at, size] : places) {
            const int each = OpenOrDie(archive, O_RDONLY);
            ReadAtOrDie(each, buffer, size, at);
            ::close(each);
        }
        perFile.Floor(opens.Stop());

        const Stopwatch ours;
        for (int32_t i = 0; i < kind.files.Count(); ++i) {
            TKtStoredData data = kind.files.OpenStoredData(i);
            data->ReadBuffer(buffer.data(), kind.files.StoredSize(i));
            kind.files.CloseStoredData(i, data);
        }
        benchmark::DoNotOptimize(buffer.data());
        const Elapsed e = ours.Stop();
        once.Ours(e);
        perFile.Ours(e);
        state.SetIterationTime(e.wall);
    }
    once.Report(state);
    perFile.Report(state, "open_per_file");
}
BENCHMARK(BM_ReadAllStoredData)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantelm::bench

BENCHMARK_MAIN();
