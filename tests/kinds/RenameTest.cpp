// Renaming entries of every record kind: the table's name, the name field
// that new-style records carry inside, the entry's new place in the table,
// and what the rules refuse.
#include <gtest/gtest.h>

#include <cctype>

#include "archive/common/LodExceptions.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/kinds/RenameEntry.h"
#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

// A new-style record's name field: the name, zeros up to width.
Bytes Field(std::string_view name, size_t width = 16) { return ByteBuilder().Name(name, width).Build(); }

// The field's name is passed apart from the entry's because the two can differ: the entry
// pal001.act holds a record whose field says pal001. The record is 16 + 32 + 768 = 816 bytes long.
Bytes PaletteRecord(std::string_view fieldName) {
    return ByteBuilder().Name(fieldName, 16).Zeros(32).Raw(PatternBytes(768, 9)).Build();
}

// A 2 x 1 sprite: name field, header, one line entry, the packed run.
Bytes SpriteRecord(std::string_view name) {
    const Bytes runs = Compress(TextBytes("AB"));
    // The name takes bytes 0 to 15, the header 16 to 31 and the line entry 32 to 39, so the packed
    // run starts at 40. A rename may change the first 16 bytes only.
    return ByteBuilder().Name(name, 16).U16(2).U16(1).I32(7).I32(0).I32(2).U16(0).U16(1).I32(0).Raw(runs).Build();
}

// One rename and the state it must leave. The record's other bytes need no member, since the test
// reads them before renaming and demands them back.
struct RenameCase {
    const char* what;
    std::string fileName;  // its extension chooses the kind
    Bytes archive;
    std::string oldName, newName;
    size_t fieldWidth;               // 0: the record carries no name, its bytes stay as they were
    std::string field;               // what the name field holds afterwards
    std::vector<std::string> order;  // the table afterwards
    // GoogleTest finds this by argument lookup and prints the case's name; without it a failure
    // would show the raw bytes of the struct.
    friend void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.what; }
};

// In a sorted table the entry moves to where its new name sorts: a.txt renamed to z.txt goes
// behind m.txt, and ice renamed to dust goes before fire. In the unsorted one alphb lands next to
// alpha, with which it shares four letters, while it shares none with beta. Asking for A.TXT also
// shows that the old name is found whatever its case.
const RenameCase kCases[] = {
    {"data record",
     "a.lod",
     NewLod("QVVI", "bitmaps",
            {{"a.txt", DataRecord("a.txt", PatternBytes(400, 1), 6)},
             {"m.txt", DataRecord("m.txt", PatternBytes(10, 2), 0)}}),
     "A.TXT",
     "z.txt",
     16,
     "z.txt",
     {"m.txt", "z.txt"}},
    {"bitmap record",
     "a.lod",
     NewLod("QVVI", "icons",
            {{"b", BitmapRecordOfPixels("b", 2, 2, PatternBytes(4, 3), 9)},
             {"c", DataRecord("c", PatternBytes(5, 4), 0)}}),
     "b",
     "d",
     16,
     "d",
     {"c", "d"}},
    {"palette record, the field without .act",
     "a.lod",
     NewLod("QVVI", "bitmaps", {{"pal001.act", PaletteRecord("pal001")}}),
     "pal001.act",
     "pal007.ACT",
     16,
     "pal007",
     {"pal007.ACT"}},
    {"palette record named as the games name theirs",
     "a.lod",
     NewLod("QVVI", "bitmaps", {{"pal001", PaletteRecord("pal001")}}),
     "pal001",
     "pal002",
     16,
     "pal002",
     {"pal002"}},
    {"sprite record",
     "a.lod",
     NewLod("QVVI", "sprites08", {{"fire", SpriteRecord("fire")}, {"ice", SpriteRecord("ice")}}),
     "ice",
     "dust",
     16,
     "dust",
     {"dust", "fire"}},
    {"language data record, 64-byte names",
     "a.lod",
     NewLod("QVVIII", "language", {{"text.txt", ByteBuilder().Name("text.txt", 64).Zeros(32).Build()}}),
     "text.txt",
     "words.txt",
     64,
     "words.txt",
     {"words.txt"}},
    {"old-style file: no name inside",
     "a.lod",
     OldLod({{"a.pcx", PatternBytes(20, 5)}, {"b.txt", PatternBytes(20, 6)}}),
     "b.txt",
     "0.txt",
     0,
     "",
     {"0.txt", "a.pcx"}},
    {"map record: no name inside",
     "a.lod",
     NewLod("QVVI", "maps", {{"d1.blv", PatternBytes(30, 7)}}),
     "d1.blv",
     "d2.blv",
     0,
     "",
     {"d2.blv"}},
    {"sound: no name inside",
     "a.snd",
     Snd({{"bell", Wave(30)}, {"gong", Wave(40, 2)}}, true),
     "bell",
     "horn",
     0,
     "",
     {"gong", "horn"}},
    {"unsorted table: beside the name it shares most with",
     "a.lod",
     OldLod({{"zeta", PatternBytes(3, 1)}, {"alpha", PatternBytes(3, 2)}, {"beta", PatternBytes(3, 3)}}),
     "zeta",
     "alphb",
     0,
     "",
     {"alpha", "alphb", "beta"}},
};

