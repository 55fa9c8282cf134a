// Readers racing writers on one archive, each a vantelm process of its own,
// as users run them. Every read that reports success must have read its
// table and its data from one and the same file: the right bytes under the
// right names. A read may fail instead (the archive is in use), saying so.
//
// The reader runs with SlowOpen, which makes every open of the archive wait
// a little first, as a busy machine now and then does: a reader that opens
// the file again for the data after reading its table leaves that much room
// for the writer to change the file in between.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// A file's content tells which version it is: version and size in its first
// eight bytes, then noise seeded by the version, so that bytes of another
// file, another version or two versions torn together show.
size_t SizeOfVersion(uint32_t version) { return 30'000 + (version * 7919u) % 50'000; }
Bytes VersionBytes(uint32_t version) {
    const size_t size = SizeOfVersion(version);
    return ByteBuilder()
        .U32(version)
        .U32(static_cast<uint32_t>(size))
        .Raw(NoiseBytes(size - 8, version))
        .Build();
}
std::optional<uint32_t> VersionOf(const Bytes& bytes) {
    if (bytes.size() < 8) return std::nullopt;
    const auto version = static_cast<uint32_t>(I32At(bytes, 0));
    if (SizeOfVersion(version) != bytes.size() || VersionBytes(version) != bytes) return std::nullopt;
    return version;
}

// The fixed files hold versions 1000 on; the churned file every version below.
constexpr int kFixedFiles = 10;
constexpr uint32_t kFixedVersions = 1000;
std::string FixedName(int k) { return "f0" + std::to_string(k) + ".bin"; }

struct Paths {
    TempDir dir;
    std::string original = dir / "original.lod";
    std::string modified = dir / "modified.lod";
    std::string churn;  // the file the writer replaces over and over
};

// A bitmaps archive of data records, the churned file's data first (so
// that a replacement leaves a hole that compacting closes by moving every
// other file) or last (so that a replacement is written in place).
void MakeArchives(Paths& paths, bool churnFirst) {
    WriteFileBytes(paths.modified, NewLod("QVVI", "bitmaps", {}));
    fs::create_directories(paths.dir / "in");
    std::vector<std::string> args{"add", paths.modified};
    const std::string churnFile = paths.dir / ("in/" + paths.churn);
    WriteFileBytes(churnFile, VersionBytes(0));
    if (churnFirst) args.push_back(churnFile);
    for (int k = 0; k < kFixedFiles; ++k) {
        args.push_back(paths.dir / ("in/" + FixedName(k)));
        WriteFileBytes(args.back(), VersionBytes(kFixedVersions + static_cast<uint32_t>(k)));
    }
    if (!churnFirst) args.push_back(churnFile);
    ASSERT_EQ(Vantelm(args).status, 0);
    fs::copy_file(paths.modified, paths.original);
}

// The writer's one step: another version of the churned file (every other
// step the original one), and for compacting the archive rewritten without
// the hole that leaves. The pause after an add lasts about as long as a
// slow open, so that a reader whose table has the original version often
// meets another one in the data, which is what a comparison can show.
constexpr auto kSlowOpen = std::chrono::milliseconds(40);
void AddVersion(const Paths& paths, uint32_t step) {
    const uint32_t version = step % 2 == 0 ? 0 : step % kFixedVersions;
    const std::string file = paths.dir / ("w/" + paths.churn);
    fs::create_directories(paths.dir / "w");
    WriteFileBytes(file, VersionBytes(version));
    Vantelm({"add", "-q", paths.modified, file});
    std::this_thread::sleep_for(kSlowOpen - std::chrono::milliseconds(5));
}
void AddVersionAndCompact(const Paths& paths, uint32_t step) {
    AddVersion(paths, step);
    Vantelm({"compact", "-q", paths.modified});
}

