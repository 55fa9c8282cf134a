// What each archive kind stores for a file added to it: the record, the name
// in the table and the packing, by the file's extension and the LOD version.
#include <gtest/gtest.h>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// The LOD versions by TypeIndex, as (version, directory).
const std::pair<const char*, const char*> kRows[] = {
    {"", ""},         {"QVVI", "bitmaps"},  {"QVVI", "icons"},   {"QVVI", "sprites"},  {"QVVI", "sprites08"},
    {"QVVI", "maps"}, {"GameQVVI", "maps"}, {"QVVI", "chapter"}, {"QVVII", "chapter"}, {"QVVIII", "language"},
};

// Each test gets its own object of this class, so archives and input files never carry over from
// one test to the next. A test writes an archive as raw bytes, opens it, adds files from disk and
// reads the stored record back through the table.
class AddByKindTest : public ::testing::Test {
protected:
    // An empty archive of the LOD row (0: old style), loaded by the adder's library.
    std::unique_ptr<TKtQvArchive> EmptyLod(int row, const std::vector<StoredFile>& files = {}) {
        // The name depends on the row alone, so a second call for one row in the same test writes
        // the same file again. Tests that do this let the earlier archive go out of scope first.
        const std::string path = dir / ("r" + std::to_string(row) + ".lod");
        WriteFileBytes(path, row == 0 ? OldLod(files) : NewLod(kRows[row].first, kRows[row].second, files));
        return OpenByExtension(path, TKtVariant::Adder);
    }

    std::string FileOf(const std::string& name, const Bytes& bytes) {
        const std::string path = dir / name;
        WriteFileBytes(path, bytes);
        return path;
    }

    // The stored bytes of the file named name.
    static Bytes Stored(TKtQvArchive& archive, const std::string& name) {
        // The ASSERT macros return without a value and cannot stand in a function that returns
        // Bytes. The check is therefore an EXPECT, and an index still negative gives empty bytes
        // instead of a read at no entry.
        int32_t index = -1;
        EXPECT_TRUE(archive.Files().FindByName(name, index)) << name;
        if (index < 0) return {};
        TKtStoredData data = archive.Files().OpenStoredData(index);
        TMemoryStream bytes;
        // The count is the stored size, not the unpacked one: an entry packed by the table comes
        // back still compressed, and tests compare it with Compress of the input.
        ReadIntoMemory(TKtVariant::Adder, data.Stream(), bytes, archive.Files().StoredSize(index));
        return Bytes(bytes.Bytes().begin(), bytes.Bytes().end());
    }

    // Eight pixels of one byte each. A row of 4 bytes already meets the BMP row alignment, so no
    // padding enters the sizes that the tests work out.
    Bytes SmallBmp() const {
        return BmpBuilder(4, 2, 8).Palette(RampPalette()).Pixels({0, 1, 2, 3, 4, 5, 6, 7}).Build();
    }

    TempDir dir;
};

TEST_F(AddByKindTest, BitmapsAreNamedByTheArchiveStyle) {
    auto old = EmptyLod(0);
    old->AddFromFile(FileOf("Wall.BMP", SmallBmp()), 0);
    EXPECT_EQ(old->GetName(0), "Wall.pcx");

    auto bitmaps = EmptyLod(1);
    bitmaps->AddFromFile(FileOf("Wall.BMP", SmallBmp()), 0);
    EXPECT_EQ(bitmaps->GetName(0), "Wall");
    const Bytes record = Stored(*bitmaps, "Wall");
    // The explicit length 5 keeps the closing zero in the expected text; without it the comparison
    // would not show that the name is terminated.
    EXPECT_EQ(Slice(record, 0, 5), TextBytes(std::string("Wall\0", 5)));
    EXPECT_EQ(I32At(record, 16), 8);      // width x height
    EXPECT_EQ(I32At(record, 16 + 4), 8);  // stored unpacked
    // A 16-byte name field, a 32-byte header, 8 pixels and a palette of 256 x 3 bytes: 824 bytes.
    EXPECT_EQ(record.size(), 16u + 32 + 8 + 768);
}

