// Two vantelm processes on one archive at once, in rounds with the second
// started a little later each time. Whatever either reports as done must be
// in the archive afterwards; a command that could not get at the archive
// must say so and fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/cli/RunProgram.h"
#include "tests/cli/Scenes.h"

namespace vantelm::test {
namespace {

using RaceCheck = std::function<void(const Scene&, const ProgramResult& first, const ProgramResult& second)>;

// One racing pair: how to set up the archive (and the files the commands
// read), the first command, the second (started a little later each
// round), and what must hold afterwards, given what each reported.
struct RacingPair {
    const char* what;
    const char* archiveName;
    SetUp setUp;
    Command first;
    Command second;
    RaceCheck check;
    friend void PrintTo(const RacingPair& pair, std::ostream* out) { *out << pair.what; }
};

// A command either did its work or was refused because the other held the archive.
void ExpectDoneOrBusy(const ProgramResult& r) {
    if (r.status == 0) return;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("being used by another process"), std::string::npos) << r.err;
}

// What the archive holds when the commands that reported success run one
// after the other, on an archive set up the same way.
StoredFiles StoredAfterInTurn(const std::string& archiveName, const SetUp& setUp, const std::vector<Command>& commands) {
    TempDir dir;
    const Scene scene{dir, dir / archiveName};
    setUp(scene);
    for (const Command& command : commands) {
        const ProgramResult r = RunProgram(VANTELM_PROGRAM, command(scene));
        EXPECT_EQ(r.status, 0) << r.err;
    }
    return StoredOf(scene.archive);
}

// A writer racing a compact: the archive holds what the two make one after
// the other, and the writer said what it did.
RaceCheck AsIfInTurn(SetUp setUp, Command write, std::string reported) {
    return [=](const Scene& scene, const ProgramResult& compact, const ProgramResult& writer) {
        ExpectDoneOrBusy(compact);
        ExpectDoneOrBusy(writer);
        std::vector<Command> done;
        if (writer.status == 0) {
            EXPECT_NE(writer.out.find(reported), std::string::npos) << writer.out;
            done.push_back(write);
        }
        const std::string archiveName = std::filesystem::path(scene.archive).filename();
        EXPECT_TRUE(StoredOf(scene.archive) == StoredAfterInTurn(archiveName, setUp, done))
            << "compact: " << compact.status << ", the other: " << writer.status << " " << writer.out;
    };
}

const RacingPair kPairs[] = {
    {"compact against add, old-style LOD", "a.lod", LodWithLeftovers(false), CompactCommand, AddNewCommand,
     AsIfInTurn(LodWithLeftovers(false), AddNewCommand, "(added)")},
    {"compact against add, new-style LOD", "a.lod", LodWithLeftovers(true), CompactCommand, AddNewCommand,
     AsIfInTurn(LodWithLeftovers(true), AddNewCommand, "(added)")},
    {"compact against delete, old-style LOD", "a.lod", LodWithLeftovers(false), CompactCommand, DeleteBCommand,
     AsIfInTurn(LodWithLeftovers(false), DeleteBCommand, "b (deleted)")},
    {"compact against delete, new-style LOD", "a.lod", LodWithLeftovers(true), CompactCommand, DeleteBCommand,
     AsIfInTurn(LodWithLeftovers(true), DeleteBCommand, "b (deleted)")},
};

class RacingTest : public ::testing::TestWithParam<RacingPair> {};

TEST_P(RacingTest, WhatEitherReportsDoneIsInTheArchive) {
    const RacingPair& pair = GetParam();
    const auto alone = TimeAlone(pair.archiveName, pair.setUp, pair.first);
    constexpr int kRounds = 12;
    int refused = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const Scene scene{dir, dir / pair.archiveName};
        pair.setUp(scene);
        ChildProgram first(VANTELM_PROGRAM, pair.first(scene));
        std::this_thread::sleep_for(alone * round / kRounds);
        const ProgramResult second = ChildProgram(VANTELM_PROGRAM, pair.second(scene)).Wait();
        const ProgramResult firstResult = first.Wait();
        pair.check(scene, firstResult, second);
        if (firstResult.status != 0 || second.status != 0) ++refused;
    }
    // Not a condition of the archive, only of the test: the two did overlap.
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RacingTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return TestNameOf(info.param.what); });

}  // namespace
}  // namespace vantelm::test
