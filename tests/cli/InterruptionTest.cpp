// A vantelm command stopped part way, round after round: by a signal, sent
// at moments spread over the time it takes alone from the moment it makes
// its first file, or by a file-size limit. The archive must hold what it held
// before, or what the finished command made; no part of a file may stand
// under the file's name; what the command leaves behind must go, and what
// it cannot clear (after SIGKILL) the next run must.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/cli/LargeContent.h"
#include "tests/cli/RunProgram.h"
#include "tests/cli/Scenes.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// What the folder held before the command ran.
struct Before {
    StoredFiles stored;
    std::vector<std::string> listing;
};

// How the command was stopped.
struct Stop {
    int signal;             // sent part way; 0: none
    int64_t fileSizeLimit;  // the command's RLIMIT_FSIZE; -1: none
};

using InterruptionCheck = std::function<void(const Scene&, const ProgramResult&, const Stop&, const Before&)>;

// One interruption: how to set up the archive, the command, how it is
// stopped, in how many rounds, and what must hold afterwards.
struct Interruption {
    const char* what;
    const char* archiveName;
    SetUp setUp;
    Command command;
    Stop stop;
    int rounds;
    InterruptionCheck check;
    // The signal's moments are spread from the command's first file on; a
    // command that makes no file (rename) gets them spread from its start.
    bool waitsForAFile = true;
    friend void PrintTo(const Interruption& row, std::ostream* out) { *out << row.what; }
};

// The command either finished before the signal came or the signal ended it.
void ExpectFinishedOrEndedBy(const ProgramResult& r, int signal) {
    if (r.status == 0) return;
    EXPECT_EQ(r.signal, signal) << "status " << r.status << ": " << r.err;
}

// A compact that a caught signal stops: the archive's files as they were
// and nothing new beside it.
void CompactStoppedCleanly(const Scene& scene, const ProgramResult& r, const Stop& stop, const Before& before) {
    ExpectFinishedOrEndedBy(r, stop.signal);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
}

// SIGKILL cannot be caught: its copy may stay, and the next compact
// removes it and says so.
void CompactKilledAndClearedByTheNext(const Scene& scene, const ProgramResult& r, const Stop& stop,
                                      const Before& before) {
    ExpectFinishedOrEndedBy(r, stop.signal);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
    const bool leftBehind = FolderListing(scene.dir.Path()) != before.listing;
    const ProgramResult next = RunProgram(VANTELM_PROGRAM, CompactCommand(scene));
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("left by a compact that was interrupted") != std::string::npos, leftBehind) << next.err;
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
}

// An extract of big.bin stopped while it writes: no part of the file under
// its name, so that a second run writes it whole; nothing else left behind
// but, where the signal cannot be caught, the hidden temporary file.
InterruptionCheck ExtractLeavesNoPart(bool leavesTemporary) {
    return [leavesTemporary](const Scene& scene, const ProgramResult& r, const Stop& stop, const Before&) {
        if (stop.signal != 0) {
            ExpectFinishedOrEndedBy(r, stop.signal);
        } else {
            // A write past the limit fails, as on a full disk.
            EXPECT_EQ(r.status, 2) << "signal " << r.signal;
            EXPECT_NE(r.err.find("big.bin\": File too large"), std::string::npos) << r.err;
        }
        const std::string out = scene.dir / "out";
        for (const std::string& name : fs::exists(out) ? FolderListing(out) : std::vector<std::string>{}) {
            if (name == "big.bin") {
                // The signal may come after the file took its name: it is whole then.
                EXPECT_EQ(FileCrc(out + "/big.bin"), LargeRecordCrc()) << "a part of the file under its name";
                fs::remove(out + "/big.bin");
            } else {
                EXPECT_TRUE(leavesTemporary) << name << " left behind";
            }
        }
        const ProgramResult again = RunProgram(VANTELM_PROGRAM, ExtractCommand(scene));
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(FileCrc(out + "/big.bin"), LargeRecordCrc());
    };
}

