// Deleting entries and compacting the archive, on every kind: the files that
// stay keep their stored bytes, and a failed compaction changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "archive/common/ReadExactly.h"
#include "archive/kinds/KtLod.h"
#include "tests/kit/Archives.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Builds small archives of each kind, deletes or replaces entries in them, compacts them and
// compares the result with what was stored before. The parameterised tests run over kKinds: a
// KindCase gives the image to write, the container that reads it and the data that leaves an
// unused gap, and the fixture turns these into an archive on disk. The CompactTest cases each need
// one kind only. Faults are shared state in FaultInjection: a test arms them before compacting and
// resets them before it reads the files again.
struct KindCase {
    const char* what;
    std::string fileName;
    std::function<Bytes()> bytes;
    std::function<std::unique_ptr<TKtQvArchive>()> make;
    Bytes replacement;  // new data for file "b", larger, so that the old bytes are left behind
    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.what; }
};

const KindCase kKinds[] = {
    {"old LOD", "a.lod",
     [] {
         return OldLod({{"a", PatternBytes(300, 1)}, {"b", PatternBytes(40, 2)}, {"c", PatternBytes(70, 3)}});
     },
     [] { return std::make_unique<TKtLodBase>(TKtVariant::Adder); }, PatternBytes(90, 9)},
    {"new LOD with extra header bytes", "a.lod",
     [] {
         return NewLod("QVVI", "icons",
                       {{"a", PatternBytes(300, 1)}, {"b", PatternBytes(40, 2)}, {"c", PatternBytes(70, 3)}},
                       PatternBytes(12, 7));
     },
     [] { return std::make_unique<TKtLodBase>(TKtVariant::Adder); }, PatternBytes(90, 9)},
    {"SND", "a.snd",
     [] {
         return Snd({{"a", Wave(300)}, {"b", Wave(40, 2)}, {"c", Wave(70, 3)}}, true);
     },
     [] { return std::make_unique<TKtSndBase>(TKtVariant::Adder); }, Wave(90, 9)},
    // A video's bytes run up to the next video's address: deleting the first
    // file is what leaves bytes nobody refers to.
    {"VID", "a.vid",
     [] {
         return Vid({{"a", BinkVideo(300)}, {"b", BinkVideo(60)}, {"c", SmackerVideo(2, 0, 5, 16)}});
     },
     [] { return std::make_unique<TKtVidBase>(TKtVariant::Adder); }, BinkVideo(90)},
};

using StoredFiles = std::map<std::string, Bytes>;

// Reads each file's bytes as they lie in the archive, through OpenStoredData, so a compaction that
// repacked a file would show as a difference. The map is keyed by name: two entries of one name
// would collapse into the later one, and the table order is lost, which is why NamesOf is compared
// beside it.
StoredFiles StoredOf(TKtQvArchive& archive) {
    StoredFiles files;
    for (int32_t i = 0; i < archive.Count(); ++i) {
        const int32_t size = archive.Files().StoredSize(i);
        TKtStoredData data = archive.Files().OpenStoredData(i);
        Bytes bytes(static_cast<size_t>(size));
        ReadExactly(data.Stream(), bytes.data(), size);
        files[archive.GetName(i)] = std::move(bytes);
    }
    return files;
}

std::vector<std::string> NamesOf(const TKtQvArchive& archive) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < archive.Count(); ++i) names.push_back(archive.GetName(i));
    return names;
}

void Replace(TKtQvArchive& archive, const std::string& name, const Bytes& data) {
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    stream.SetPosition(0);
    archive.Files().AddFile(name, stream);
}

class DeleteCompactTest : public ::testing::TestWithParam<KindCase> {
protected:
    // Also runs when an ASSERT leaves a test early, so an armed fault cannot reach the next test.
    void TearDown() override { FaultInjection::Reset(); }

    std::unique_ptr<TKtQvArchive> Open() {
        auto archive = GetParam().make();
        archive->Load(path);
        return archive;
    }
    // An archive with unreferenced bytes: file b replaced by larger data.
    void WriteWithLeftovers() {
        WriteFileBytes(path, GetParam().bytes());
        Replace(*Open(), "b", GetParam().replacement);
    }

    TempDir dir;
    // Needs dir to be declared first, since members are initialised in the order of declaration.
    // GetParam already works here because GoogleTest sets the parameter before it builds the
    // fixture.
    std::string path = dir / GetParam().fileName;
};