// The files of an extracted folder: each fixed file with its own version,
// the churned file with any, and nothing else.
::testing::AssertionResult HoldsTheFiles(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    if (found != expected) return ::testing::AssertionFailure() << "files written: " << ::testing::PrintToString(found);
    for (const std::string& name : names) {
        const std::optional<uint32_t> version = VersionOf(ReadFileBytes(folder + "/" + name));
        const bool fixed = name.rfind("f0", 0) == 0;
        if (!version || (fixed && *version != kFixedVersions + static_cast<uint32_t>(name[2] - '0')) ||
            (!fixed && *version >= kFixedVersions))
            return ::testing::AssertionFailure() << name << " holds bytes that are not its own";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> AllNames(const Paths& paths) {
    std::vector<std::string> names{paths.churn};
    for (int k = 0; k < kFixedFiles; ++k) names.push_back(FixedName(k));
    return names;
}

struct RacingPair {
    const char* what;
    bool churnFirst;                                   // how the archive is laid out
    std::function<void(const Paths&, uint32_t)> write;  // the writer's step, run over and over
    std::function<std::vector<std::string>(const Paths&, int round)> read;
    std::vector<int> success;  // the reader's exit statuses when it worked (compare: 1, files differ)
    // For a reader that reported success.
    std::function<::testing::AssertionResult(const ProgramResult&, const Paths&, int round)> check;
    friend void PrintTo(const RacingPair& pair, std::ostream* out) { *out << pair.what; }
};

std::vector<std::string> Extract(const Paths& p, int round) {
    return {"extract", "-q", p.modified, "-C", p.dir / ("out" + std::to_string(round))};
}
::testing::AssertionResult ExtractedRight(const ProgramResult&, const Paths& p, int round) {
    return HoldsTheFiles(p.dir / ("out" + std::to_string(round)), AllNames(p));
}

std::vector<std::string> Show(const Paths& p, int) { return {"show", "--json", p.modified, p.churn}; }
// The record read is the one the table describes: a data record as long
// as the entry, holding one of the churned file's sizes.
::testing::AssertionResult ShownRight(const ProgramResult& r, const Paths&, int) {
    const auto json = nlohmann::json::parse(r.out);
    const auto& record = json["record"];
    const int64_t unpacked = record.value("unpacked_size", int64_t{-1});
    bool knownSize = false;
    for (uint32_t v = 0; v < kFixedVersions && !knownSize; ++v) knownSize = unpacked == static_cast<int64_t>(SizeOfVersion(v));
    if (record["kind"] == "data" && record.value("packed_size", int64_t{-1}) + 48 == json["stored_size"] && knownSize)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shown: " << r.out;
}

std::vector<std::string> Compare(const Paths& p, int) { return {"compare", p.original, p.modified}; }
// Only the churned file may differ from the original, and only in size:
// its versions all have sizes of their own.
::testing::AssertionResult ComparedRight(const ProgramResult& r, const Paths& p, int) {
    if (r.out.empty() || r.out == "M " + p.churn + " (stored size)\n") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "listed: " << r.out;
}

std::vector<std::string> Export(const Paths& p, int round) {
    return {"export", "-q", p.original, p.modified, p.dir / ("mod" + std::to_string(round) + ".lod")};
}
// The mod archive holds the churned file alone, with one of its versions;
// while the file is as in the original there is nothing to write.
::testing::AssertionResult ExportedRight(const ProgramResult&, const Paths& p, int round) {
    const std::string mod = p.dir / ("mod" + std::to_string(round) + ".lod");
    if (!fs::exists(mod)) return ::testing::AssertionSuccess();
    const std::string folder = p.dir / ("modout" + std::to_string(round));
    const ProgramResult extracted = Vantelm({"extract", "-q", mod, "-C", folder});
    if (extracted.status != 0) return ::testing::AssertionFailure() << "the mod archive: " << extracted.err;
    return HoldsTheFiles(folder, {p.churn});
}

const RacingPair kPairs[] = {
    {"extract against compact", true, AddVersionAndCompact, Extract, {0}, ExtractedRight},
    {"extract against an in-place add", false, AddVersion, Extract, {0}, ExtractedRight},
    {"show against compact", true, AddVersionAndCompact, Show, {0}, ShownRight},
    {"show against an in-place add", false, AddVersion, Show, {0}, ShownRight},
    {"compare against compact", true, AddVersionAndCompact, Compare, {0, 1}, ComparedRight},
    {"compare against an in-place add", false, AddVersion, Compare, {0, 1}, ComparedRight},
    {"export against compact", true, AddVersionAndCompact, Export, {0}, ExportedRight},
    {"export against an in-place add", false, AddVersion, Export, {0}, ExportedRight},
};

// Environment for the reader alone: the writer is forked before it is set.
class SlowOpens {
public:
    explicit SlowOpens(const std::string& suffix) {
        setenv("VANTELM_SLOW_OPEN_SUFFIX", suffix.c_str(), 1);
        setenv("VANTELM_SLOW_OPEN_MS", std::to_string(kSlowOpen.count()).c_str(), 1);
        setenv("LD_PRELOAD", SLOW_OPEN_LIBRARY, 1);
    }
    ~SlowOpens() {
        unsetenv("LD_PRELOAD");
        unsetenv("VANTELM_SLOW_OPEN_SUFFIX");
        unsetenv("VANTELM_SLOW_OPEN_MS");
    }
    SlowOpens(const SlowOpens&) = delete;
    SlowOpens& operator=(const SlowOpens&) = delete;
};

class ReaderRacingTest : public ::testing::TestWithParam<RacingPair> {};

TEST_P(ReaderRacingTest, EveryReadThatSucceedsReadsOneFile) {
    const RacingPair& pair = GetParam();
    Paths paths;
    paths.churn = pair.churnFirst ? "achurn.bin" : "zchurn.bin";
    MakeArchives(paths, pair.churnFirst);
    const std::string stop = paths.dir / "stop";

    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (uint32_t step = 1; !fs::exists(stop); ++step) pair.write(paths, step);
        _exit(0);
    }

    // Rounds until a few reads succeeded: a read that finds the archive in
    // use fails, and says so.
    constexpr int kSuccessesWanted = 6;
    constexpr int kMostRounds = 24;
    int successes = 0;
    std::string failures;
    for (int round = 0; round < kMostRounds && successes < kSuccessesWanted; ++round) {
        ProgramResult r;
        {
            const SlowOpens slow("modified.lod");
            r = Vantelm(pair.read(paths, round));
        }
        if (std::find(pair.success.begin(), pair.success.end(), r.status) == pair.success.end()) {
            // A reader that read a table and then another file's bytes fails
            // for the wrong reason: a short read, damaged packing.
            EXPECT_EQ(r.status, 2) << "round " << round << ": " << r.err;
            EXPECT_NE(r.err.find("being used by another process"), std::string::npos) << "round " << round << ": " << r.err;
            failures += r.err;
            continue;
        }
        ++successes;
        EXPECT_TRUE(pair.check(r, paths, round)) << "round " << round;
    }
    WriteFileBytes(stop, {});
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_GT(successes, 0) << "no read succeeded; the failures said:\n" << failures;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ReaderRacingTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<RacingPair>& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace vantelm::test