TEST_F(AddByKindTest, RawDataLosesItsExtensionAndIsStoredAsItIs) {
    const Bytes data = PatternBytes(1000, 3);
    // The old style, bitmaps, sprites and maps. Sprites take raw data although they refuse other
    // files that are not bitmaps, and the palette index of -5 leaves no trace in the stored bytes.
    for (int row : {0, 1, 3, 5}) {
        auto lod = EmptyLod(row);
        lod->AddFromFile(FileOf("table.qvrawdata", data), -5);
        EXPECT_EQ(lod->GetName(0), "table") << row;
        EXPECT_EQ(Stored(*lod, "table"), data) << row;
        EXPECT_FALSE(lod->Files().IsPacked(0)) << row;
    }
}

TEST_F(AddByKindTest, OtherFilesBecomeDataRecordsPackedAboveTheThreshold) {
    struct Case {
        size_t size;
        bool packed;
    };
    // The two sizes lie on either side of the packing threshold. The language archive is opened
    // afresh for each, so the record looked at is its only entry.
    for (const Case c : {Case{300, true}, Case{200, false}}) {
        auto language = EmptyLod(9);
        const Bytes text = PatternBytes(c.size, 4);
        language->AddFromFile(FileOf("notes.txt", text), 0);
        EXPECT_EQ(language->GetName(0), "notes.txt");
        const Bytes record = Stored(*language, "notes.txt");
        EXPECT_EQ(Slice(record, 0, 10), TextBytes(std::string("notes.txt\0", 10)));  // a 64-byte name field
        const Bytes body = c.packed ? Compress(text) : text;
        // Behind the name field comes a 32-byte header: the body's stored length at 4 and its
        // unpacked length at 24, where 0 means not packed. The 200-byte file thus gives 200 and 0,
        // its body starts at 96 and the record is 296 bytes long.
        EXPECT_EQ(I32At(record, 64 + 4), static_cast<int32_t>(body.size()));
        EXPECT_EQ(I32At(record, 64 + 24), c.packed ? static_cast<int32_t>(c.size) : 0);
        EXPECT_EQ(Slice(record, 64 + 32, body.size()), body);
        EXPECT_EQ(record.size(), 64 + 32 + body.size());
    }
}

TEST_F(AddByKindTest, ActPalettesBecomePaletteRecords) {
    auto bitmaps = EmptyLod(1);
    const Bytes palette = PatternBytes(768, 5);
    bitmaps->AddFromFile(FileOf("pal001.act", palette), 0);
    EXPECT_EQ(bitmaps->GetName(0), "pal001.act");
    const Bytes record = Stored(*bitmaps, "pal001.act");
    // The record's name field drops the extension while the name in the table keeps it. The
    // palette starts at 48, after 16 bytes of name and 32 of zeros.
    EXPECT_EQ(Slice(record, 0, 16), ByteBuilder().Name("pal001", 16).Build());
    EXPECT_EQ(Slice(record, 16, 32), Bytes(32, 0));
    EXPECT_EQ(Slice(record, 48, 768), palette);

    // Taken after the first add has succeeded, so the comparison at the end shows that the refused
    // one wrote nothing, neither data nor a table entry.
    const Bytes before = ReadFileBytes(bitmaps->Files().WritePath());
    try {
        bitmaps->AddFromFile(FileOf("pal002.act", PatternBytes(772, 5)), 0);
        FAIL();
    } catch (const EKtLodException& e) {
        EXPECT_EQ(e.Message(), "ACT palette size must be 768 bytes");
    }
    EXPECT_EQ(ReadFileBytes(bitmaps->Files().WritePath()), before);
}

TEST_F(AddByKindTest, MapFilesArePackedBehindTheHeaderOfTheirArchive) {
    const Bytes map = PatternBytes(5000, 6);
    const Bytes packed = Compress(map);
    const auto zlib = static_cast<int32_t>(packed.size());
    struct Case {
        int row;
        Bytes header;
    };
    // Rows 5 and 6 store the length of the packed data alone. Rows 7 and 8 count the header in as
    // well, so their length is 8 or 16 more. The unpacked length, 5000, comes last in all four.
    const Case cases[] = {
        {5, ByteBuilder().I32(zlib).I32(5000).Build()},
        {6, ByteBuilder().I32(91969).Text("wyrt").I32(zlib).I32(5000).Build()},
        {7, ByteBuilder().I32(8 + zlib).I32(5000).Build()},
        {8, ByteBuilder().I32(91969).Text("wyrt").I32(16 + zlib).I32(5000).Build()},
    };
    for (const Case& c : cases) {
        auto maps = EmptyLod(c.row);
        maps->AddFromFile(FileOf("out01.BLV", map), 0);
        const Bytes record = Stored(*maps, "out01.BLV");
        EXPECT_EQ(Slice(record, 0, c.header.size()), c.header) << c.row;
        EXPECT_EQ(Slice(record, c.header.size(), packed.size()), packed) << c.row;
        EXPECT_EQ(record.size(), c.header.size() + packed.size()) << c.row;

        // At 700 bytes this file would be packed as a data record in a language archive; in a map
        // archive its extension keeps it out of any header or packing.
        maps->AddFromFile(FileOf("readme.txt", PatternBytes(700, 7)), 0);  // stored as it is
        EXPECT_EQ(Stored(*maps, "readme.txt"), PatternBytes(700, 7)) << c.row;
    }
}

