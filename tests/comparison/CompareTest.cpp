// What a comparison lists, for every archive kind, and how it drives the
// progress display.
#include <algorithm>
#include <optional>

#include "tests/comparison/ComparerKit.h"

namespace vantelm::test {
namespace {

struct ModifiedFile {
    TestEntry entry;
    std::optional<TListReason> listedFor;  // empty: not listed
};

// Archives that exercise every test of the comparison: a match at the same
// index and one found by name only (past the original's count too), names
// in other letter case, and a file that exists only in the original.
class CompareKindTest : public ComparerTest, public ::testing::WithParamInterface<Kind> {
protected:
    Kind kind = GetParam();

    // Writes both archives and sets original and modified, so it has to run before Compare or
    // Export. The returned list is the modified archive in table order, so a position in it
    // doubles as the table index.
    std::vector<ModifiedFile> WritePair() {
        original = dir / ("original" + ExtensionOf(kind));
        modified = dir / ("modified" + ExtensionOf(kind));
        const Bytes same = Content(kind, 100, 1), changed = Content(kind, 100, 2), longer = Content(kind, 100, 3);
        const Bytes tinted = Content(kind, 80, 4), icon = Content(kind, 60, 5), packed = Content(kind, 40, 6);
        std::vector<TestEntry> originals = {
            {"Same", same},         {"Changed", changed}, {"Longer", longer}, {"Gone", Content(kind, 50, 7)},
            {"Tinted.bmp", tinted}, {"icon.bmp", icon},
        };
        // Changed keeps its 100 bytes, so only its content can give it away, while Longer grows
        // from 100 to 120 and is caught by size. Fresh stands at index 3, where the original has
        // Gone: an equal index without an equal name is no match.
        std::vector<ModifiedFile> modifieds = {
            {{"Same", same}, {}},
            {{"Changed", Content(kind, 100, 12)}, TListReason::Content},
            {{"Longer", Content(kind, 120, 3)}, TListReason::StoredSize},
            {{"Fresh", Content(kind, 70, 8)}, TListReason::NewFile},
            // same index, other case, other bytes: listed in the modified spelling
            {{"TINTED.BMP", Content(kind, 80, 14)}, TListReason::Content},
        };
        // Repacked has index 6 in the original and 5 in the modified archive, opposite icon.bmp,
        // so it must be found by name before 500 and 600 can be compared.
        if (HasUnpackedSize(kind)) {
            // the same stored bytes, recorded as unpacking to another size
            originals.push_back({"Repacked", packed, -1, 500, true});
            modifieds.push_back({{"Repacked", packed, -1, 600, true}, TListReason::UnpackedSize});
        }
        if (kind != Kind::Vid) {  // a video is never empty: its header gives its size
            originals.push_back({"Empty", {}});
            modifieds.push_back({{"Empty", {}}, {}});
        }
        // Each optional file above adds one to both sides, so Extra lands on the original's last
        // index and ICON.BMP one past it: 7 and 8 against eight originals when both are there, 5
        // and 6 against six when neither is.
        modifieds.push_back({{"Extra", Content(kind, 30, 9)}, TListReason::NewFile});
        // past the original's count, so found by name only, in other case
        modifieds.push_back({{"ICON.BMP", icon}, {}});

        std::vector<TestEntry> entries;
        for (const auto& file : modifieds) entries.push_back(file.entry);
        WriteArchive(kind, original, originals);
        WriteArchive(kind, modified, entries);
        return modifieds;
    }
};

TEST_P(CompareKindTest, ListsNewAndDifferingFilesInTableOrderWithTheFirstTestTheyFailed) {
    const std::vector<ModifiedFile> files = WritePair();
    Compare();

    // Listed gives name=index, such as Changed=1 and Longer=2, so comparing it checks order and
    // table index as well as names. ReasonFor is asked about the unlisted files too, where it must
    // be empty.
    std::vector<std::string> expected;
    for (int32_t i = 0; i < static_cast<int32_t>(files.size()); ++i) {
        const ModifiedFile& file = files[static_cast<size_t>(i)];
        EXPECT_EQ(comparer.ReasonFor(i), file.listedFor) << file.entry.name;
        if (file.listedFor) expected.push_back(file.entry.name + "=" + std::to_string(i));
    }
    EXPECT_EQ(Listed(), expected);
    EXPECT_TRUE(comparer.ListComplete());
    // One step and one pump call for each modified file, listed or not; files found only in the
    // original add none.
    EXPECT_EQ(progress.Steps, static_cast<int>(files.size()));
    EXPECT_EQ(pump.Calls, static_cast<int>(files.size()));
    EXPECT_FALSE(progress.Visible);
}

TEST_P(CompareKindTest, AnArchiveAgainstItselfListsNothing) {
    WritePair();
    comparer.CompareAndExport(modified, modified);
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(progress.Steps, static_cast<int>(StoredFiles(modified).size()));
}

TEST_P(CompareKindTest, TheModArchiveHoldsTheListedFilesInStoredFormUnderTheModifiedHeader) {
    const std::vector<ModifiedFile> files = WritePair();
    const std::string target = dir / ("mod" + ExtensionOf(kind));
    Export(target);

    // The expected files are read back from the modified archive, so that stored forms are
    // compared with stored forms. Sorting leaves the mod archive's own order out of the test, and
    // no name occurs twice, so the sorted order is unique.
    const auto byName = [](const StoredFileView& a, const StoredFileView& b) { return a.name < b.name; };
    const std::vector<StoredFileView> all = StoredFiles(modified);
    std::vector<StoredFileView> expected;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].listedFor) expected.push_back(all[i]);
    std::vector<StoredFileView> exported = StoredFiles(target);
    std::sort(expected.begin(), expected.end(), byName);
    std::sort(exported.begin(), exported.end(), byName);
    EXPECT_EQ(exported, expected);
    // Checked against fixed values too, since the equality above would also hold if reading back
    // lost the same thing on both sides.
    if (HasUnpackedSize(kind)) {
        const auto repacked =
            std::find_if(exported.begin(), exported.end(), [](const auto& f) { return f.name == "Repacked"; });
        ASSERT_NE(repacked, exported.end());
        EXPECT_TRUE(repacked->packed);
        EXPECT_EQ(repacked->unpacked, 600);
    }

