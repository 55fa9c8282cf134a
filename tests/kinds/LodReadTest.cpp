// Reading LOD headers: which style and row a header is, the layout each sets,
// and how damaged or short headers fail in each variant.
#include "tests/kinds/KindTest.h"
#include "tests/kit/ForeignHeaders.h"

namespace vantelm::test {
namespace {

// Builds LOD files in memory, loads each through LoadAs, and compares the row, layout, names and
// stored bytes that come back. The value at offset 4 separates the old style from the new. In the
// new style the directory name narrows the choice of row and a matching version text settles it;
// otherwise the map records, or failing them the first of a directory's two rows, decide. Damaged
// headers must fail with a given exception, and ExpectShortRead covers the one failure that
// differs between the variants. The class only gives the suite its own name, which the macro at
// the end runs once per variant.
class LodReadTest : public KindTest {};

// The row is the TypeIndex a load must give. The test of unknown directories fills it with 0 and
// does not read it, as nothing loads there.
struct VersionRow {
    const char* version;
    const char* dirName;
    uint8_t row;
};

// The two files hold 10 and 3 bytes, so every position follows from the entry size. With 32-byte
// entries the data starts at 288 + 64 = 352 and ends at 365; with the 76-byte entries of row 9 it
// starts at 440 and ends at 453.
TEST_P(LodReadTest, EachVersionAndDirectoryGivesItsRowAndLayout) {
    const VersionRow rows[] = {
        {"QVVI", "bitmaps", 1},   {"QVVI", "icons", 2},    {"QVVI", "sprites", 3},
        {"QVVI", "sprites08", 4}, {"QVVI", "maps", 5},     {"GameQVVI", "maps", 6},
        {"QVVI", "chapter", 7},   {"QVVII", "chapter", 8}, {"QVVIII", "language", 9},
    };
    for (const VersionRow& r : rows) {
        SCOPED_TRACE(std::string(r.version) + "/" + r.dirName);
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
        // This style has no packed size in its entries, hence -1 here and IsPacked false further
        // down. The old style is the one that can mark a file as packed.
        EXPECT_EQ(files.Layout().PackedSizePos, -1);
        EXPECT_EQ(files.Layout().MinDataStart, 0);
        ASSERT_EQ(lod->Count(), 2);
        EXPECT_EQ(lod->GetName(0), longName);
        EXPECT_EQ(lod->GetName(1), "b");
        EXPECT_EQ(files.DataOffset(0), 288 + 2 * entrySize);
        EXPECT_EQ(StoredBytes(lod->Files(), 0), first);
        EXPECT_EQ(StoredBytes(lod->Files(), 1), second);
        EXPECT_FALSE(lod->Files().IsPacked(0));
        EXPECT_EQ(files.EndOfData(), 288 + 2 * entrySize + 13);
    }
}

// Each header brings the row and the choice it must lead to, so a new foreign header needs no
// change here. The version text must come back as stored, even though it did not pick the row.
TEST_P(LodReadTest, VersionTextsOfNoRowAreReadByTheirDirectory) {
    for (const ForeignHeader& header : ForeignHeaders()) {
        SCOPED_TRACE(Label(header));
        auto lod = LoadAs<TKtLodBase>(ForeignLod(header));
        EXPECT_EQ(lod->TypeIndex, header.row);
        EXPECT_EQ(lod->RowChoice, header.choice);
        EXPECT_EQ(lod->VersionText(), kForeignVersion);
        EXPECT_EQ(lod->DirNameText(), header.dirName);
        EXPECT_EQ(lod->Files().Layout().EntrySize, header.row == 9 ? 76 : 32);
        // The readme comes first, and a second entry is there only when the header is given map
        // records. Of those, only the long kind leaves a map tag.
        ASSERT_EQ(lod->Count(), header.maps == MapRecords::None ? 1 : 2);
        EXPECT_EQ(lod->GetName(0), "readme.txt");
        if (header.maps == MapRecords::Long)
            EXPECT_EQ(lod->MapTag, (TKtMapTag{'t', 'k', 'q', 'v'}));
        else
            EXPECT_FALSE(lod->MapTag.has_value());
    }
    // what the table once refused: a known version with another row's directory, and the like
    const std::string noZero = "QVVI" + std::string(76, 'x');  // fills all 80 bytes
    // The directory decides in each of these: QVVIII with chapter gives 7, the first of that
    // directory's rows 7 and 8. noZero must outlive this array, which keeps only a pointer to its
    // characters. Its 4 + 76 characters leave no terminating zero, so the text has to stop at the
    // field's width.
    const VersionRow others[] = {
        {"qvvi", "bitmaps", 1}, {"GameQVVI", "bitmaps", 1}, {"QVVIII", "chapter", 7}, {noZero.c_str(), "icons", 2}};
    for (const VersionRow& r : others) {
        SCOPED_TRACE(std::string(r.version) + "/" + r.dirName);
        auto lod = LoadAs<TKtLodBase>(NewLod(r.version, r.dirName, {{"a", PatternBytes(4, 1)}}));
        EXPECT_EQ(lod->TypeIndex, r.row);
        // Only a fallback is demanded, not which one, since the directories here have one row or
        // two.
        EXPECT_NE(lod->RowChoice, TKtLodRowChoice::Matched);
        EXPECT_EQ(lod->VersionText(), r.version);
    }
}

TEST_P(LodReadTest, DirectoriesOfNoRowAreUnknownVersions) {
    const VersionRow unknown[] = {
        {"QVVI", "Bitmaps", 0},  // the directory name is compared case and all
        {"QVVI", "", 0},
        {"GameQVVI", "map", 0},
    };
    // The exception must carry both texts as the header holds them, beside a message that is the
    // same for all. The empty directory name shows that a blank field is refused as well and does
    // not fall back to a row.
    for (const VersionRow& r : unknown) {
        SCOPED_TRACE(std::string(r.version) + "/" + r.dirName);
        try {
            LoadAs<TKtLodBase>(NewLod(r.version, r.dirName, {{"a", PatternBytes(4, 1)}}));
            ADD_FAILURE() << "loaded";
        } catch (const EKtLodUnknownVersion& e) {
            EXPECT_EQ(e.Message(), "Unknown LOD version");
            EXPECT_EQ(e.Version(), r.version);
            EXPECT_EQ(e.DirName(), r.dirName);
        }
    }
}

// Rows 5 and 6 share the directory maps, so only the records inside can tell them apart when the
// version matches neither. A long record speaks for row 6 and a short one for row 5. The search
// goes in table order and stops at the first map file whose lengths fit.
TEST_P(LodReadTest, TheFirstMapRecordThatFitsChoosesBetweenTheTwoRowsOfADirectory) {
    const Bytes content = PatternBytes(900, 5);
    const Bytes longMap = MapRecordBytes(true, false, content), shortMap = MapRecordBytes(false, false, content);
    const StoredFile notAMapFile{"note.txt", longMap};           // only map files hold map records
    const StoredFile damaged{"d00.odm", Slice(longMap, 0, 40)};  // its lengths fit no record
    const StoredFile outside{"d02.ddm", PatternBytes(4, 1)};
    // The row and the tag are separate results. In the last case the version already gives row 5,
    // so the long record cannot move it to 6, and as it does not fit row 5 there is no tag either.
    struct Case {
        std::string label;
        std::string version;
        std::vector<StoredFile> files;
        uint8_t row;
        TKtLodRowChoice choice;
        bool tagged;
    } cases[] = {
        {"past what fits neither",
         "Mod",
         {notAMapFile, damaged, {"d01.blv", longMap}},
         6,
         TKtLodRowChoice::ByMapRecords,
         true},
        {"the first decides",
         "Mod",
         {{"d01.dlv", shortMap}, {"d02.blv", longMap}},
         5,
         TKtLodRowChoice::ByMapRecords,
         false},
        {"none fits", "Mod", {notAMapFile, damaged}, 5, TKtLodRowChoice::FirstOfTwo, false},
        // a row the header matches stays, and its map records give their tag
        {"matched, 16-byte", "GameQVVI", {notAMapFile, {"d01.blv", longMap}}, 6, TKtLodRowChoice::Matched, true},
        {"matched, 8-byte", "QVVI", {{"d01.blv", longMap}}, 5, TKtLodRowChoice::Matched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes file = NewLod(c.version, "maps", c.files);
        auto lod = LoadAs<TKtLodBase>(file);
        EXPECT_EQ(lod->TypeIndex, c.row);
        EXPECT_EQ(lod->RowChoice, c.choice);
        EXPECT_EQ(lod->MapTag.has_value(), c.tagged);
        EXPECT_EQ(lod->Count(), static_cast<int32_t>(c.files.size()));
    }
    // an entry pointing past the end of the file is passed over, and the table is still read whole
    ByteBuilder pastEnd;
    // In an entry the address is at 16 and the size at 20, so this gives the first entry a size of
    // 1 << 30, far past the end. The long record in the second entry must still choose row 6, and
    // the size is reported as stored.
    pastEnd.Raw(NewLod("Mod", "maps", {outside, {"d01.blv", longMap}})).PatchI32(288 + 20, 1 << 30);
    auto lod = LoadAs<TKtLodBase>(pastEnd.Build());
    EXPECT_EQ(lod->TypeIndex, 6);
    EXPECT_EQ(lod->Files().UnpackedSize(0), 1 << 30);
}

TEST_P(LodReadTest, VersionTextEndsAtItsFirstZeroByte) {
    // bytes after the terminating zero are not part of the text
    ByteBuilder file;
    // "QVVI" fills bytes 4 to 7 and its zero is at 8, so the junk starts at 9; behind "maps" it
    // starts at 261. A directory name read on past its zero would match no row, and the load would
    // fail.
    file.Raw(NewLod("QVVI", "maps", {{"a", PatternBytes(4, 1)}})).PatchBytes(4 + 5, TextBytes("junk"));
    file.PatchBytes(256 + 5, TextBytes("junk"));
    EXPECT_EQ(LoadAs<TKtLodBase>(file.Build())->TypeIndex, 5);
}

// Any version text gives a far larger number here: "QVVI" read as a little-endian value is
// 0x49565651. That is why a small number can mark the old style.
TEST_P(LodReadTest, ValueAtOffsetFourUpTo65535MarksTheOldStyle) {
    const StoredFile packed{"packed", Compress(PatternBytes(400, 3)), 400, true};
    const StoredFile plain{"plain.txt", PatternBytes(200, 4)};
    // Both ends of the old style's range; 65536, the first value outside it, is tried after the
    // loop.
    for (uint32_t marker : {0u, 65535u}) {
        auto lod = LoadAs<TKtLodBase>(OldLod({packed, plain}, marker));
        EXPECT_EQ(lod->TypeIndex, 0);
        TKtQvFiles& files = lod->Files();
        EXPECT_EQ(files.Layout().EntrySize, 32);
        EXPECT_EQ(files.Layout().TableStart, 92);
        ASSERT_EQ(lod->Count(), 2);
        EXPECT_EQ(lod->GetName(1), "plain.txt");
        EXPECT_TRUE(files.IsPacked(0));
        EXPECT_EQ(files.StoredSize(0), static_cast<int32_t>(packed.data.size()));
        EXPECT_EQ(files.UnpackedSize(0), 400);
        EXPECT_EQ(StoredBytes(files, 0), packed.data);
        EXPECT_FALSE(files.IsPacked(1));
        EXPECT_EQ(StoredBytes(files, 1), plain.data);
        // The reserve is 320092 - 92 = 320000 bytes, room for 10000 entries of 32 bytes. The data
        // here begins at 92 + 64 = 156, well inside it, yet the end is still reported as the
        // reserve's end.
        EXPECT_EQ(files.EndOfData(), 320092);  // data below the reserve's end does not lower it
    }
    // 65536 asks for the new style, and an old header has no version text there
    try {
        // With one entry and 200 bytes of data the file is 92 + 32 + 200 = 324 bytes long. A whole
        // 288-byte header can therefore be read, and the failure is about the version, not a short
        // read.
        LoadAs<TKtLodBase>(OldLod({plain}, 65536));
        ADD_FAILURE() << "loaded";
    } catch (const EKtLodException& e) {
        EXPECT_EQ(e.Message(), "Unknown LOD version");
    }
}

TEST_P(LodReadTest, BytesBetweenHeaderAndTableAreKeptAsHeaderExtra) {
    const Bytes extra = PatternBytes(12, 9);
    auto lod = LoadAs<TKtLodBase>(NewLod("QVVI", "icons", {{"i", PatternBytes(5, 2)}}, extra));
    EXPECT_EQ(lod->HeaderExtra, extra);
    // The table moves by the length of the extra bytes, 288 + 12 = 300, and the data after its
    // single entry starts at 332.
    EXPECT_EQ(lod->Files().Layout().TableStart, 300);
    EXPECT_EQ(lod->Files().DataOffset(0), 300 + 32);
    EXPECT_EQ(StoredBytes(lod->Files(), 0), PatternBytes(5, 2));
}

// The expected counts show the order of the reads: 92 bytes, enough to tell the style, then the
// other 196 up to 288, then whatever lies before the table. Each cut leaves one of these reads
// short, and the failure names the whole count asked for, not the bytes that were missing.
TEST_P(LodReadTest, HeaderShorterThanItClaimsIsAShortRead) {
    const Bytes newStyle = NewLod("QVVI", "bitmaps", {}, PatternBytes(12, 1));
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(OldLod({}), 0, 91)); }, 92, 0);
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(newStyle, 0, 287)); }, 196, 92);
    ExpectShortRead([&] { LoadAs<TKtLodBase>(Slice(newStyle, 0, 295)); }, 12, 288);  // T = 300
}

TEST_P(LodReadTest, TableBelowTheHeaderEndIsARangeError) {
    // 287 is the nearest value below the header's end, and 288 is what the other tests load.
    // INT32_MIN is here because taking 288 from it does not fit in 32 bits.
    for (int32_t tableAt : {287, 0, -1, INT32_MIN}) {
        ByteBuilder file;
        file.Raw(NewLod("QVVI", "bitmaps", {})).PatchI32(272, tableAt);
        EXPECT_THROW(LoadAs<TKtLodBase>(file.Build()), ERangeError) << tableAt;
    }
}

// GoogleTest runs a TEST_P only for the values its suite is instantiated with, so without this
// line none of the tests above would run.
VANTELM_BOTH_VARIANTS(LodReadTest);

}  // namespace
}  // namespace vantelm::test
