// When a comparison runs again and when it keeps the list: stamps, path
// texts, runs cut short by a failure or a quit, and calls made from inside a
// running one.
#include <algorithm>
#include <filesystem>

#include "tests/comparison/ComparerKit.h"

namespace vantelm::test {
namespace {

// Each test starts from the sound pair, both files stamped kStamp, with an empty list and a
// comparer that has not run.
class FreshnessTest : public ComparerTest {
protected:
    void SetUp() override { WriteSoundPair(); }

    // The modified archive with "a" changed too; its stamp is kStamp again.
    void ChangeFirstFile() {
        // Only the seed of a changes, from 1 to 11, so sizes and stamp give no hint of the
        // rewrite.
        WriteArchive(Kind::Snd, modified,
                     {{"a", Content(Kind::Snd, 10, 11)},
                      {"b", Content(Kind::Snd, 10, 12)},
                      {"c", Content(Kind::Snd, 11, 3)},
                      {"d", Content(Kind::Snd, 10, 4)}});
    }

    // The modified archive's second file claims more bytes than there are.
    void DamageModified() {
        ByteBuilder damaged;
        // The table starts after the 4-byte count and its entries take 52 bytes, so the second
        // begins at 56 and its two size fields are at 100 and 104. Both get the same value,
        // because unequal sizes would mark the sound as packed.
        damaged.Raw(ReadFileBytes(modified)).PatchI32(4 + 52 + 44, 1'000'000).PatchI32(4 + 52 + 48, 1'000'000);
        WriteFileBytes(modified, damaged.Build());
        SetStamp(modified, kStamp);
    }

