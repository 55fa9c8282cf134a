// A vantelm command stopped by a signal, at moments spread over the time it
// takes, round after round. The archive must hold what it held before, or
// what the finished command made; what the command leaves behind must go.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <thread>

#include "tests/cli/RunProgram.h"
#include "tests/cli/Scenes.h"

namespace vantelm::test {
namespace {

// What the folder held before the command ran.
struct Before {
    StoredFiles stored;
    std::vector<std::string> listing;
};

using InterruptionCheck = std::function<void(const Scene&, const ProgramResult&, int signal, const Before&)>;

// One interruption: how to set up the archive, the command, the signal
// sent to it, and what must hold afterwards.
struct Interruption {
    const char* what;
    const char* archiveName;
    SetUp setUp;
    Command command;
    int signal;
    InterruptionCheck check;
    friend void PrintTo(const Interruption& row, std::ostream* out) { *out << row.what; }
};

// The command either finished before the signal came or the signal ended it.
void ExpectFinishedOrEndedBy(const ProgramResult& r, int signal) {
    if (r.status == 0) return;
    EXPECT_EQ(r.signal, signal) << "status " << r.status << ": " << r.err;
}

// A compact that a caught signal stops: the archive's files as they were
// and nothing new beside it.
void CompactStoppedCleanly(const Scene& scene, const ProgramResult& r, int signal, const Before& before) {
    ExpectFinishedOrEndedBy(r, signal);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
}

// SIGKILL cannot be caught: its copy may stay, and the next compact
// removes it and says so.
void CompactKilledAndClearedByTheNext(const Scene& scene, const ProgramResult& r, int signal, const Before& before) {
    ExpectFinishedOrEndedBy(r, signal);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
    const bool leftBehind = FolderListing(scene.dir.Path()) != before.listing;
    const ProgramResult next = RunProgram(VANTELM_PROGRAM, CompactCommand(scene));
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("left by a compact that was interrupted") != std::string::npos, leftBehind) << next.err;
    EXPECT_EQ(FolderListing(scene.dir.Path()), before.listing);
    EXPECT_TRUE(StoredOf(scene.archive) == before.stored);
}

const Interruption kInterruptions[] = {
    {"compact, SIGINT", "a.lod", LodWithLeftovers(false), CompactCommand, SIGINT, CompactStoppedCleanly},
    {"compact, SIGTERM", "a.lod", LodWithLeftovers(true), CompactCommand, SIGTERM, CompactStoppedCleanly},
    {"compact, SIGHUP", "a.lod", LodWithLeftovers(false), CompactCommand, SIGHUP, CompactStoppedCleanly},
    {"compact, SIGKILL", "a.lod", LodWithLeftovers(true), CompactCommand, SIGKILL, CompactKilledAndClearedByTheNext},
};

class InterruptionTest : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptionTest, TheArchiveIsWholeAndNothingIsLeftBehind) {
    const Interruption& row = GetParam();
    const auto alone = TimeAlone(row.archiveName, row.setUp, row.command);
    constexpr int kRounds = 12;
    int stopped = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const Scene scene{dir, dir / row.archiveName};
        row.setUp(scene);
        const Before before{StoredOf(scene.archive), FolderListing(dir.Path())};
        ChildProgram command(VANTELM_PROGRAM, row.command(scene));
        std::this_thread::sleep_for(alone * (round + 1) / (kRounds + 1));
        command.Signal(row.signal);
        const ProgramResult result = command.Wait();
        row.check(scene, result, row.signal, before);
        if (result.signal == row.signal) ++stopped;
    }
    // Not a condition of the archive, only of the test: signals did stop it.
    EXPECT_GT(stopped, 0);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptionTest, ::testing::ValuesIn(kInterruptions),
                         [](const auto& info) { return TestNameOf(info.param.what); });

}  // namespace
}  // namespace vantelm::test