    // Apart from the count (and the new style's directory size) the header is the modified archive's.
    const Bytes source = ReadFileBytes(modified), written = ReadFileBytes(target);
    // Zeroes bytes 8 to 11 of the old style's 92, and 276 to 287 of the new style's 288. For Snd
    // and Vid the result is empty, so this comparison says nothing about them.
    const auto headerWithoutCounts = [&](const Bytes& file) {
        Bytes header;
        if (kind == Kind::OldLod) header = Slice(file, 0, 92), std::fill_n(header.begin() + 8, 4, 0);
        if (kind == Kind::NewLod) header = Slice(file, 0, 288), std::fill_n(header.begin() + 276, 12, 0);
        return header;
    };
    EXPECT_EQ(headerWithoutCounts(written), headerWithoutCounts(source));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompareKindTest, ::testing::Values(Kind::OldLod, Kind::NewLod, Kind::Snd, Kind::Vid),
                         ::testing::PrintToStringParamName());

class CompareTest : public ComparerTest {};

TEST_F(CompareTest, AnEmptyModifiedArchiveListsNothingAndShowsAndHidesTheBar) {
    WriteArchive(Kind::Snd, original, {{"a", Content(Kind::Snd, 10, 1)}});
    WriteArchive(Kind::Snd, modified, {});
    Compare();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(progress.Events, (std::vector<std::string>{"position 0", "step 1", "show", "max 0", "hide"}));
    EXPECT_EQ(progress.Steps, 0);
}

TEST_F(CompareTest, TwoHundredFiftyFilesFillTheBarInTwoHundredFiftySteps) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < 250; ++i) entries.push_back({"f" + std::to_string(i), Content(Kind::Snd, 8, i)});
    WriteArchive(Kind::Snd, original, entries);
    WriteArchive(Kind::Snd, modified, entries);
    Compare();
    // Single steps do not appear among the events; they are counted in Steps alone.
    EXPECT_EQ(progress.Events, (std::vector<std::string>{"position 0", "step 1", "show", "max 250", "hide"}));
    EXPECT_EQ(progress.Steps, 250);
}

