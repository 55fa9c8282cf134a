// A run of adds as the programs start it: every file reported with what
// became of it, under either rule, and a failure that stops the run.
#include <gtest/gtest.h>

#include "archive/kinds/AddRun.h"
#include "archive/kinds/ExplainedFailure.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

class Lines : public TKtAddReport {
public:
    void ItemDone(const std::string& item, size_t position, const TKtAddResult& result) override {
        done.push_back(std::to_string(position) + " " + item.substr(item.rfind('/') + 1) + " " + result.Name + " " +
                       std::to_string(static_cast<int>(result.Outcome)));
    }
    std::vector<std::string> done;
};

TEST(AddRunTest, EachFileIsReportedWithItsOutcomeUnderEitherRule) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    WriteFileBytes(archive,
                   NewLod("QVVI", "bitmaps", {{"notes.txt", DataRecord("notes.txt", PatternBytes(90, 2), 0)}}));
    WriteFileBytes(dir / "notes.txt", PatternBytes(90, 2));
    WriteFileBytes(dir / "new.txt", PatternBytes(40, 3));
    const std::vector<std::string> files = {dir / "notes.txt", dir / "new.txt"};

    Lines keeping;
    AddFiles({.ArchivePath = archive, .Files = files}, keeping);
    EXPECT_EQ(keeping.done, (std::vector<std::string>{"0 notes.txt notes.txt 2", "1 new.txt new.txt 0"}));

    // The adder's own rule stores what the entry holds already, too.
    TKtAddTally tally;
    AddFiles({.ArchivePath = archive, .Files = files, .KeepUnchanged = false}, tally);
    EXPECT_EQ(tally.Added, 0);
    EXPECT_EQ(tally.Replaced, 2);
    EXPECT_EQ(tally.Unchanged, 0);
}

TEST(AddRunTest, AFailureStopsTheRunAndSaysWhereAfterReportingTheFilesBeforeIt) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {}));
    WriteFileBytes(dir / "a.txt", PatternBytes(10, 1));
    Lines report;
    try {
        AddFiles({.ArchivePath = archive, .Files = {dir / "a.txt", dir / "missing.txt"}}, report);
        FAIL() << "a missing file was added";
    } catch (const EExplainedFailure& failure) {
        EXPECT_EQ(failure.File(), dir / "missing.txt");
        ASSERT_FALSE(failure.Hints().empty());
        EXPECT_NE(failure.Hints().back().find("file 2 of 2"), std::string::npos) << failure.Hints().back();
    }
    EXPECT_EQ(report.done, (std::vector<std::string>{"0 a.txt a.txt 0"}));
}

}  // namespace
}  // namespace vantelm::test
