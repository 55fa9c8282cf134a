// A run of adds as the programs start it: every file reported with what
// became of it, under either rule, and a failure that stops the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "archive/kinds/AddGroup.h"
#include "archive/kinds/AddRun.h"
#include "archive/kinds/ArchiveCheck.h"
#include "archive/kinds/ExplainedFailure.h"
#include "tests/kit/Archives.h"
#include "tests/kit/FaultInjection.h"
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

// Reads the archive whenever a line arrives, through a copy of the file as
// it is then: the file reported and every one before it must be there, and
// every record sound.
class CheckingReport : public TKtAddReport {
public:
    CheckingReport(TempDir& dir, std::string archive) : FDir(dir), FArchive(std::move(archive)) {}

    void ItemDone(const std::string& item, size_t position, const TKtAddResult& result) override {
        names.push_back(result.Name);
        const std::string copy = FDir / "copy.lod";
        std::filesystem::copy_file(FArchive, copy, std::filesystem::copy_options::overwrite_existing);
        const auto archive = OpenArchiveToRead(copy, TKtVariant::Adder);
        size_t present = 0;
        for (int32_t i = 0; i < archive->Count(); ++i)
            if (archive->GetName(i).starts_with("a")) ++present;
        EXPECT_GT(present, position) << item;
        if (position == 0) presentAtFirstLine = present;
        for (const std::string& name : names) {
            int32_t index = 0;
            EXPECT_TRUE(archive->Files().FindByName(name, index)) << name << " reported before it was written";
        }
        EXPECT_TRUE(CheckArchive(*archive).Sound()) << item;
    }

    std::vector<std::string> names;
    size_t presentAtFirstLine = 0;

private:
    TempDir& FDir;
    std::string FArchive;
};

std::vector<std::string> NewFiles(TempDir& dir, size_t count) {
    std::vector<std::string> files;
    for (size_t k = 0; k < count; ++k) {
        files.push_back(dir / ("a" + std::to_string(1000 + k) + ".txt"));
        WriteFileBytes(files.back(), PatternBytes(300 + k, static_cast<uint32_t>(k)));
    }
    return files;
}

// The files whose names sort first into a table are written in groups,
// and each line comes once its file is in the archive.
TEST(AddRunTest, EachLineComesOnceItsFileIsInTheArchive) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    std::vector<StoredFile> existing;
    for (int k = 0; k < 300; ++k) existing.push_back({"f" + std::to_string(1000 + k), PatternBytes(64, 1)});
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", existing));
    const std::vector<std::string> files = NewFiles(dir, TKtAddGroup::kMaxItems + 20);
    CheckingReport report(dir, archive);
    AddFiles({.ArchivePath = archive, .Files = files}, report);
    EXPECT_EQ(report.names.size(), files.size());
    // The first line waited for its whole group.
    EXPECT_EQ(report.presentAtFirstLine, TKtAddGroup::kMaxItems);
}

// Each file is looked up in the table as it was before its group: a later
// file of a name equal in the archive's comparison waits for the next
// group, and replaces what the earlier one added, as one by one.
TEST(AddRunTest, FilesOfEqualNamesGoToSeparateGroups) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {}));
    std::filesystem::create_directory(dir / "one");
    std::filesystem::create_directory(dir / "two");
    const std::vector<std::string> files = {dir / "one/x.txt", dir / "two/X.TXT", dir / "one/y.txt"};
    for (size_t k = 0; k < files.size(); ++k) WriteFileBytes(files[k], PatternBytes(40, static_cast<uint32_t>(k)));
    Lines report;
    AddFiles({.ArchivePath = archive, .Files = files}, report);
    EXPECT_EQ(report.done, (std::vector<std::string>{"0 x.txt x.txt 0", "1 X.TXT X.TXT 1", "2 y.txt y.txt 0"}));
    const auto after = OpenArchiveToRead(archive, TKtVariant::Adder);
    ASSERT_EQ(after->Count(), 2);
    EXPECT_EQ(after->GetName(0), "X.TXT");
}

// A group whose third file fails: at its reading (a name too long for the
// table), or at its write (a device error, after the two before it were
// written): the two before it are added and reported, the rest not, and
// the failure says so.
TEST(AddRunTest, AFileFailingInAGroupLeavesTheFilesBeforeItAdded) {
    for (const bool atWrite : {false, true}) {
        SCOPED_TRACE(atWrite ? "at its write" : "at its reading");
        TempDir dir;
        const std::string archive = dir / "b.lod";
        WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {{"m.txt", DataRecord("m.txt", PatternBytes(90, 2), 0)}}));
        std::vector<std::string> files = NewFiles(dir, 4);
        if (!atWrite) {
            files[2] = dir / "a-name-too-long-for-it.txt";
            WriteFileBytes(files[2], PatternBytes(10, 9));
        }
        Lines report;
        // Writes: m.txt moving out of the growing table's way, then the files' data.
        if (atWrite) FaultInjection::FailWrite(3, EIO);
        try {
            AddFiles({.ArchivePath = archive, .Files = files}, report);
            ADD_FAILURE() << "all added";
        } catch (const EExplainedFailure& failure) {
            EXPECT_EQ(failure.File(), atWrite ? archive : files[2]);
            ASSERT_FALSE(failure.Hints().empty());
            EXPECT_NE(failure.Hints().back().find("file 3 of 4: the 2 files before it were added"), std::string::npos)
                << failure.Hints().back();
        }
        FaultInjection::Reset();
        EXPECT_EQ(report.done, (std::vector<std::string>{"0 a1000.txt a1000.txt 0", "1 a1001.txt a1001.txt 0"}));
        const auto after = OpenArchiveToRead(archive, TKtVariant::Adder);
        ASSERT_EQ(after->Count(), 3);
        EXPECT_EQ(after->GetName(0), "a1000.txt");
        EXPECT_EQ(after->GetName(1), "a1001.txt");
        EXPECT_TRUE(CheckArchive(*after).Sound());
    }
}

}  // namespace
}  // namespace vantelm::test
