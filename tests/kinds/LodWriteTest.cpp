// Writing LOD headers back: what a save keeps and what it rewrites, and the
// header of an archive made with CreateLike.
#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

class LodWriteTest : public KindTest {
protected:
    // Both libraries add raw stored data this way (the comparer copying into a mod archive).
    static void Add(TKtQvArchive& archive, const std::string& name, const Bytes& data) {
        archive.Files().AddFile(name, *MemoryStreamOf(data));
    }

    // The source header as a save must leave it: count and, in the new
    // style, the directory size rewritten, everything else as read.
    static Bytes ExpectedHeader(const Bytes& source, size_t size, int32_t count, int32_t dirSize = 0) {
        ByteBuilder header;
        header.Raw(Slice(source, 0, size));
        if (size == 92) return header.PatchI32(8, count).Build();
        return header.PatchI32(284, count).PatchI32(276, dirSize).Build();
    }
};

TEST_P(LodWriteTest, OldStyleSaveRewritesOnlyTheCount) {
    const Bytes source = OldLod({{"a", PatternBytes(30, 1)}, {"b", PatternBytes(20, 2)}});
    auto lod = LoadAs<TKtLodBase>(source);
    Add(*lod, "c", PatternBytes(10, 3));
    const Bytes file = ReadFileBytes(dir / "a.arc");
    EXPECT_EQ(Slice(file, 0, 92), ExpectedHeader(source, 92, 3));
    // a and b lay right after the table, where its third entry goes: they
    // move first, past the reserved table area, and new data follows them
    EXPECT_EQ(lod->Files().DataOffset(0), 320092);
    EXPECT_EQ(lod->Files().DataOffset(1), 320092 + 30);
    EXPECT_EQ(lod->Files().DataOffset(2), 320092 + 50);
    EXPECT_EQ(Slice(file, 320092, 60),
              ByteBuilder().Raw(PatternBytes(30, 1)).Raw(PatternBytes(20, 2)).Raw(PatternBytes(10, 3)).Build());
    EXPECT_EQ(file.size(), 320092u + 60);
}

TEST_P(LodWriteTest, NewStyleSaveRewritesCountAndDirectorySizeAndKeepsHeaderExtra) {
    for (size_t extraSize : {0u, 12u}) {
        SCOPED_TRACE(extraSize);
        const Bytes extra = PatternBytes(extraSize, 5);
        const int32_t tableAt = 288 + static_cast<int32_t>(extraSize);
        const Bytes source = NewLod("QVVI", "sprites", {{"a", PatternBytes(30, 1)}}, extra);
        auto lod = LoadAs<TKtLodBase>(source);
        EXPECT_EQ(lod->HeaderExtra, extra);
        // every save writes the header again: each must leave the same bytes
        for (int32_t count : {2, 3}) {
            Add(*lod, "f" + std::to_string(count), PatternBytes(static_cast<size_t>(count) * 7, 2));
            const Bytes file = ReadFileBytes(dir / "a.arc");
            EXPECT_EQ(lod->Files().EndOfData(), static_cast<int32_t>(file.size()));
            const int32_t dirSize = static_cast<int32_t>(file.size()) - tableAt;
            EXPECT_EQ(Slice(file, 0, 288), ExpectedHeader(source, 288, count, dirSize));
            EXPECT_EQ(Slice(file, 288, extraSize), extra);
        }
        auto again = LoadAs<TKtLodBase>(ReadFileBytes(dir / "a.arc"), "again.lod");
        EXPECT_EQ(again->TypeIndex, 3);
        EXPECT_EQ(again->HeaderExtra, extra);
        EXPECT_EQ(StoredBytes(again->Files(), 0), PatternBytes(30, 1));
    }
}

