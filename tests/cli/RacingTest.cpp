// Two vantelm processes on one archive at once, in rounds, the second
// started a little later each round: writers against a compact, and
// readers against a compact or an in-place add. Either may be refused
// because the other holds the archive, and must say so. Whatever either
// reports done must have happened: the archive holds what the writers that
// reported success make one after the other, and a read that reported
// success read its table and its data from one and the same file, so it
// gave the right bytes under the right names.
//
// A reader runs with SlowOpen: every open of the archive waits a little
// first, as a busy machine now and then makes it. A reader that opened the
// archive again for the data after reading its table would leave that much
// room for the writer to change the file in between.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/cli/FileVersions.h"
#include "tests/cli/RunProgram.h"
#include "tests/cli/Scenes.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// What a command that did its work said, checked against the scene.
using ReportCheck = std::function<::testing::AssertionResult(const Scene&, const ProgramResult&)>;

// One of the two commands of a pair.
struct Party {
    Command command;
    ReportCheck report;
    bool reads = false;        // opens the archive slowly; changes nothing
    std::vector<int> done{0};  // the exit statuses of a run that did its work
};

Party Writer(Command command, std::string reported = {}) {
    return {command, [reported](const Scene&, const ProgramResult& r) {
                if (r.out.find(reported) != std::string::npos) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "reported: " << r.out;
            }};
}

Party Reader(Command command, ReportCheck check, std::vector<int> done = {0}) { return {command, check, true, done}; }

constexpr std::chrono::milliseconds kSlowOpen{40};

ChildProgram::Options OptionsFor(const Party& party, const std::string& archiveName) {
    if (!party.reads) return {};
    return {.stdoutPath = {},
            .fileSizeLimit = -1,
            .environment = {"LD_PRELOAD=" SLOW_OPEN_LIBRARY, "VANTELM_SLOW_OPEN_SUFFIX=/" + archiveName,
                            "VANTELM_SLOW_OPEN_MS=" + std::to_string(kSlowOpen.count())}};
}

// Whether the party did its work: then what it said must be right;
// otherwise it must have been refused because the other held the archive.
bool DoneOrBusy(const Party& party, const Scene& scene, const ProgramResult& r) {
    if (std::find(party.done.begin(), party.done.end(), r.status) != party.done.end()) {
        EXPECT_TRUE(party.report(scene, r));
        return true;
    }
    // A reader that read a table and then another file's bytes fails for
    // the wrong reason: a short read, damaged packing.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("being used by another process"), std::string::npos) << r.err;
    return false;
}

// The readers and what they must have read. The fixed files keep their
// versions whatever the writer does; the churned file may be any version.
::testing::AssertionResult ExtractedRight(const Scene& scene, const ProgramResult&) {
    std::vector<std::string> names = FixedNames();
    names.push_back(kChurnedName);
    return HoldsTheFiles(scene.dir / "out", names);
}

std::vector<std::string> Show(const Scene& scene) { return {"show", "--json", scene.archive, kChurnedName}; }
// The record read is the one the table describes: a data record as long
// as the entry, holding one of the churned file's sizes.
::testing::AssertionResult ShownRight(const Scene&, const ProgramResult& r) {
    const auto json = nlohmann::json::parse(r.out);
    const auto& record = json["record"];
    if (record["kind"] == "data" && record.value("packed_size", int64_t{-1}) + 48 == json["stored_size"] &&
        IsChurnedSize(record.value("unpacked_size", int64_t{-1})))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shown: " << r.out;
}

std::vector<std::string> Compare(const Scene& scene) { return {"compare", scene.dir / "original.lod", scene.archive}; }
// Only the churned file may differ from the original, and only in size:
// its versions all have sizes of their own.
::testing::AssertionResult ComparedRight(const Scene&, const ProgramResult& r) {
    if (r.out.empty() || r.out == "M " + kChurnedName + " (stored size)\n") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "listed: " << r.out;
}

std::vector<std::string> Export(const Scene& scene) {
    return {"export", "-q", scene.dir / "original.lod", scene.archive, scene.dir / "mod.lod"};
}
// The mod archive holds the churned file alone, with a version the original
// does not have; while the file is as in the original there is nothing to
// write.
::testing::AssertionResult ExportedRight(const Scene& scene, const ProgramResult&) {
    const std::string mod = scene.dir / "mod.lod";
    if (!fs::exists(mod)) return ::testing::AssertionSuccess();
    const std::string folder = scene.dir / "modout";
    const ProgramResult extracted = RunProgram(VANTELM_PROGRAM, {"extract", "-q", mod, "-C", folder});
    if (extracted.status != 0) return ::testing::AssertionFailure() << "the mod archive: " << extracted.err;
    if (const auto held = HoldsTheFiles(folder, {kChurnedName}); !held) return held;
    if (VersionOf(ReadFileBytes(folder + "/" + kChurnedName)) == kOriginalChurnedVersion)
        return ::testing::AssertionFailure() << kChurnedName << " exported as in the original";
    return ::testing::AssertionSuccess();
}

// A racing pair: the archive (and the files the commands read) as the
// set-up leaves them, the command started first, the one started a little
// later each round, and in how many rounds.
struct RacingPair {
    const char* what;
    const char* archiveName;
    SetUp setUp;
    Party first;
    Party second;
    int rounds;
    friend void PrintTo(const RacingPair& pair, std::ostream* out) { *out << pair.what; }
};

const Party kCompact = Writer(CompactCommand);
const Party kAddInPlace = Writer(AddChurnedCommand, "(replaced)");