// A merge stopped part way: every entry holds what it held before or what
// the mod gives it, none is lost, and nothing is left beside the archive.
void MergeLeavesWholeEntries(const Scene& scene, const ProgramResult& r, const Stop& stop, const Before& before) {
    if (stop.signal != 0) {
        ExpectFinishedOrEndedBy(r, stop.signal);
    } else {
        EXPECT_EQ(r.status, 2) << "signal " << r.signal;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    }
    const StoredFiles after = StoredOf(scene.archive);
    const StoredFiles mod = StoredOf(scene.dir / "in/bigmod.lod");
    for (const auto& [name, bytes] : before.stored) EXPECT_TRUE(after.contains(name)) << name << " lost";
    for (const auto& [name, bytes] : after) {
        const auto was = before.stored.find(name);
        const auto merged = mod.find(name);
        EXPECT_TRUE((was != before.stored.end() && was->second == bytes) ||
                    (merged != mod.end() && merged->second == bytes))
            << name << " holds torn bytes";
    }
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
}

// A pack that a signal stops: the archive as it was or the whole new one
// (the very archive the folder came from), and nothing beside it; what a
// kill leaves the next pack removes, and says so.
void PackWholeOrNotAtAll(const Scene& scene, const ProgramResult& r, const Stop& stop, const Before& before) {
    ExpectFinishedOrEndedBy(r, stop.signal);
    const Bytes packed = ReadFileBytes(scene.dir / "in/source.lod");
    const StoredFiles now = StoredOf(scene.archive);
    EXPECT_TRUE(now == before.stored || ReadFileBytes(scene.archive) == packed) << now.size() << " files";
    if (stop.signal != SIGKILL) {
        EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
        return;
    }
    const bool leftBehind = FolderListing(scene.dir.Path()) != before.listing;
    const ProgramResult next = RunProgram(VANTELM_PROGRAM, PackCommand(scene));
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("left by a pack that was interrupted") != std::string::npos, leftBehind) << next.err;
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
    EXPECT_EQ(ReadFileBytes(scene.archive), packed);
}

// A rename of e000000 that a signal stops: the archive as it was or as the
// finished rename leaves it, never a part of each; nothing beside it.
void RenameWholeOrNotAtAll(const Scene& scene, const ProgramResult& r, const Stop& stop, const Before& before) {
    ExpectFinishedOrEndedBy(r, stop.signal);
    StoredFiles renamed = before.stored;
    auto entry = renamed.extract("e000000");
    entry.key() = "renamed";
    renamed.insert(std::move(entry));
    const StoredFiles now = StoredOf(scene.archive);
    EXPECT_TRUE(now == before.stored || now == renamed) << now.size() << " files";
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
}

std::vector<std::string> RenameFirstCommand(const Scene& scene) {
    return {"rename", scene.archive, "e000000", "renamed"};
}

