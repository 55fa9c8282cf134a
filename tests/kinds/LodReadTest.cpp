// Reading LOD headers: which style and row a header is, the layout each sets,
// and how damaged or short headers fail in each variant.
#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own to instantiate.
class LodReadTest : public KindTest {};

// A header's two texts and the TypeIndex they should lead to. The table of unknown versions leaves
// row at 0 and does not check it.
struct VersionRow {
    const char* version;
    const char* dirName;
    uint8_t row;
};

TEST_P(LodReadTest, EachVersionAndDirectoryGivesItsRowAndLayout) {
    const VersionRow rows[] = {
        {"QVVI", "bitmaps", 1},   {"QVVI", "icons", 2},    {"QVVI", "sprites", 3},
        {"QVVI", "sprites08", 4}, {"QVVI", "maps", 5},     {"GameQVVI", "maps", 6},
        {"QVVI", "chapter", 7},   {"QVVII", "chapter", 8}, {"QVVIII", "language", 9},
    };
    for (const VersionRow& r : rows) {
        SCOPED_TRACE(std::string(r.version) + "/" + r.dirName);
        // Row 9 alone has the wide entry: a 64 byte name and 76 bytes in all, against 16 and 32
        // for the others. One byte of the name field is left for the terminating zero, hence 63
        // and 15.
        const bool language = r.row == 9;
        // the longest name the row's field holds, so that a narrower field would cut it
        const std::string longName(language ? 63 : 15, 'n');
        const Bytes first = PatternBytes(10, r.row), second = PatternBytes(3, 40);
        auto lod = LoadAs<TKtLodBase>(NewLod(r.version, r.dirName, {{longName, first}, {"b", second}}));

        EXPECT_EQ(lod->TypeIndex, r.row);
        EXPECT_TRUE(lod->HeaderExtra.empty());
        const TKtQvFiles& files = lod->Files();
        const int32_t entrySize = language ? 76 : 32;
        EXPECT_EQ(files.Layout().NameWidth, language ? 64 : 16);
        EXPECT_EQ(files.Layout().EntrySize, entrySize);
        EXPECT_EQ(files.Layout().TableStart, 288);
        EXPECT_EQ(files.Layout().OffsetBase, 288);
        EXPECT_EQ(files.Layout().PackedSizePos, -1);
        EXPECT_EQ(files.Layout().MinDataStart, 0);
        ASSERT_EQ(lod->Count(), 2);
        EXPECT_EQ(lod->GetName(0), longName);
        EXPECT_EQ(lod->GetName(1), "b");
        // The data begins right after the table of two entries: 288 + 64 = 352, or 288 + 152 = 440
        // for the language row.
        EXPECT_EQ(files.DataOffset(0), 288 + 2 * entrySize);
        EXPECT_EQ(StoredBytes(lod->Files(), 0), first);
        EXPECT_EQ(StoredBytes(lod->Files(), 1), second);
        EXPECT_FALSE(lod->Files().IsPacked(0));
        // The two files hold 10 + 3 = 13 bytes, so the data ends at 365, or at 453 for the
        // language row.
        EXPECT_EQ(files.EndOfData(), 288 + 2 * entrySize + 13);
    }
}

TEST_P(LodReadTest, HeadersThatMatchNoRowAreUnknownVersions) {
    // 4 + 76 characters leave no room for a terminating zero. The read has to stop at the field's
    // end and still reject the text, although it begins with a known version.
    const std::string noZero = "QVVI" + std::string(76, 'x');  // fills all 80 bytes
    const VersionRow unknown[] = {
        {"qvvi", "bitmaps", 0},      // the version is compared case and all
        {"QVVI", "Bitmaps", 0},      // and so is the directory name
        {"GameQVVI", "bitmaps", 0},  // a known version with another row's directory
        {"QVVIII", "chapter", 0},   {noZero.c_str(), "bitmaps", 0},
    };
    for (const VersionRow& r : unknown) {
        SCOPED_TRACE(std::string(r.version) + "/" + r.dirName);
        try {
            LoadAs<TKtLodBase>(NewLod(r.version, r.dirName, {{"a", PatternBytes(4, 1)}}));
            ADD_FAILURE() << "loaded";
        } catch (const EKtLodException& e) {
            EXPECT_EQ(e.Message(), "Unknown LOD version");
        }
    }
}