// A reader is started first: its time alone, over which the writer's start
// is spread, is mostly its slow opens, and the writer must be able to land
// between them. Against a compact, a writer could only be lost in the short
// moment between the copy and its rename, so those pairs take more rounds.
const RacingPair kPairs[] = {
    {"compact against add, old-style LOD", "a.lod", LodWithLeftovers(false), kCompact, Writer(AddNewCommand, "(added)"),
     24},
    {"compact against add, new-style LOD", "a.lod", LodWithLeftovers(true), kCompact, Writer(AddNewCommand, "(added)"),
     24},
    {"compact against delete, old-style LOD", "a.lod", LodWithLeftovers(false), kCompact,
     Writer(DeleteBCommand, "b (deleted)"), 24},
    {"compact against delete, new-style LOD", "a.lod", LodWithLeftovers(true), kCompact,
     Writer(DeleteBCommand, "b (deleted)"), 24},
    {"compact against merge, old-style LOD", "a.lod", LodWithLeftoversAndMods(false), kCompact,
     Writer(MergeModCommand, "m1 (added)"), 24},
    {"compact against merge, new-style LOD", "a.lod", LodWithLeftoversAndMods(true), kCompact,
     Writer(MergeModCommand, "m1 (added)"), 24},
    {"compact against rename, new-style LOD", "a.lod", LodWithLeftovers(true), kCompact,
     Writer(RenameBCommand, "b -> renamed (renamed)"), 24},
    {"extract against compact", "modified.lod", VersionsToCompact(), Reader(ExtractCommand, ExtractedRight), kCompact,
     8},
    {"extract against an in-place add", "modified.lod", VersionsToAddInPlace(false),
     Reader(ExtractCommand, ExtractedRight), kAddInPlace, 8},
    {"show against compact", "modified.lod", VersionsToCompact(), Reader(Show, ShownRight), kCompact, 8},
    {"show against an in-place add", "modified.lod", VersionsToAddInPlace(false), Reader(Show, ShownRight), kAddInPlace,
     8},
    {"compare against compact", "modified.lod", VersionsToCompact(), Reader(Compare, ComparedRight, {0, 1}), kCompact,
     12},
    {"compare against an in-place add", "modified.lod", VersionsToAddInPlace(false),
     Reader(Compare, ComparedRight, {0, 1}), kAddInPlace, 12},
    {"export against compact", "modified.lod", VersionsToCompact(), Reader(Export, ExportedRight), kCompact, 12},
    // The add puts the original's version back: an export that lists the
    // file from one look at the archive and copies it from another writes
    // a file that is no difference, or torn bytes.
    {"export against an in-place add", "modified.lod", VersionsToAddInPlace(true), Reader(Export, ExportedRight),
     kAddInPlace, 8},
};

// What the archive holds when the writers that reported success run one
// after the other in a copy of the model: worked out once for each set of
// them. Readers change nothing.
class ArchiveInTurn {
public:
    ArchiveInTurn(const SceneModel& model, const RacingPair& pair) : FModel(model), FPair(pair) {}

    const StoredFiles& After(bool firstDone, bool secondDone) {
        const bool firstWrote = firstDone && !FPair.first.reads, secondWrote = secondDone && !FPair.second.reads;
        auto [known, added] = FKnown.try_emplace({firstWrote, secondWrote});
        if (added) {
            TempDir dir;
            const Scene scene = FModel.CopyInto(dir);
            if (firstWrote) Run(FPair.first, scene);
            if (secondWrote) Run(FPair.second, scene);
            known->second = StoredOf(scene.archive);
        }
        return known->second;
    }

private:
    static void Run(const Party& writer, const Scene& scene) {
        const ProgramResult r = RunProgram(VANTELM_PROGRAM, writer.command(scene));
        EXPECT_EQ(r.status, 0) << r.err;
    }

    const SceneModel& FModel;
    const RacingPair& FPair;
    std::map<std::pair<bool, bool>, StoredFiles> FKnown;
};

class RacingTest : public ::testing::TestWithParam<RacingPair> {};

TEST_P(RacingTest, WhatEitherReportsDoneHappened) {
    const RacingPair& pair = GetParam();
    const SceneModel model(pair.archiveName, pair.setUp);
    ArchiveInTurn inTurn(model, pair);
    const auto alone = TimeAlone(model, pair.first.command, OptionsFor(pair.first, pair.archiveName));
    int together = 0;
    // On a loaded machine the first may end before the second starts in every
    // round: further rounds, at the early delays, until the two have met.
    const int mostRounds = pair.rounds * 4;
    for (int round = 0; (round < pair.rounds || (together == 0 && round < mostRounds)) && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const Scene scene = model.CopyInto(dir);
        ChildProgram first(VANTELM_PROGRAM, pair.first.command(scene), OptionsFor(pair.first, pair.archiveName));
        std::this_thread::sleep_for(alone * (round % pair.rounds) / pair.rounds / (round < pair.rounds ? 1 : 4));
        const ProgramResult second =
            ChildProgram(VANTELM_PROGRAM, pair.second.command(scene), OptionsFor(pair.second, pair.archiveName)).Wait();
        if (!first.HasEnded()) ++together;
        const ProgramResult firstResult = first.Wait();
        const bool firstDone = DoneOrBusy(pair.first, scene, firstResult);
        const bool secondDone = DoneOrBusy(pair.second, scene, second);
        EXPECT_TRUE(StoredOf(scene.archive) == inTurn.After(firstDone, secondDone))
            << "first: " << firstResult.status << " " << firstResult.out << ", second: " << second.status << " "
            << second.out;
    }
    // Not a condition of the archive, only of the test: the two ran at once.
    EXPECT_GT(together, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RacingTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return TestNameOf(info.param.what); });

}  // namespace
}  // namespace vantelm::test