TEST_F(CompareTest, EachArchiveIsOpenedAsTheKindItsExtensionNames) {
    const Bytes wave = Content(Kind::Snd, 64, 1);
    original = dir / "original.snd";
    modified = dir / "modified.lod";
    // The stored bytes of wave are equal across the two kinds. The file other has 9 bytes in both
    // but different ones, so it alone is listed.
    WriteArchive(Kind::Snd, original, {{"wave", wave}, {"other", Content(Kind::Snd, 9, 2)}});
    WriteArchive(Kind::NewLod, modified, {{"wave", wave}, {"other", Content(Kind::Snd, 9, 3)}});
    Compare();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"other=1"}));
}

TEST_F(CompareTest, TheSameContentPackedDifferentlyIsListed) {
    const Bytes content = PatternBytes(4000, 7);
    original = dir / "original.lod";
    modified = dir / "modified.lod";
    const Bytes fast = Compress(content, 1), best = Compress(content, 9);
    // If both levels packed to the same bytes there would be nothing to list. Texts gives names
    // alone, so it does not matter whether the packings differ in length or only in content.
    ASSERT_NE(fast, best);
    const auto unpacked = static_cast<int32_t>(content.size());
    WriteArchive(Kind::OldLod, original, {{"a", fast, -1, unpacked, true}});
    WriteArchive(Kind::OldLod, modified, {{"a", best, -1, unpacked, true}});
    Compare();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a"}));
}

TEST_F(CompareTest, FilesLargerThanAPieceDifferWhereverOneByteDoes) {
    // the bytes are compared a megabyte at a time
    constexpr size_t kSize = 2 * 1024 * 1024 + 100;
    const Bytes base = PatternBytes(kSize, 3);
    struct Case {
        const char* name;
        size_t changedAt;  // kSize: unchanged
    };
    // kSize is 2,097,252: two whole pieces of 1,048,576 bytes and a last one of 100. The changes
    // fall on either side of the first boundary and at both ends of the file.
    const Case cases[] = {{"first", 0},
                          {"lastOfAPiece", 1024 * 1024 - 1},
                          {"firstOfAPiece", 1024 * 1024},
                          {"last", kSize - 1},
                          {"same", kSize}};
    std::vector<TestEntry> originals, modifieds;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Bytes changed = base;
        if (c.changedAt < kSize) {
            // Flipping one bit changes the byte whatever base holds there, and leaves the size
            // alone.
            changed[c.changedAt] ^= 0x40;
            expected.push_back(c.name);
        }
        originals.push_back({c.name, base});
        modifieds.push_back({c.name, changed});
    }
    original = dir / "original.lod";
    modified = dir / "modified.lod";
    WriteArchive(Kind::NewLod, original, originals);
    WriteArchive(Kind::NewLod, modified, modifieds);
    Compare();
    EXPECT_EQ(Texts(), expected);
}

TEST_F(CompareTest, DamagedStoredDataFailsWithTheShortReadErrorAndKeepsWhatWasListed) {
    // the second modified file claims more bytes than the archive holds
    ByteBuilder damaged;
    // The second entry starts at 4 + 52 = 56, so the patched numbers lie at bytes 100 and 104 and
    // the first entry stays intact.
    damaged.Raw(ArchiveBytes(Kind::Snd, {{"a", Content(Kind::Snd, 10, 1)}, {"b", Content(Kind::Snd, 10, 2)}}))
        .PatchI32(4 + 52 + 44, 1'000'000)
        .PatchI32(4 + 52 + 48, 1'000'000);
    WriteArchive(Kind::Snd, original, {{"a", Content(Kind::Snd, 10, 3)}, {"b", Content(Kind::Snd, 10, 2)}});
    WriteFileBytes(modified, damaged.Build());
    // File a has 10 bytes on both sides but different content, so it is listed before the error on
    // b leaves Compare. Its line must survive the exception, and the bar must be hidden all the
    // same.
    EXPECT_THROW(Compare(), EReadError);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(progress.Visible);
}

}  // namespace
}  // namespace vantelm::test