// A compact's copy lives for a part of its time only, so its rows take more
// rounds; an extract writes for most of its time. A file-size limit stops
// an extract at the same place every time.
const Interruption kInterruptions[] = {
    {"compact, SIGINT", "a.lod", LodWithLeftovers(false), CompactCommand, {SIGINT, -1}, 12, CompactStoppedCleanly},
    {"compact, SIGTERM", "a.lod", LodWithLeftovers(true), CompactCommand, {SIGTERM, -1}, 12, CompactStoppedCleanly},
    {"compact, SIGHUP", "a.lod", LodWithLeftovers(false), CompactCommand, {SIGHUP, -1}, 12, CompactStoppedCleanly},
    {"compact, SIGKILL",
     "a.lod",
     LodWithLeftovers(true),
     CompactCommand,
     {SIGKILL, -1},
     12,
     CompactKilledAndClearedByTheNext},
    {"merge, SIGTERM",
     "a.lod",
     LodWithLeftoversAndMods(true),
     MergeBigModCommand,
     {SIGTERM, -1},
     8,
     MergeLeavesWholeEntries},
    {"merge, SIGKILL",
     "a.lod",
     LodWithLeftoversAndMods(false),
     MergeBigModCommand,
     {SIGKILL, -1},
     8,
     MergeLeavesWholeEntries},
    {"pack, SIGTERM", "a.lod", FolderToPack(), PackCommand, {SIGTERM, -1}, 6, PackWholeOrNotAtAll},
    {"pack, SIGKILL", "a.lod", FolderToPack(), PackCommand, {SIGKILL, -1}, 6, PackWholeOrNotAtAll},
    // Past the limit partway: the entries before it stay merged.
    {"merge, a file-size limit",
     "a.lod",
     LodWithLeftoversAndMods(true),
     MergeBigModCommand,
     {0, 6 * 1024 * 1024},
     1,
     MergeLeavesWholeEntries},
    {"extract, SIGINT", "big.lod", LodWithLargeRecord(), ExtractCommand, {SIGINT, -1}, 2, ExtractLeavesNoPart(false)},
    {"extract, SIGTERM", "big.lod", LodWithLargeRecord(), ExtractCommand, {SIGTERM, -1}, 2, ExtractLeavesNoPart(false)},
    {"extract, SIGKILL", "big.lod", LodWithLargeRecord(), ExtractCommand, {SIGKILL, -1}, 2, ExtractLeavesNoPart(true)},
    {"extract, a file-size limit",
     "big.lod",
     LodWithLargeRecord(),
     ExtractCommand,
     {0, 8 * 1024 * 1024},
     1,
     ExtractLeavesNoPart(false)},
    {"rename, SIGINT",
     "many.lod",
     LodWithManyEntries(),
     RenameFirstCommand,
     {SIGINT, -1},
     8,
     RenameWholeOrNotAtAll,
     false},
};

// Until the command has made a file of its own (a compact its copy, an
// extract the file it writes), has grown the archive (a merge) or has
// ended: the signal comes while it has work half done, from the very
// creation of that file on, when a file that is not yet registered for
// removal would be left behind.
void WaitForItsFirstFile(const Scene& scene, const Before& before, ChildProgram& command) {
    std::error_code unknown;
    const auto archiveSize = fs::file_size(scene.archive, unknown);
    const auto written = [&] {
        std::error_code error;
        if (fs::file_size(scene.archive, error) != archiveSize && !error) return true;
        for (const auto& entry : fs::recursive_directory_iterator(scene.dir.Path())) {
            std::error_code error;
            if (!entry.is_regular_file(error)) continue;
            const std::string name = entry.path().lexically_relative(scene.dir.Path());
            if (!error && !std::binary_search(before.listing.begin(), before.listing.end(), name)) return true;
        }
        return false;
    };
    while (!written() && !command.HasEnded()) std::this_thread::sleep_for(std::chrono::microseconds(500));
}

class InterruptionTest : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptionTest, TheArchiveIsWholeAndNothingIsLeftBehind) {
    const Interruption& row = GetParam();
    const SceneModel model(row.archiveName, row.setUp);
    const auto alone = row.stop.signal != 0 ? TimeAlone(model, row.command) : std::chrono::steady_clock::duration{};
    int stopped = 0;
    for (int round = 0; round < row.rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const Scene scene = model.CopyInto(dir);
        const Before before{StoredOf(scene.archive), FolderListing(dir.Path())};
        ChildProgram command(VANTELM_PROGRAM, row.command(scene),
                             {.stdoutPath = {}, .fileSizeLimit = row.stop.fileSizeLimit, .environment = {}});
        if (row.stop.signal != 0) {
            if (row.waitsForAFile) WaitForItsFirstFile(scene, before, command);
            std::this_thread::sleep_for(alone * round / row.rounds);
            command.Signal(row.stop.signal);
        }
        const ProgramResult result = command.Wait();
        row.check(scene, result, row.stop, before);
        if (result.status != 0) ++stopped;
    }
    // Not a condition of the archive, only of the test: the command was stopped.
    EXPECT_GT(stopped, 0);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptionTest, ::testing::ValuesIn(kInterruptions),
                         [](const auto& info) { return TestNameOf(info.param.what); });

}  // namespace
}  // namespace vantelm::test
