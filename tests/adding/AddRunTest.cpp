// A run of adds as the programs start it: every file reported with what
// became of it, under either rule, and a failure that stops the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "archive/kinds/AddGroup.h"
#include "archive/kinds/AddRun.h"
#include "archive/kinds/ArchiveCheck.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/LodFormat.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/FileStream.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/ForeignHeaders.h"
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

size_t ThreadsOfProcess() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// A batch as the programs give it, prepared on every core, against the same
// files added one at a time by the library's add of one file.
struct BatchCase {
    const char* label;
    Bytes archive;
    std::vector<std::pair<std::string, Bytes>> files;
    int32_t palette;
    bool keepUnchanged;
    std::string extension = ".lod";
};

// A sprites archive holding the sprite s1, of palette 7.
Bytes SpriteArchive() {
    TempDir dir;
    WriteFileBytes(dir / "s.lod", NewLod("QVVI", "sprites", {}));
    WriteFileBytes(dir / "s1.bmp", PatternBmp(8, 8, 1));
    OpenByExtension(dir / "s.lod", TKtVariant::Adder)->AddFromFile(dir / "s1.bmp", 7);
    return ReadFileBytes(dir / "s.lod");
}

std::vector<BatchCase> BatchCases() {
    const Bytes palette = PatternBytes(768, 4);
    return {
        {"bitmaps, palettes and data records, packed above 256 bytes",
         NewLod("QVVI", "bitmaps", {{"kept.txt", DataRecord("kept.txt", PatternBytes(300, 9), 0)}}),
         {{"wall.bmp", TrueColourBmp(64, 48)},
          {"notes.txt", PatternBytes(5000, 1)},
          {"floor.bmp", TrueColourBmp(32, 32)},
          {"pal012.act", palette},
          {"short.txt", PatternBytes(100, 2)},
          {"kept.txt", PatternBytes(300, 9)},
          {"noise.txt", NoiseBytes(4000, 3)}},
         0,
         true},
        {"sprites keeping the palette of the sprite they replace",
         SpriteArchive(),
         {{"s1.bmp", PatternBmp(40, 30, 2)}, {"s2.bmp", PatternBmp(20, 20, 3)}, {"s1.bmp", PatternBmp(16, 16, 4)}},
         -2,
         false},
        {"map files taking the tag of the archive's map records",
         NewLod("GameQVVI", "maps", {{"d.odm", MapRecordBytes(true, false, PatternBytes(50, 1), "abcd")}}),
         {{"new01.blv", PatternBytes(2000, 8)},
          {"readme.txt", PatternBytes(700, 7)},
          {"new02.ddm", PatternBytes(900, 9)}},
         0,
         true},
        {"sounds, stored as they are, in turn",
         Snd({{"old", TextBytes("RIFF and the rest of a wave")}}, true),
         {{"hit.wav", TextBytes("RIFF, a first hit")},
          {"step.wav", TextBytes("RIFF, a step")},
          {"hit.wav", TextBytes("RIFF, another hit")}},
         0,
         true,
         ".snd"},
        {"old style, packed by the table",
         OldLod({}),
         {{"data.bin", PatternBytes(5000, 5)},
          {"noise.bin", NoiseBytes(3000, 6)},
          {"small.txt", PatternBytes(200, 7)},
          {"wall.bmp", TrueColourBmp(48, 40)},
          {"more.bin", PatternBytes(9000, 8)}},
         0,
         true},
    };
}

// What an archive holds, wherever its data lies: the header but a new-style
// LOD's end of the data, and each entry's table bytes but its address, with
// its stored bytes.
std::vector<Bytes> ContentOf(const std::string& path) {
    const auto archive = OpenByExtension(path, TKtVariant::Adder);
    TKtQvFiles& files = archive->Files();
    const TKtQvTableLayout& layout = files.Layout();
    const Bytes file = ReadFileBytes(path);
    std::vector<Bytes> content{Slice(file, 0, static_cast<size_t>(layout.TableStart))};
    if (dynamic_cast<const TKtLodBase*>(archive.get()) != nullptr && content[0].size() >= lod::kNewHeaderSize)
        std::fill_n(content[0].begin() + lod::kDirSizeAt, 4, uint8_t{0});
    for (int32_t i = 0; i < files.Count(); ++i) {
        const auto entry = files.TableBytes().subspan(static_cast<size_t>(i * layout.EntrySize),
                                                      static_cast<size_t>(layout.EntrySize));
        Bytes bytes(entry.begin(), entry.end());
        std::fill_n(bytes.begin() + layout.OffsetPos, 4, uint8_t{0});
        content.push_back(bytes);
        content.push_back(
            Slice(file, static_cast<size_t>(files.DataOffset(i)), static_cast<size_t>(files.StoredSize(i))));
    }
    return content;
}