// Takes a RenameCase as its parameter where KindTest takes a variant, so it cannot build on that
// class and opens every archive as the adder does.
class RenameTest : public ::testing::TestWithParam<RenameCase> {
protected:
    TempDir dir;
};

// Renames once, then opens the file again and checks the table's order, the new name's spelling
// and the whole record. The inner block closes the first archive before that, so the checks see
// what was written to disk and not what the object remembers.
TEST_P(RenameTest, TheTableAndTheRecordsOwnNameChangeTogether) {
    const RenameCase& c = GetParam();
    const std::string path = dir / c.fileName;
    WriteFileBytes(path, c.archive);
    Bytes before;
    {
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        int32_t index = 0;
        ASSERT_TRUE(archive->Files().FindByName(c.oldName, index));
        // Has to be read before the rename, because it is the source of the expected bytes later
        // on.
        before = StoredBytes(archive->Files(), index);
        const TKtRenameResult result = RenameEntry(*archive, c.oldName, c.newName, {});
        EXPECT_EQ(result.Renamed.size(), 1u);
        EXPECT_FALSE(result.Unchanged);
    }
    auto archive = OpenByExtension(path, TKtVariant::Adder);  // as the file holds it now
    std::vector<std::string> order;
    for (int32_t i = 0; i < archive->Count(); ++i) order.push_back(archive->GetName(i));
    EXPECT_EQ(order, c.order);
    int32_t index = 0;
    ASSERT_TRUE(archive->Files().FindByName(c.newName, index));
    // FindByName ignores case, so finding the entry does not prove its spelling; pal007.ACT must
    // be stored with its capitals.
    EXPECT_EQ(archive->GetName(index), c.newName);
    Bytes expected = before;
    // The whole field is replaced, zeros included. For words.txt that is 9 letters and 55 zeros,
    // so a remnant of a longer old name would show up as a difference. With a width of 0 the
    // record must come back untouched.
    if (c.fieldWidth > 0) std::copy_n(Field(c.field, c.fieldWidth).begin(), c.fieldWidth, expected.begin());
    EXPECT_EQ(StoredBytes(archive->Files(), index), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryRecordKind, RenameTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest accepts only letters, digits and underscores in these names, so "bitmap record"
    // becomes bitmap_record. Two cases must not end up with the same name, or the suite is
    // rejected. The cast is needed because isalnum is undefined for negative values, which a plain
    // char can hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The table is a, b, b, c at indexes 0 to 3, with one name held twice. The contents have different
// lengths, 5 to 8 bytes, so a record can be followed after its entry is renamed or moved.
class RenameRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                    {{"a", DataRecord("a", PatternBytes(5, 1), 0)},
                                     {"b", DataRecord("b", PatternBytes(6, 2), 0)},
                                     {"b", DataRecord("b", PatternBytes(7, 3), 0)},
                                     {"c", DataRecord("c", PatternBytes(8, 4), 0)}}));
    }
    // Failure cannot be deduced, so every call names it. An exception of another type is not
    // caught here and fails the test. The message must match in full, and the file must be byte
    // for byte what it was, which shows that a refusal comes before anything is written.
    template <class Failure>
    void ExpectRefused(const std::string& oldName, const std::string& newName, const std::string& message) {
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        try {
            RenameEntry(*archive, oldName, newName, {});
            ADD_FAILURE() << "renamed " << oldName << " to " << newName;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Message(), message);
        }
        EXPECT_EQ(ReadFileBytes(path), original);
    }
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string path = dir / "a.lod";
    // SetUp does not fill this. A test has to read the file into it before the first
    // ExpectRefused, or the comparison there is made against nothing.
    Bytes original;
};