TEST_P(DeleteCompactTest, DeletingLeavesTheOtherFilesAndCompactingDropsTheUnusedBytes) {
    WriteWithLeftovers();
    auto archive = Open();
    StoredFiles expected = StoredOf(*archive);
    archive->Files().DeleteFiles({"A"});  // letters in either case
    expected.erase("a");

    archive = Open();
    EXPECT_EQ(NamesOf(*archive), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(StoredOf(*archive), expected);
    const Bytes beforeCompact = ReadFileBytes(path);

    archive->Files().Compact();
    EXPECT_EQ(StoredOf(*archive), expected);  // the container holds the new file's table
    archive = Open();
    EXPECT_EQ(NamesOf(*archive), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(StoredOf(*archive), expected);
    const Bytes after = ReadFileBytes(path);
    const TKtQvTableLayout& layout = archive->Files().Layout();
    // Two entries, b and c, are left. Data starts behind the table or at MinDataStart, whichever
    // is later, and the two files follow without a gap, so the size must match to the byte.
    const int64_t tableEnd = int64_t{layout.TableStart} + 2 * layout.EntrySize;
    EXPECT_EQ(static_cast<int64_t>(after.size()),
              std::max<int64_t>(tableEnd, layout.MinDataStart) + int64_t(expected["b"].size() + expected["c"].size()));
    // the header up to the table is the old one, but for the new style's directory size
    const size_t headerEnd = static_cast<size_t>(layout.TableStart);
    Bytes oldHeader = Slice(beforeCompact, 0, headerEnd), newHeader = Slice(after, 0, headerEnd);
    // A table that starts at or past kNewLodHeaderSize is taken as the new style; the extra header
    // bytes are why this is not a test for equality.
    if (headerEnd >= kNewLodHeaderSize) {
        // The directory size counts from the table's start to the end of the file, so it shrinks
        // when data is dropped. Bytes 276 to 279 are checked here and then zeroed in both copies,
        // so that the rest can be compared whole.
        EXPECT_EQ(I32At(after, 276), static_cast<int32_t>(after.size()) - layout.TableStart);
        std::fill_n(oldHeader.begin() + 276, 4, 0);
        std::fill_n(newHeader.begin() + 276, 4, 0);
    }
    EXPECT_EQ(newHeader, oldHeader);
}

TEST_P(DeleteCompactTest, AMissingNameIsRefusedBeforeAnythingIsWritten) {
    WriteFileBytes(path, GetParam().bytes());
    const Bytes before = ReadFileBytes(path);
    try {
        // b exists and comes first: deleting name by name would already have removed it before
        // nosuch is found missing.
        Open()->Files().DeleteFiles({"b", "nosuch"});
        FAIL() << "deleted";
    } catch (const EKtLodException& e) {
        EXPECT_EQ(e.Message(), "Not in the archive: nosuch");
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_P(DeleteCompactTest, ACompactionFailingAtAnyWriteLeavesTheArchiveUntouched) {
    WriteWithLeftovers();
    const Bytes before = ReadFileBytes(path);
    const StoredFiles stored = StoredOf(*Open());
    // Write numbers count from 0. If compacting takes n writes, steps 0 to n-1 fail once with each
    // code; step n is out of reach, so the compaction succeeds and the test returns. The limit of
    // 100 stops the loop should the failures never cease.
    for (int64_t step = 0;; ++step) {
        ASSERT_LT(step, 100) << "never succeeded";
        for (const uint32_t code : {uint32_t{EIO}, uint32_t{ENOSPC}}) {
            // A new container for each attempt, so nothing a failed compaction left in memory
            // carries over. The fault is armed only after loading.
            auto archive = Open();
            FaultInjection::FailWrite(step, code);
            bool failed = false;
            try {
                archive->Files().Compact();
            } catch (const Exception&) {
                failed = true;
            }
            FaultInjection::Reset();
            if (!failed) {
                EXPECT_EQ(StoredOf(*Open()), stored);
                return;
            }
            EXPECT_EQ(ReadFileBytes(path), before) << "write " << step;
            // nothing is left beside the archive
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "write " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteCompactTest, ::testing::ValuesIn(kKinds));

TEST(CompactTest, ALinkedArchiveIsCompactedAtItsTargetAndKeepsItsPermissionBits) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFileBytes(dir / "real/a.lod", OldLod({{"a", PatternBytes(50, 1)}, {"b", PatternBytes(60, 2)}}));
    // Under the usual umask of 022 a new file gets 0644, so a replacement that did not take over
    // the bits would show.
    ASSERT_EQ(chmod((dir / "real/a.lod").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real/a.lod", (dir / "link.lod").c_str()), 0);
    TKtLodBase archive(TKtVariant::Adder);
    archive.Load(dir / "link.lod");
    archive.Files().DeleteFiles({"a"});
    archive.Files().Compact();

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lod"));
    struct stat status {};
    ASSERT_EQ(stat((dir / "real/a.lod").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // This archive's data starts at 320092; of the two files only b's 60 bytes remain.
    EXPECT_EQ(status.st_size, 320092 + 60);
}

TEST(CompactTest, AFullDiskNamesTheFileBeingWrittenAndTheSystemsReason) {
    TempDir dir;
    WriteFileBytes(dir / "a.lod", OldLod({{"a", PatternBytes(50, 1)}, {"b", PatternBytes(60, 2)}}));
    TKtLodBase archive(TKtVariant::Adder);
    archive.Load(dir / "a.lod");
    FaultInjection::LimitFileSize(1000);
    try {
        archive.Files().Compact();
        // Unlike FAIL, this does not return, so the Reset below is still reached; these tests have
        // no fixture to do it.
        ADD_FAILURE() << "compacted";
    } catch (const EWriteError& e) {
        // The message carries the resolved path, and the temporary folder may itself lie behind a
        // link. The copy's random ending is not compared: the two checks look at what stands
        // before and after it.
        const std::string copy = std::filesystem::canonical(dir.Path()).string() + "/a.lod.vantelm-compact-";
        EXPECT_TRUE(e.Message().starts_with("Cannot write \"" + copy)) << e.Message();
        EXPECT_TRUE(e.Message().ends_with("\": No space left on device")) << e.Message();
    }
    FaultInjection::Reset();
}

// Files of a megabyte and more, next to each other: their bytes go in
// several writes of one run, and a failure between them loses nothing.
TEST(CompactTest, AFailureInTheMiddleOfARunLeavesTheArchiveUntouched) {
    TempDir dir;
    const std::string path = dir / "a.lod";
    WriteFileBytes(path, OldLod({{"a", PatternBytes(10, 1)},
                                 {"b", PatternBytes(1'500'000, 2)},
                                 {"c", PatternBytes(1'200'000, 3)},
                                 {"d", PatternBytes(900'000, 4)}}));
    {
        TKtLodBase archive(TKtVariant::Adder);
        archive.Load(path);
        archive.Files().DeleteFiles({"a"});
    }
    const Bytes before = ReadFileBytes(path);
    // The caller arms the fault first. It is reset here before the files are read, so each call
    // starts with none left over from the last.
    const auto failsUntouched = [&](const std::string& what) {
        TKtLodBase archive(TKtVariant::Adder);
        archive.Load(path);
        EXPECT_THROW(archive.Files().Compact(), EWriteError) << what;
        FaultInjection::Reset();
        EXPECT_EQ(ReadFileBytes(path), before) << what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << what;
    };
    FaultInjection::FailWrite(1, EIO);
    failsUntouched("the second write");
    FaultInjection::FailWrite(2, ENOSPC);
    failsUntouched("the third write");
    // The data runs from 320092 for 3,600,000 bytes to 3,920,092, so a limit of 2,000,000 falls
    // inside it, after part has been written.
    FaultInjection::LimitFileSize(2'000'000);
    failsUntouched("a disk full at 2 MB");
    TKtLodBase archive(TKtVariant::Adder);
    archive.Load(path);
    archive.Files().Compact();
    EXPECT_EQ(std::filesystem::file_size(path), 320092 + 3'600'000u);
}

TEST(CompactTest, RemovesTheCopiesInterruptedCompactsLeftAndNothingElse) {
    TempDir dir;
    const Bytes archiveBytes = OldLod({{"a", PatternBytes(50, 1)}});
    WriteFileBytes(dir / "a.lod", archiveBytes);
    const std::string ours[] = {"a.lod.vantelm-compact-Ab12yZ", "a.lod.vantelm-compact-000000"};
    // another archive's, a shorter random part, another tool's hidden copy
    const std::string others[] = {"b.lod.vantelm-compact-Ab12yZ", "a.lod.vantelm-compact-Ab12y", ".a.lod.Ab12yZ",
                                  "a.lod.vantelm-export-Ab12yZ"};
    // Both groups get the same valid archive as content, so only the name can tell them apart.
    for (const std::string& name : ours) WriteFileBytes(dir / name, archiveBytes);
    for (const std::string& name : others) WriteFileBytes(dir / name, archiveBytes);

    TKtLodBase archive(TKtVariant::Adder);
    archive.Load(dir / "a.lod");
    {
        // while another program holds the archive for writing nothing is touched
        const THandle writer = CreateFileA((dir / "a.lod").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        EXPECT_THROW(archive.Files().Compact(), EOSError);
        CloseHandle(writer);
        for (const std::string& name : ours) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    }
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    std::vector<std::string> removed = archive.Files().Compact();
    // Directory order is not fixed. After sorting, 000000 comes before Ab12yZ, as '0' is 48 and
    // 'A' is 65, hence ours[1] first.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{folder + "/" + ours[1], folder + "/" + ours[0]}));
    for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(CompactTest, AVideoKeepsEveryByteUpToTheNextVideo) {
    // The Smacker header counts 16-byte frames; the 7 bytes after the video
    // belong to it as far as anyone can tell.
    Bytes first = SmackerVideo(1, 0, 4, 16);
    const Bytes tail = PatternBytes(7, 5);
    first.insert(first.end(), tail.begin(), tail.end());
    TempDir dir;
    WriteFileBytes(dir / "a.vid", Vid({{"a", first}, {"b", BinkVideo(100)}}));
    TKtVidBase archive(TKtVariant::Adder);
    archive.Load(dir / "a.vid");
    const Bytes before = ReadFileBytes(dir / "a.vid");
    archive.Files().Compact();
    // No byte is unused here, so the file must come out identical. Cutting the first video at the
    // size its header gives would drop 7 bytes and move b forward.
    EXPECT_EQ(ReadFileBytes(dir / "a.vid"), before);
}

}  // namespace
}  // namespace vantelm::test