// The same entries with the same bytes; where files move out of the growing
// table's way, a group moves them once before its data, and the adds one by
// one between their data, so the addresses and the data's end may differ.
TEST(AddRunTest, ABatchStoresWhatAddingItsFilesOneRunEachStores) {
    for (const BatchCase& batch : BatchCases()) {
        SCOPED_TRACE(batch.label);
        TempDir dir;
        std::vector<std::string> files;
        for (size_t i = 0; i < batch.files.size(); ++i) {
            // Each file in a folder of its own: a batch may add one name twice.
            std::filesystem::create_directory(dir / std::to_string(i));
            files.push_back((std::filesystem::path(dir / std::to_string(i)) / batch.files[i].first).string());
            WriteFileBytes(files.back(), batch.files[i].second);
        }
        const std::string together = dir / ("together" + batch.extension), apart = dir / ("apart" + batch.extension);
        WriteFileBytes(together, batch.archive);
        WriteFileBytes(apart, batch.archive);
        Lines all, each;
        const TKtAddRequest request{.ArchivePath = together,
                                    .Files = files,
                                    .PaletteIndex = batch.palette,
                                    .KeepUnchanged = batch.keepUnchanged};
        AddFiles(request, all);
        // The library's add of one file, with no run around it.
        for (size_t i = 0; i < files.size(); ++i) {
            const auto target = OpenByExtension(apart, TKtVariant::Adder);
            TFileStream input(files[i], fmOpenRead | fmShareDenyWrite);
            const std::string name = batch.files[i].first;
            if (batch.keepUnchanged)
                each.ItemDone(files[i], i, AddKeepingUnchanged(*target, name, input, -1, batch.palette, {}));
            else
                target->AddFromStream(name, input, -1, batch.palette);
        }
        EXPECT_EQ(ContentOf(together), ContentOf(apart));
        if (batch.keepUnchanged) {
            EXPECT_EQ(all.done, each.done);
        }
    }
}

// Files that fail to open, among files that add: the run stops at the first
// of them in order, whichever core met a failure first.
TEST(AddRunTest, TheFirstFailureInOrderStopsTheBatchAndNothingAfterItIsStored) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {}));
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(dir / ("f" + std::to_string(i) + ".txt"));
        // File 20 is missing and so is every fourth after it; the ones before 20 are slow to prepare.
        if (i < 20 || (i > 20 && i % 4 != 0)) WriteFileBytes(files.back(), NoiseBytes(i < 20 ? 200'000 : 10, 1));
    }
    const size_t before = ThreadsOfProcess();
    Lines report;
    try {
        AddFiles({.ArchivePath = archive, .Files = files}, report);
        FAIL() << "a missing file was added";
    } catch (const EExplainedFailure& failure) {
        EXPECT_EQ(failure.File(), files[20]);
        ASSERT_FALSE(failure.Hints().empty());
        EXPECT_NE(failure.Hints().back().find("file 21 of 40"), std::string::npos) << failure.Hints().back();
    }
    EXPECT_EQ(report.done.size(), 20u);
    EXPECT_EQ(ThreadsOfProcess(), before);
    const auto stored = OpenArchiveToRead(archive, TKtVariant::Adder);
    EXPECT_EQ(stored->Count(), 20);
    int32_t index = 0;
    EXPECT_FALSE(stored->Files().FindByName("f21.txt", index));
}

// A report that counts the files started, and a progress that asks the
// run to stop once count of them are, noting the threads it is told the
// steps of a file on.
class Started : public Lines {
public:
    void ItemStarting(const std::string&, size_t) override { ++count; }
    size_t count = 0;
};

class StopAfter : public TSilentProgress {
public:
    explicit StopAfter(const Started& report, size_t count) : FReport(report), FCount(count) {}
    bool Terminated() const override { return FReport.count >= FCount; }
    void FileStepDone(int32_t, int32_t) noexcept override {
        if (std::this_thread::get_id() != FRun) ++OtherThreads;
    }
    int OtherThreads = 0;

private:
    const Started& FReport;
    size_t FCount;
    std::thread::id FRun = std::this_thread::get_id();
};

// A report whose window fails while showing a file, as a message loop may.
class FailingAt : public Lines {
public:
    explicit FailingAt(size_t position) : FPosition(position) {}
    void ItemDone(const std::string& item, size_t position, const TKtAddResult& result) override {
        Lines::ItemDone(item, position, result);
        if (position == FPosition) throw std::runtime_error("the window failed");
    }

private:
    size_t FPosition;
};

TEST(AddRunTest, AStopOrAFailureOfTheStoringSideLeavesTheFilesBeforeAndNoWorker) {
    TempDir dir;
    const size_t before = ThreadsOfProcess();
    std::vector<std::string> bitmaps;
    for (int i = 0; i < 12; ++i) {
        bitmaps.push_back(dir / ("w" + std::to_string(i) + ".bmp"));
        WriteFileBytes(bitmaps.back(), TrueColourBmp(48, 48));
    }
    const std::string stopped = dir / "stopped.lod", failed = dir / "failed.lod";
    WriteFileBytes(stopped, NewLod("QVVI", "bitmaps", {}));
    Started report;
    StopAfter progress(report, 3);
    AddFiles({.ArchivePath = stopped, .Files = bitmaps, .Progress = &progress}, report);
    EXPECT_EQ(report.done.size(), 3u);
    EXPECT_EQ(OpenArchiveToRead(stopped, TKtVariant::Adder)->Count(), 3);
    EXPECT_EQ(progress.OtherThreads, 0);

    // More files than a group takes: the window fails on the first group's
    // lines while the workers prepare the next.
    std::vector<std::string> records;
    for (size_t i = 0; i < TKtAddGroup::kMaxItems + 100; ++i) {
        records.push_back(dir / ("r" + std::to_string(1000 + i) + ".txt"));
        WriteFileBytes(records.back(), PatternBytes(400, static_cast<uint32_t>(i)));
    }
    WriteFileBytes(failed, NewLod("QVVI", "bitmaps", {}));
    FailingAt failing(4);
    EXPECT_THROW(AddFiles({.ArchivePath = failed, .Files = records}, failing), std::runtime_error);
    EXPECT_EQ(failing.done.size(), 5u);
    EXPECT_EQ(OpenArchiveToRead(failed, TKtVariant::Adder)->Count(), static_cast<int32_t>(TKtAddGroup::kMaxItems));
    EXPECT_EQ(ThreadsOfProcess(), before);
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
