// vantelm conflicts end to end: three mods loaded over each other.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Loads small archives that share some names and checks what the conflicts command tells of them:
// its text lines, its JSON and its exit status. SetUp writes three mods afresh for each test, and
// the runs go through this helper, which hands back status, output and errors. The order of the
// paths matters, as the last archive that holds a name wins it. Status 0 means that no contested
// name differs, 1 that one does, 2 that the run failed.
ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

class ConflictsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept in a variable because mod two stores the same bytes as NOTES.TXT, which gives a
        // contested name with equal contents.
        const Bytes notes = PatternBytes(1000, 1);
        WriteFileBytes(dir / "one.lod", NewLod("QVVI", "bitmaps",
                                               {{"notes.txt", DataRecord("d", notes, 1)},
                                                {"only.txt", DataRecord("d", PatternBytes(400, 2), 1)},
                                                {"readme.txt", DataRecord("d", PatternBytes(500, 3), 1)}}));
        // The same notes packed another way; readme twice, the first of them as mod one has it.
        WriteFileBytes(dir / "two.lod", NewLod("QVVI", "bitmaps",
                                               {{"readme.txt", DataRecord("d", PatternBytes(500, 3), 9)},
                                                {"NOTES.TXT", DataRecord("d", notes, 9)},
                                                {"readme.txt", DataRecord("d", PatternBytes(500, 4), 9)}}));
        // Seed 5 differs from the seeds 3, 3 and 4 of the earlier readme.txt entries, so with
        // three mods loaded no other holder matches the winner.
        WriteFileBytes(dir / "three.lod",
                       NewLod("QVVI", "bitmaps", {{"readme.txt", DataRecord("d", PatternBytes(500, 5), 1)}}));
    }
    TempDir dir;
};

TEST_F(ConflictsCommandTest, OneLinePerContestedNameWithItsHoldersAndTheWinner) {
    const ProgramResult r = Vantelm({"conflicts", dir / "one.lod", dir / "two.lod", dir / "three.lod"});
    EXPECT_EQ(r.status, 1) << r.err;
    // The name is spelled as the winner stores it. only.txt gets no line, since a single archive
    // holds it.
    EXPECT_EQ(r.out, "S NOTES.TXT (same: " + dir / "one.lod" + ", " + dir / "two.lod" + "; " + dir / "two.lod" +
                         " wins)\n"
                         "C readme.txt (differ: " +
                         dir / "one.lod" + ", " + dir / "two.lod" + " twice, " + dir / "three.lod" + "; " +
                         dir / "three.lod" + " wins)\n");

    // Without the third mod readme.txt is held twice by the winner, which
    // differs from itself: still a fight.
    const ProgramResult two = Vantelm({"conflicts", "-q", dir / "one.lod", dir / "two.lod"});
    EXPECT_EQ(two.status, 1) << two.err;
    // -q silences the lines only; the status above still tells of the fight.
    EXPECT_EQ(two.out, "");
}

TEST_F(ConflictsCommandTest, JsonTellsEveryHolderAndWhetherItHoldsWhatTheWinnerHolds) {
    const ProgramResult r = Vantelm({"conflicts", "--json", dir / "one.lod", dir / "two.lod", dir / "three.lod"});
    ASSERT_EQ(r.status, 1) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["archives"], (nlohmann::json{dir / "one.lod", dir / "two.lod", dir / "three.lod"}));
    // Stops the test if the count is off, because the next line takes the second element.
    ASSERT_EQ(json["names"].size(), 2u);
    const auto& readme = json["names"][1];
    EXPECT_EQ(readme["name"], "readme.txt");
    EXPECT_EQ(readme["differ"], true);
    // Archives are numbered from 0 in the order given, so 2 is three.lod.
    EXPECT_EQ(readme["winner"], 2);
    const nlohmann::json holders = nlohmann::json::parse(R"([
        {"archive": 0, "index": 2, "same_as_winner": false, "wins": false},
        {"archive": 1, "index": 0, "same_as_winner": false, "wins": false},
        {"archive": 1, "index": 2, "same_as_winner": false, "wins": false},
        {"archive": 2, "index": 0, "same_as_winner": true, "wins": true}])");
    EXPECT_EQ(readme["holders"], holders);
}

TEST_F(ConflictsCommandTest, ExitStatusZeroWhenContestedNamesHoldTheSameAndTwoOnFailure) {
    WriteFileBytes(dir / "four.lod",
                   NewLod("QVVI", "bitmaps", {{"notes.txt", DataRecord("d", PatternBytes(1000, 1), 6)}}));
    ProgramResult r = Vantelm({"conflicts", dir / "one.lod", dir / "four.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Twelve characters: the letter, a space, the nine of the name and the space after it.
    EXPECT_EQ(r.out.substr(0, 12), "S notes.txt ");

    WriteFileBytes(dir / "icons.lod", NewLod("QVVI", "icons", {}));
    r = Vantelm({"conflicts", dir / "one.lod", dir / "icons.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("icons.lod: is a LOD archive, version QVVI, directory icons, but"), std::string::npos)
        << r.err;

    r = Vantelm({"conflicts", dir / "one.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("two archives or more"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantelm::test
