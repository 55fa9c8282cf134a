// A mod archive filled in one go: byte for byte the archive that adding its
// files one by one makes, also when it stops early, and never a guess where
// adding would place the files otherwise: then it writes nothing and the
// files are added one by one.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "archive/kinds/KtArchive.h"
#include "archive/kinds/StoredCopy.h"
#include "platform/Exceptions.h"
#include "tests/comparison/ComparerKit.h"
#include "tests/kit/Archives.h"
#include "tests/kit/FaultInjection.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

struct FillCase {
    const char* what;
    std::string extension;
    std::function<Bytes()> modified;
    friend void PrintTo(const FillCase& c, std::ostream* out) { *out << c.what; }
};

// Entries out of name order, a gap between files, two entries naming the
// same bytes, and packed ones where the kind has a packed size.
std::vector<TestEntry> Entries(Kind kind, size_t size) {
    const bool sizes = HasUnpackedSize(kind);
    return {{"d.txt", Content(kind, size, 1), -1, sizes ? static_cast<int32_t>(size) * 3 : -1, sizes},
            {"B.txt", Content(kind, size + 7, 2)},
            {"a.txt", Content(kind, size / 2 + 60, 3), 30'000},
            {"c.txt", Content(kind, size / 2 + 60, 3), 30'000},
            {"e", Content(kind, 90, 4)}};
}

const FillCase kCases[] = {
    {"old LOD", ".lod", [] { return ArchiveBytes(Kind::OldLod, Entries(Kind::OldLod, 300)); }},
    {"new LOD", ".lod", [] { return ArchiveBytes(Kind::NewLod, Entries(Kind::NewLod, 300)); }},
    {"new LOD with extra header bytes", ".lod",
     [] {
         return NewLod("QVVI", "icons",
                       {{"z", PatternBytes(300, 1)}, {"x", PatternBytes(40, 2)}, {"y", PatternBytes(70, 3)}},
                       PatternBytes(12, 7));
     }},
    {"SND", ".snd", [] { return ArchiveBytes(Kind::Snd, Entries(Kind::Snd, 300)); }},
    {"VID", ".vid", [] { return ArchiveBytes(Kind::Vid, Entries(Kind::Vid, 300)); }},
    {"new LOD of files larger than the copy's buffer", ".lod",
     [] { return ArchiveBytes(Kind::NewLod, Entries(Kind::NewLod, 700'000)); }},
};

class ExportFillTest : public ::testing::TestWithParam<FillCase> {
protected:
    void SetUp() override {
        WriteFileBytes(modifiedPath, GetParam().modified());
        source = OpenToRead(modifiedPath, TKtVariant::Comparer);
    }
    void TearDown() override { FaultInjection::Reset(); }

    std::string PathOf(const std::string& name) const { return dir / (name + GetParam().extension); }
    std::vector<int32_t> All() const {
        std::vector<int32_t> indexes;
        for (int32_t i = 0; i < source->Count(); ++i) indexes.push_back(i);
        return indexes;
    }

    // The files added one by one, each as the export once added it.
    Bytes AddedOneByOne(const std::vector<int32_t>& indexes, int32_t expectedCount, size_t count) {
        const std::string path = PathOf("added" + std::to_string(++made));
        const auto target = source->CreateLike(path, expectedCount);
        {
            const TKtQvFiles::TWriteBatch batch(target->Files());
            for (size_t k = 0; k < count; ++k) {
                const int32_t i = indexes[k];
                const TKtStoredForm form = StoredFormOf(source->Files(), i);
                TKtStoredData data = source->Files().OpenStoredData(i);
                AddStored(target->Files(), source->GetName(i), data.Stream(), form);
            }
        }
        return fs::exists(path) ? ReadFileBytes(path) : Bytes{};
    }

    TempDir dir;
    std::string modifiedPath = PathOf("modified");
    std::unique_ptr<TKtQvArchive> source;
    int made = 0;
};

TEST_P(ExportFillTest, TheArchiveIsTheOneAddingTheFilesOneByOneMakes) {
    const std::vector<int32_t> all = All();
    const std::vector<int32_t> orders[] = {all, {all.rbegin(), all.rend()}, {all[1]}, {all[2], all[0]}};
    for (const std::vector<int32_t>& indexes : orders) {
        const std::string path = PathOf("filled");
        const auto count = static_cast<int32_t>(indexes.size());
        const auto target = source->CreateLike(path, count);
        int calls = 0;
        ASSERT_TRUE(FillWithStored(target->Files(), *source, indexes, [&] { return ++calls > 0; }));
        EXPECT_EQ(calls, count);
        EXPECT_EQ(ReadFileBytes(path), AddedOneByOne(indexes, count, indexes.size())) << count << " files";
    }
}

TEST_P(ExportFillTest, StoppedAfterAFileItHoldsTheFilesUpToItAsAddingThemLeavesThem) {
    const std::vector<int32_t> all = All();
    for (size_t stop = 0; stop + 1 < all.size(); ++stop) {
        const std::string path = PathOf("stopped");
        const auto target = source->CreateLike(path, static_cast<int32_t>(all.size()));
        size_t calls = 0;
        ASSERT_TRUE(FillWithStored(target->Files(), *source, all, [&] { return calls++ < stop; }));
        EXPECT_EQ(calls, stop + 1);
        EXPECT_EQ(ReadFileBytes(path), AddedOneByOne(all, static_cast<int32_t>(all.size()), stop + 1))
            << "stopped after " << stop + 1;
    }
}

// Whatever write fails, the files wholly written before it make the archive.
TEST_P(ExportFillTest, AFailedWriteLeavesTheFilesWrittenBeforeIt) {
    const std::vector<int32_t> all = All();
    const auto count = static_cast<int32_t>(all.size());
    std::vector<Bytes> prefixes;
    for (size_t k = 0; k <= all.size(); ++k) prefixes.push_back(AddedOneByOne(all, count, k));
    for (int64_t step = 0;; ++step) {
        ASSERT_LT(step, 100) << "never succeeded";
        const std::string path = PathOf("failed");
        const auto target = source->CreateLike(path, count);
        FaultInjection::FailWrite(step, step % 2 == 0 ? ENOSPC : EIO);
        bool failed = false;
        try {
            FillWithStored(target->Files(), *source, all, [] { return true; });
        } catch (const EWriteError&) {
            failed = true;
        }
        FaultInjection::Reset();
        const Bytes now = ReadFileBytes(path);
        if (!failed) {
            EXPECT_EQ(now, prefixes.back());
            break;
        }
        // Nothing when the very first write failed, else an empty archive
        // or the files before, as adding them one by one leaves them.
        if (step == 0) {
            EXPECT_TRUE(now.empty());
        } else if (StoredFiles(path).empty()) {
            EXPECT_LE(now.size(), static_cast<size_t>(target->Files().EndOfData())) << "write " << step;
        } else {
            EXPECT_NE(std::find(prefixes.begin() + 1, prefixes.end() - 1, now), prefixes.end() - 1) << "write " << step;
        }
    }
}

TEST_P(ExportFillTest, WhereAddingWouldPlaceTheFilesOtherwiseItWritesNothing) {
    const std::string path = PathOf("refused");
    // A table made for no files: adding moves the first files out of its
    // way, unless data starts after a reserve that holds them all.
    {
        const auto target = source->CreateLike(path, 0);
        const TKtQvTableLayout& layout = target->Files().Layout();
        const bool room = layout.MinDataStart >= layout.TableStart + source->Count() * layout.EntrySize;
        EXPECT_EQ(FillWithStored(target->Files(), *source, All(), [] { return true; }), room);
        if (room) {
            EXPECT_EQ(ReadFileBytes(path), AddedOneByOne(All(), 0, All().size()));
            fs::remove(path);
        }
    }
    // A name twice: adding replaces the first one.
    {
        const std::vector<int32_t> twice = {0, 1, 0};
        const auto target = source->CreateLike(path, 3);
        EXPECT_FALSE(FillWithStored(target->Files(), *source, twice, [] { return true; }));
    }
    EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportFillTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace vantelm::test