TEST_F(RenameRulesTest, ASharedOrTakenNameNeedsLeaveAndABadNameIsRefused) {
    original = ReadFileBytes(path);
    ExpectRefused<EKtSharedName>("b", "x", "2 entries are named b (indexes 1, 2)");
    // C is refused because of c, as names that differ only in case count as the same. The message
    // repeats the name as it was asked for.
    ExpectRefused<EKtNameTaken>("a", "C", "C is the name of another entry (index 3)");
    ExpectRefused<EKtLodException>("q", "x", "Not in the archive: q");
    // The name is exactly 16 bytes long and would fill the field, leaving no room for its closing
    // zero; 15 is the longest that fits.
    ExpectRefused<EKtLodWrongFileName>("a", "sixteen-bytes-xx",
                                       "File name (sixteen-bytes-xx) length exceeds 16 symbols");
    ExpectRefused<EKtLodWrongFileName>("a", "x/y", "File name (x/y) cannot hold \"/\"");
    // The length is given because a string made from the literal alone would end at the zero and
    // be just x, a valid name.
    ExpectRefused<EKtLodWrongFileName>("a", std::string("x\0y", 3), "File name cannot hold a zero byte");
    ExpectRefused<EKtLodWrongFileName>("a", "", "The new name is empty");
}

TEST_F(RenameRulesTest, AllRenamesEverySharerAndReplaceTakesTheHolderOut) {
    {
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        // Asked for as B, but the result lists the names as the table held them, once for each
        // entry renamed. The table is now a, c, d, d.
        const TKtRenameResult result = RenameEntry(*archive, "B", "d", {.All = true});
        EXPECT_EQ(result.Renamed, (std::vector<std::string>{"b", "b"}));
    }
    {
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        // Without Replace this is the EKtNameTaken case of the test above. The old c is removed
        // and reported in Taken, which leaves c, d, d.
        const TKtRenameResult result = RenameEntry(*archive, "a", "c", {.Replace = true});
        EXPECT_EQ(result.Taken, std::vector<std::string>{"c"});
    }
    auto archive = OpenByExtension(path, TKtVariant::Adder);
    ASSERT_EQ(archive->Count(), 3);
    // the sharers keep their order, and each record its own bytes
    EXPECT_EQ(archive->GetName(0), "c");
    EXPECT_EQ(archive->GetName(1), "d");
    EXPECT_EQ(archive->GetName(2), "d");
    // Five bytes from pattern 1 are what a held, so the surviving c is the renamed entry and not
    // the 8-byte one it replaced.
    EXPECT_EQ(StoredBytes(archive->Files(), 0), DataRecord("c", PatternBytes(5, 1), 0));
    EXPECT_EQ(StoredBytes(archive->Files(), 1), DataRecord("d", PatternBytes(6, 2), 0));
    EXPECT_EQ(StoredBytes(archive->Files(), 2), DataRecord("d", PatternBytes(7, 3), 0));
    // the name it has already: nothing to write
    const Bytes now = ReadFileBytes(path);
    // The entry is found through C but already stored as c, so the new name equals the stored one.
    // It must not be refused as taken by itself either.
    EXPECT_TRUE(RenameEntry(*archive, "C", "c", {}).Unchanged);
    EXPECT_EQ(ReadFileBytes(path), now);
}

}  // namespace
}  // namespace vantelm::test

namespace vantelm::test {
namespace {

// Both entries read the same bytes, so writing the new name into the record in place would change
// b's content too. The renamed entry has to get a copy of its own.
TEST(RenameSharedDataTest, ARecordSharedWithAnotherEntryIsCopiedNotChangedUnderIt) {
    TempDir dir;
    const std::string path = dir / "a.lod";
    const Bytes record = DataRecord("a", PatternBytes(20, 1), 0);
    // b's entry points at a's bytes: new-style entries, table at 288, 32 bytes each, address at 16
    Bytes lod = NewLod("QVVI", "bitmaps", {{"a", record}, {"b", DataRecord("b", PatternBytes(20, 2), 0)}});
    // Copies a's address from byte 304 over b's at byte 336. b's size stays as it was, which fits
    // because both records hold 20 bytes of content and are equally long.
    std::copy_n(lod.begin() + 288 + 16, 4, lod.begin() + 288 + 32 + 16);
    WriteFileBytes(path, lod);
    {
        auto archive = OpenByExtension(path, TKtVariant::Adder);
        RenameEntry(*archive, "a", "c", {});
    }
    auto archive = OpenByExtension(path, TKtVariant::Adder);
    ASSERT_EQ(archive->GetName(0), "b");
    // b still reads the record with the name a inside, the bytes it pointed at before the rename.
    // Only c, now second in the table, has the new name in its field.
    EXPECT_EQ(StoredBytes(archive->Files(), 0), record);
    EXPECT_EQ(StoredBytes(archive->Files(), 1), DataRecord("c", PatternBytes(20, 1), 0));
}

}  // namespace
}  // namespace vantelm::test