TEST_F(AddByKindTest, MapFilesTakeTheTagTheArchivesMapRecordsCarry) {
    const Bytes map = PatternBytes(2000, 8);
    const Bytes longMap = MapRecordBytes(true, false, PatternBytes(50, 1), "abcd");
    struct Case {
        std::string label;
        Bytes archive;
        std::string header;  // the new record's first bytes: 91969 and the tag, or none
    };
    const auto foreign = [](std::string_view dirName, MapRecords maps) {
        for (const ForeignHeader& header : ForeignHeaders())
            if (header.dirName == dirName && header.maps == maps) return ForeignLod(header);
        return Bytes{};
    };
    // A tag found in the archive's own map records wins. With no such record the result depends on
    // the header: a matched version falls back to "wyrt", while the foreign one gets the short
    // header without a tag.
    const Case cases[] = {
        {"maps/long", foreign("maps", MapRecords::Long), std::string(kForeignMapTag)},
        {"chapter/long", foreign("chapter", MapRecords::Long), std::string(kForeignMapTag)},
        {"maps/none: 8-byte headers", foreign("maps", MapRecords::None), ""},
        {"matched, a tag of its own", NewLod("GameQVVI", "maps", {{"a.txt", PatternBytes(3, 1)}, {"d.odm", longMap}}),
         "abcd"},
        {"matched, no map record", NewLod("GameQVVI", "maps", {{"a.txt", PatternBytes(3, 1)}}), "wyrt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileBytes(dir / "m.lod", c.archive);
        auto maps = OpenByExtension(dir / "m.lod", TKtVariant::Adder);
        // By the second add the archive also holds the record made by the first, so the tag must
        // come out the same with that record among those looked at.
        for (const char* name : {"new01.blv", "new02.ddm"}) {  // the second add takes the same tag
            maps->AddFromFile(FileOf(name, map), 0);
            const Bytes record = Stored(*maps, name);
            // Without a tag the header is the stored length and then the unpacked one, at 4. With
            // one, 91969 and the four tag characters come first, which moves the unpacked length
            // to 12.
            if (c.header.empty()) {
                EXPECT_EQ(I32At(record, 4), 2000);  // the unpacked length right after the stored one
            } else {
                EXPECT_EQ(Slice(record, 0, 8), ByteBuilder().I32(91969).Text(c.header).Build());
                EXPECT_EQ(I32At(record, 12), 2000);
            }
        }
    }
}

TEST_F(AddByKindTest, RefusalsLeaveTheArchiveUnchanged) {
    struct Case {
        int row;
        std::string file;
        Bytes bytes;
        std::string message;
        // With the default of 0 a sprite is refused for want of a palette. The two cases about
        // colour depth pass 1, so that this refusal does not hide the one they are after.
        int32_t palette = 0;
    };
    const Case cases[] = {
        {3, "readme.txt", PatternBytes(10, 1), "Cannot add files other than bitmap into sprites.lod"},
        {4, "pal.act", PatternBytes(768, 1), "Cannot add files other than bitmap into sprites.lod"},
        {5, "wall.bmp", SmallBmp(), "This LOD type doesn't support bitmaps"},
        {8, "wall.bmp", SmallBmp(), "This LOD type doesn't support bitmaps"},
        {3, "new.bmp", SmallBmp(), "Palette index for sprite must be specified"},
        {3, "deep.bmp", BmpBuilder(2, 1, 24).Pixels({0xFF0000, 0x00FF00}).Build(),
         "Sprite must be in 256 colors format", 1},
        {3, "four.bmp", BmpBuilder(2, 1, 4).Palette(RampPalette(16)).Pixels({1, 2}).Build(),
         "Sprite must be in 256 colors format", 1},
        {1, "a_name_far_too_long.bmp", SmallBmp(), "File name (a_name_far_too_long) length exceeds 16 symbols"},
    };
    for (const Case& c : cases) {
        auto lod = EmptyLod(c.row);
        const Bytes before = ReadFileBytes(lod->Files().WritePath());
        try {
            lod->AddFromFile(FileOf(c.file, c.bytes), c.palette);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the whole test at
            // the first wrong one.
            ADD_FAILURE() << c.file << " was added to row " << c.row;
        } catch (const EKtLodException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(ReadFileBytes(lod->Files().WritePath()), before) << c.file;
    }
}

TEST_F(AddByKindTest, AReplacedSpriteKeepsItsPaletteUnlessOneIsGiven) {
    auto sprites = EmptyLod(3);
    sprites->AddFromFile(FileOf("imp.bmp", SmallBmp()), 42);
    auto& lod = dynamic_cast<TKtLodBase&>(*sprites);
    EXPECT_EQ(lod.SpritePalette(0), 42);
    // Names compare without regard to case, so this replaces imp.bmp and the count stays 1. An
    // index of 0, refused for a new sprite, here means keeping the 42 already stored.
    sprites->AddFromFile(FileOf("IMP.bmp", SmallBmp()), 0);
    EXPECT_EQ(sprites->Count(), 1);
    EXPECT_EQ(lod.SpritePalette(0), 42);
    sprites->AddFromFile(FileOf("imp.bmp", SmallBmp()), -3);  // no index named: the old one stays
    EXPECT_EQ(lod.SpritePalette(0), 42);
    // The table is kept sorted by name: ghost.bmp goes before the imp entry, and index 0 below is
    // now the new sprite.
    sprites->AddFromFile(FileOf("ghost.bmp", SmallBmp()), -3);  // a new sprite stores a negative index as it is
    EXPECT_EQ(lod.SpritePalette(0), -3);
    EXPECT_EQ(dynamic_cast<TKtLodBase&>(*EmptyLod(1)).SpritePalette(0), 0);  // not a sprite archive: nothing read
}

// A bitmap the caller keeps is added through a copy of the image work's: the
// same record as from a bitmap handed over, as often as it is added.
TEST_F(AddByKindTest, BitmapsKeptOrHandedOverMakeTheSameRecord) {
    // The old style matters here: its bitmap records do not hold the entry's name, so records
    // stored under three names can be equal byte for byte. In a bitmaps archive each would begin
    // with its own name.
    auto archive = EmptyLod(0);
    auto& old = dynamic_cast<TKtLodBase&>(*archive);
    const Bytes file = BmpBuilder(3, 2, 32).Build();
    const auto kept = ImageWork().LoadBitmap(*MemoryStreamOf(file));
    old.AddBitmap("kept.pcx", *kept, 0);
    // The second add from the same object would give a different record if the first had altered
    // the caller's bitmap.
    old.AddBitmap("again.pcx", *kept, 0);
    old.AddBitmap("owned.pcx", ImageWork().LoadBitmap(*MemoryStreamOf(file)), 0);
    EXPECT_EQ(Stored(old, "again.pcx"), Stored(old, "kept.pcx"));
    EXPECT_EQ(Stored(old, "owned.pcx"), Stored(old, "kept.pcx"));
}

TEST_F(AddByKindTest, OldStyleFilesArePackedByTheContainerWhenThatHelps) {
    auto old = EmptyLod(0);
    const Bytes text(2000, 'a');
    old->AddFromFile(FileOf("big.txt", text), 0);
    EXPECT_TRUE(old->Files().IsPacked(0));
    EXPECT_EQ(old->Files().UnpackedSize(0), 2000);
    // The stored bytes are the bare compressed data with no record header in front; the unpacked
    // size is kept by the table instead.
    EXPECT_EQ(Stored(*old, "big.txt"), Compress(text));

    // A run of one letter would shrink well, so only its size keeps this file unpacked. It is
    // looked up by name because its place in the table depends on the sort order.
    old->AddFromFile(FileOf("small.txt", Bytes(256, 'a')), 0);  // 256 bytes is not enough to try
    int32_t index = -1;
    ASSERT_TRUE(old->Files().FindByName("small.txt", index));
    EXPECT_FALSE(old->Files().IsPacked(index));
}

TEST_F(AddByKindTest, SoundAndVideoNamesFollowTheirArchive) {
    WriteFileBytes(dir / "s.snd", Snd({}, true));
    auto snd = OpenByExtension(dir / "s.snd", TKtVariant::Adder);
    snd->AddFromFile(FileOf("intro.smk", SmackerVideo(1, 0, 10, 8)), 0);
    EXPECT_EQ(snd->GetName(0), "intro");

    struct Case {
        std::string first;
        std::string expected;
    };
    // A video archive follows the names it already has: beside "logo" the new entry loses its
    // extension, beside "logo.smk" it keeps it.
    for (const Case& c : {Case{"logo", "intro"}, Case{"logo.smk", "intro.smk"}}) {
        WriteFileBytes(dir / "v.vid", Vid({{c.first, BinkVideo(100)}}));
        auto vid = OpenByExtension(dir / "v.vid", TKtVariant::Adder);
        vid->AddFromFile(FileOf("intro.smk", SmackerVideo(1, 0, 10, 8)), 0);
        int32_t index = -1;
        EXPECT_TRUE(vid->Files().FindByName(c.expected, index)) << c.first;
    }
}

TEST_F(AddByKindTest, ATrueColourBitmapsAddMovesTheBarWhileItConverts) {
    struct Recorder : TSilentProgress {
        std::vector<std::pair<int32_t, int32_t>> steps;
        void FileStepDone(int32_t done, int32_t of) noexcept override { steps.emplace_back(done, of); }
    } recorder;
    std::vector<uint32_t> pixels;  // more than 256 colours: the palette is chosen
    // The product wraps at 32 bits, which is well defined for unsigned values. Since the factor is
    // odd, its low 24 bits differ for each of the 4096 pixels, so there are 4096 distinct colours.
    for (uint32_t i = 0; i < 64 * 64; ++i) pixels.push_back((i * 2654435761u) & 0xFFFFFF);
    auto bitmaps = EmptyLod(1);
    // The archive holds a plain pointer to the recorder, which is declared first and so outlives
    // it.
    bitmaps->AddProgress = &recorder;
    bitmaps->AddFromFile(FileOf("photo.bmp", BmpBuilder(64, 64, 24).Pixels(pixels).Build()), 0);
    ASSERT_GT(recorder.steps.size(), 10u);
    int32_t inside = 0;
    for (size_t i = 0; i < recorder.steps.size(); ++i) {
        const auto [done, of] = recorder.steps[i];
        EXPECT_TRUE(done > 0 && done < of) << done << " of " << of;
        if (i > 0) {
            EXPECT_GE(done, recorder.steps[i - 1].first);
        }
        // Leaves out the steps at either end: with a total of 100, only 2 to 98 count. A bar that
        // merely jumped from start to finish would not pass.
        inside += done > 1 && done < of - 1 ? 1 : 0;
    }
    EXPECT_GT(inside, 5) << "steps of the conversion itself";
}

TEST_F(AddByKindTest, ABitmapQtRefusesNamesTheFileAndQtsReason) {
    Bytes bmp = BmpBuilder(4, 4, 24).Build();
    // The file header takes 14 bytes and biPlanes lies 12 bytes into the info header, hence 26.
    // Clearing this low byte turns 1 plane into 0.
    bmp[26] = 0;  // biPlanes: Qt reads no image of 0 planes; the headers are sound otherwise
    const std::string path = FileOf("flat.bmp", bmp);
    auto bitmaps = EmptyLod(1);
    try {
        bitmaps->AddFromFile(path, 0);
        FAIL() << "added";
    } catch (const EInvalidGraphic& e) {
        // Finding the text at position 0 makes this a test of the beginning only; the reason that
        // follows is Qt's own wording and may vary.
        EXPECT_EQ(e.Message().rfind(path + ": Bitmap image is not valid (Qt's image reader: ", 0), 0) << e.Message();
    }
    EXPECT_EQ(bitmaps->Files().Count(), 0);
}

TEST_F(AddByKindTest, TheComparersLibraryAddsNoFilesThisWay) {
    WriteFileBytes(dir / "c.lod", OldLod({}));
    auto lod = OpenByExtension(dir / "c.lod", TKtVariant::Comparer);
    // The file is an ordinary one that the adder's library would store in this kind of archive, so
    // the refusal comes from the variant it was opened with.
    EXPECT_THROW(lod->AddFromFile(FileOf("x.txt", PatternBytes(3, 1)), 0), EAssertionFailed);
}

}  // namespace
}  // namespace vantelm::test