TEST_P(LodWriteTest, LanguageArchivesTakeNamesOfUpTo63Bytes) {
    auto lod = LoadAs<TKtLodBase>(NewLod("QVVIII", "language", {}));
    const std::string longest(63, 'q');
    Add(*lod, longest, PatternBytes(9, 1));
    EXPECT_THROW(Add(*lod, longest + "q", PatternBytes(9, 1)), EKtLodWrongFileName);
    auto again = LoadAs<TKtLodBase>(ReadFileBytes(dir / "a.arc"), "again.lod");
    ASSERT_EQ(again->Count(), 1);
    EXPECT_EQ(again->GetName(0), longest);
    EXPECT_EQ(again->Files().DataOffset(0), 288 + 76);
    EXPECT_EQ(StoredBytes(again->Files(), 0), PatternBytes(9, 1));
}

TEST_P(LodWriteTest, CreateLikeOnTheOldStyleKeepsTheHeaderWithACountOfZero) {
    const Bytes source = OldLod({{"a", PatternBytes(30, 1)}, {"b", PatternBytes(20, 2)}});
    auto lod = LoadAs<TKtLodBase>(source);
    auto like = lod->CreateLike(dir / "mod.lod", 2);
    auto& mod = dynamic_cast<TKtLodBase&>(*like);
    EXPECT_EQ(mod.TypeIndex, 0);
    EXPECT_EQ(Slice(Bytes(mod.Header.begin(), mod.Header.end()), 0, 92), ExpectedHeader(source, 92, 0));
    EXPECT_EQ(mod.Count(), 0);

    Add(mod, "b", PatternBytes(20, 2));
    EXPECT_EQ(mod.Files().DataOffset(0), 320092);
    EXPECT_EQ(Slice(ReadFileBytes(dir / "mod.lod"), 0, 92), ExpectedHeader(source, 92, 1));
}

TEST_P(LodWriteTest, CreateLikeOnTheNewStyleSizesTheDirectoryForTheExpectedFiles) {
    const Bytes extra = PatternBytes(12, 6);
    const Bytes source = NewLod("QVVIII", "language", {{"a", PatternBytes(30, 1)}}, extra);
    auto lod = LoadAs<TKtLodBase>(source);
    auto like = lod->CreateLike(dir / "mod.lod", 5);
    auto& mod = dynamic_cast<TKtLodBase&>(*like);
    EXPECT_EQ(mod.TypeIndex, 9);
    EXPECT_EQ(mod.HeaderExtra, extra);
    EXPECT_EQ(Bytes(mod.Header.begin(), mod.Header.end()), ExpectedHeader(source, 288, 0, 5 * 76));

    Add(mod, "a", PatternBytes(30, 1));
    EXPECT_EQ(mod.Files().DataOffset(0), 300 + 5 * 76);  // no move needed for up to 5 files
    const Bytes file = ReadFileBytes(dir / "mod.lod");
    EXPECT_EQ(Slice(file, 0, 288), ExpectedHeader(source, 288, 1, 5 * 76 + 30));
    EXPECT_EQ(Slice(file, 288, 12), extra);
}

TEST_P(LodWriteTest, FilesAddedFromStreamsKeepTheirNamesInTheAddersLibrary) {
    auto lod = LoadAs<TKtLodBase>(NewLod("QVVI", "maps", {}));
    auto data = MemoryStreamOf(PatternBytes(40, 3));
    if (variant() == TKtVariant::Comparer) {
        EXPECT_THROW(lod->AddFromStream("notes.txt", *data, -1, 0), EAssertionFailed);
        EXPECT_EQ(lod->Count(), 0);
        return;
    }
    lod->AddFromStream("notes.txt", *data, -1, 0);
    ASSERT_EQ(lod->Count(), 1);
    EXPECT_EQ(lod->GetName(0), "notes.txt");
    EXPECT_EQ(StoredBytes(lod->Files(), 0), PatternBytes(40, 3));
}

VANTELM_BOTH_VARIANTS(LodWriteTest);

}  // namespace
}  // namespace vantelm::test