TEST_P(LodReadTest, VersionTextEndsAtItsFirstZeroByte) {
    // bytes after the terminating zero are not part of the text
    ByteBuilder file;
    // The version field starts at 4. "QVVI" takes four bytes and its zero the fifth, so the junk
    // starts just behind the zero. The directory name at 256 is treated the same way with "maps".
    file.Raw(NewLod("QVVI", "maps", {{"a", PatternBytes(4, 1)}})).PatchBytes(4 + 5, TextBytes("junk"));
    file.PatchBytes(256 + 5, TextBytes("junk"));
    EXPECT_EQ(LoadAs<TKtLodBase>(file.Build())->TypeIndex, 5);
}

TEST_P(LodReadTest, ValueAtOffsetFourUpTo65535MarksTheOldStyle) {
    const StoredFile packed{"packed", Compress(PatternBytes(400, 3)), 400, true};
    const StoredFile plain{"plain.txt", PatternBytes(200, 4)};
    // Both ends of the range that means old style. The first value outside it, 65536, is tried
    // below.
    for (uint32_t marker : {0u, 65535u}) {
        auto lod = LoadAs<TKtLodBase>(OldLod({packed, plain}, marker));
        EXPECT_EQ(lod->TypeIndex, 0);
        TKtQvFiles& files = lod->Files();
        EXPECT_EQ(files.Layout().EntrySize, 32);
        EXPECT_EQ(files.Layout().TableStart, 92);
        ASSERT_EQ(lod->Count(), 2);
        EXPECT_EQ(lod->GetName(1), "plain.txt");
        EXPECT_TRUE(files.IsPacked(0));
        // The stored size is the compressed length. The 400 bytes of the original are reported
        // separately as the unpacked size.
        EXPECT_EQ(files.StoredSize(0), static_cast<int32_t>(packed.data.size()));
        EXPECT_EQ(files.UnpackedSize(0), 400);
        EXPECT_EQ(StoredBytes(files, 0), packed.data);
        EXPECT_FALSE(files.IsPacked(1));
        EXPECT_EQ(StoredBytes(files, 1), plain.data);
        // 320092 is 92 + 10000 * 32, the table start plus 320000 bytes. The few hundred bytes
        // stored here end well before that.
        EXPECT_EQ(files.EndOfData(), 320092);  // data below the reserve's end does not lower it
    }
    // 65536 asks for the new style, and an old header has no version text there
    try {
        LoadAs<TKtLodBase>(OldLod({plain}, 65536));
        ADD_FAILURE() << "loaded";
    } catch (const EKtLodException& e) {
        EXPECT_EQ(e.Message(), "Unknown LOD version");
    }
}

TEST_P(LodReadTest, BytesBetweenHeaderAndTableAreKeptAsHeaderExtra) {
    // 12 extra bytes move the table from 288 to 300. Offsets count from the table, so the data of
    // the single file moves along to 332.
    const Bytes extra = PatternBytes(12, 9);
    auto lod = LoadAs<TKtLodBase>(NewLod("QVVI", "icons", {{"i", PatternBytes(5, 2)}}, extra));
    EXPECT_EQ(lod->HeaderExtra, extra);
    EXPECT_EQ(lod->Files().Layout().TableStart, 300);
    EXPECT_EQ(lod->Files().DataOffset(0), 300 + 32);
    EXPECT_EQ(StoredBytes(lod->Files(), 0), PatternBytes(5, 2));
}

TEST_P(LodReadTest, HeaderShorterThanItClaimsIsAShortRead) {
    // The header is read in steps: 92 bytes at 0, then 196 at 92 up to 288, then the extra bytes
    // up to the table. Each slice below ends one byte short of a step or inside it, and the
    // failure must name that step's count and offset.
    const Bytes newStyle = NewLod("QVVI", "bitmaps", {}, PatternBytes(12, 1));
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(OldLod({}), 0, 91)); }, 92, 0);
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(newStyle, 0, 287)); }, 196, 92);
    // The table is at 288 + 12 = 300, so 12 bytes are due at 288, of which 7 are there.
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(newStyle, 0, 295)); }, 12, 288);  // T = 300
}

TEST_P(LodReadTest, TableBelowTheHeaderEndIsARangeError) {
    // 287 is one below the lowest valid table position. INT32_MIN is the extreme case, where
    // subtracting 288 in 32 bits would overflow.
    for (int32_t tableAt : {287, 0, -1, INT32_MIN}) {
        ByteBuilder file;
        // The table's position is stored at offset 272 of the header.
        file.Raw(NewLod("QVVI", "bitmaps", {})).PatchI32(272, tableAt);
        EXPECT_THROW(LoadAs<TKtLodBase>(file.Build()), ERangeError) << tableAt;
    }
}

// Runs every test above once as Adder and once as Comparer. Without an instantiation the TEST_P
// bodies would not run.
VANTELM_BOTH_VARIANTS(LodReadTest);

}  // namespace
}  // namespace vantelm::test