    const std::vector<std::string> all = {"b", "c", "d"};
    std::string target = dir / "mod.snd";
};

TEST_F(FreshnessTest, ComparingAgainWithNothingChangedKeepsTheUsersDeletions) {
    Compare();
    EXPECT_EQ(Texts(), all);
    EXPECT_EQ(comparer.LastOriginalPath, original);
    EXPECT_EQ(comparer.LastModifiedPath, modified);
    EXPECT_EQ(comparer.LastModifiedAge, FileAgeOf(modified));
    list.Delete(0);
    // Cleared so that the empty record checked below speaks for the second call alone.
    progress.Events.clear();
    Compare();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(progress.Events.empty()) << "nothing was opened";
}

TEST_F(FreshnessTest, ANewStampOrAnotherPathTextComparesAgainAndBringsDeletionsBack) {
    const std::function<void()> changes[] = {
        [&] { SetStamp(modified, kStamp + 10); }, [&] { SetStamp(original, kStamp - 10); },
        [&] { modified = dir / "./modified.snd"; },  // the same file, typed differently
    };
    // The changes add up from one pass to the next, and the Compare at the top of each pass
    // settles the state before the next change. An older stamp counts as much as a newer one,
    // since the original's is moved back.
    for (const auto& change : changes) {
        Compare();
        list.Delete(0);
        change();
        Compare();
        EXPECT_EQ(Texts(), all);
    }
}

TEST_F(FreshnessTest, ARewriteWithinTheSameTwoSecondStepIsNotNoticed) {
    Compare();
    ChangeFirstFile();
    // kStamp is even, so kStamp + 1 falls in the same two-second step and the kept list stands;
    // kStamp + 2 starts the next step and brings a into the list.
    SetStamp(modified, kStamp + 1);
    Compare();
    EXPECT_EQ(Texts(), all) << "the new difference in a is not seen";
    SetStamp(modified, kStamp + 2);
    Compare();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FreshnessTest, AFailedComparisonIsNotUpToDateForTheNextCompareOrExport) {
    // The file stays damaged throughout, so every later call must fail too. A call that returned
    // quietly would have taken the unfinished list as current.
    DamageModified();
    EXPECT_THROW(Compare(), EReadError);
    EXPECT_EQ(Texts(), (std::vector<std::string>{}));
    EXPECT_FALSE(comparer.ListComplete());
    EXPECT_THROW(Compare(), EReadError) << "runs again instead of keeping the partial list";
    EXPECT_THROW(Export(target), EReadError);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FreshnessTest, AQuitStopsAfterTheCurrentFileAndTheNextCompareRunsAgain) {
    // The pump runs once for each file: call 1 follows a, which is equal, and call 2 follows b,
    // which is listed. The quit then leaves c and d unread.
    pump.OnMessages = [&](int call) { pump.Terminate = call == 2; };
    Compare();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(progress.Steps, 2);
    EXPECT_FALSE(progress.Visible);
    EXPECT_FALSE(comparer.ListComplete());

    // Must be reset, or the next run would stop early as well.
    pump.Terminate = false;
    pump.OnMessages = nullptr;
    Compare();
    EXPECT_EQ(Texts(), all);
}

TEST_F(FreshnessTest, AQuitDuringTheComparisonOfAnExportWritesNothing) {
    // Set before the run starts, so it ends before b, the first difference, is reached.
    pump.Terminate = true;
    Export(target);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(Texts(), (std::vector<std::string>{}));
}

TEST_F(FreshnessTest, ACompareCalledInsideARunDoesNothingAndKeepsTheRunsPaths) {
    int nested = 0;
    pump.OnMessages = [&](int) {
        ASSERT_TRUE(comparer.Running());
        comparer.CompareAndExport(original, modified);
        // Neither file exists, so opening them would fail, and taking over their names would show
        // in LastModifiedPath below.
        comparer.CompareAndExport(dir / "other.snd", dir / "other2.snd");
        ++nested;
    };
    Compare();
    EXPECT_EQ(nested, 4);
    EXPECT_EQ(Texts(), all);
    EXPECT_EQ(comparer.LastModifiedPath, modified);
    EXPECT_TRUE(comparer.ListComplete());
    EXPECT_EQ(std::count(progress.Events.begin(), progress.Events.end(), "show"), 1);
}

TEST_F(FreshnessTest, AnExportCalledInsideARunIsRefusedAndWritesNothing) {
    const std::string nestedTarget = dir / "nested.snd";
    std::vector<std::string> refusals;
    pump.OnMessages = [&](int) {
        // The refusal has to be caught here: thrown on through the pump, it would end the outer
        // run, which the test expects to finish.
        try {
            comparer.CompareAndExport(original, modified, nestedTarget);
        } catch (const ECompareError& error) {  // a window shows it and goes on
            refusals.push_back(error.Message());
        }
    };
    Compare();       // inside a comparison: the list is still partial
    Export(target);  // inside an export, after a complete comparison
    // The first run pumps for the four files of the modified archive. The export finds the list
    // current, skips comparing and pumps for its three entries.
    ASSERT_EQ(refusals.size(), 4u + 3u) << "once for each file compared, then for each exported";
    EXPECT_NE(refusals[0].find("still running"), std::string::npos) << refusals[0];
    EXPECT_FALSE(std::filesystem::exists(nestedTarget));
    EXPECT_EQ(Texts(), all);
    EXPECT_EQ(StoredFiles(target).size(), 3u) << "the outer export went on";
}

TEST_F(FreshnessTest, AnExportThatFailsLeavesTheCompleteListUpToDate) {
    Compare();
    list.Delete(0);
    // An empty plain file where the target's folder should be, so creating anything under it
    // fails. The list was complete before that, and the deletion of b must survive.
    WriteFileBytes(dir / "blocker", {});
    EXPECT_THROW(Export(dir / "blocker/mod.snd"), EOSError);
    EXPECT_TRUE(comparer.ListComplete());
    progress.Events.clear();
    Compare();
    EXPECT_TRUE(progress.Events.empty());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c", "d"}));
}

}  // namespace
}  // namespace vantelm::test
