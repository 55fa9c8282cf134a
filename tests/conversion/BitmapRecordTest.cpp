// The bitmap, old-style bitmap and sprite records.
#include <gtest/gtest.h>

#include "archive/common/LodExceptions.h"
#include "archive/imaging/BitmapRecords.h"
#include "archive/imaging/KtGraphics.h"
#include "archive/records/LodRecords.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

Bytes RecordBytes(const TMemoryStream& record) { return Bytes(record.Bytes().begin(), record.Bytes().end()); }

// Reads little-endian, so FF 7F gives 32767. The at() calls throw on a record that is too short
// instead of reading past its end.
int16_t I16At(const Bytes& bytes, size_t at) { return static_cast<int16_t>(bytes.at(at) | (bytes.at(at + 1) << 8)); }

// An 8-bit bitmap of varied indices over a full palette.
TKtBitmap Varied(int32_t width, int32_t height) {
    std::vector<uint8_t> indices;
    // At width 16, pixel 36 gives 36 * 7 + 36 / 16 = 254, which wraps to 3. The row term keeps the
    // pattern from depending on the position alone.
    for (int32_t i = 0; i < width * height; ++i) indices.push_back(static_cast<uint8_t>((i * 7 + i / width) % 251));
    return IndexedBitmap(width, height, RampPalette(), indices);
}

// Width of the name field that some tests write in front of the record; the record's own offsets
// then count from its end.
constexpr int32_t kNameWidth = 16;

struct LevelCase {
    int32_t width, height;
    // Among the cases below, 1 gives four levels when both sides are multiples of 8, and one level
    // otherwise.
    uint8_t typeIndex;
    int levels;     // 1 or 4
    int64_t total;  // unpacked pixel bytes
};
// GoogleTest calls this to show the parameter. The int() keeps the 8-bit index from being printed
// as a character.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " in row " << int(c.typeIndex);
}

class BitmapRecordTest : public ::testing::TestWithParam<LevelCase> {};

// Builds the expected pixels with the same drawing and packing helpers, then compares the record
// part by part: name, 32-byte header, pixels, palette. It therefore pins down the layout and the
// choice of levels and packing, not the helpers' own results.
TEST_P(BitmapRecordTest, HeaderLevelsPackingAndPalette) {
    const LevelCase c = GetParam();
    const TKtBitmap bitmap = Varied(c.width, c.height);
    TMemoryStream record;
    WriteNameField(record, "wall", kNameWidth);
    WriteBitmapRecord(bitmap, record, c.typeIndex);
    const Bytes bytes = RecordBytes(record);
    const size_t h = kNameWidth;
    EXPECT_EQ(Slice(bytes, 0, 5), TextBytes(std::string("wall") + '\0'));

    // Level 0 keeps the indices; the smaller ones are the levels drawn from the source.
    Bytes pixels(static_cast<size_t>(c.total));
    BitmapToBuffer(pixels, bitmap);
    if (c.levels == 4) {
        const QList<QRgb> palette = bitmap.Palette();
        // The smaller levels follow level 0 without a gap: for 8 x 8 they start at byte 64 and
        // take the remaining 16 + 4 + 1 = 21 bytes.
        DrawSmallerLevels(bitmap, EntriesOf(palette), 3,
                          std::span(pixels).subspan(static_cast<size_t>(c.width * c.height)));
    }
    // Exactly 256 bytes still stay raw, which the 16 x 16 cases with one level check.
    const bool packed = c.total > 256;
    const Bytes stored = packed ? Compress(pixels) : pixels;

    // The area of level 0 alone: 16 x 16 with four levels has 256 here, although 340 bytes were
    // packed.
    EXPECT_EQ(I32At(bytes, h + 0), c.width * c.height);
    EXPECT_EQ(I32At(bytes, h + 4), static_cast<int32_t>(stored.size()));
    EXPECT_EQ(I16At(bytes, h + 8), c.width);
    EXPECT_EQ(I16At(bytes, h + 10), c.height);
    EXPECT_EQ(Slice(bytes, h + 12, 12), Bytes(12, 0));
    // Zero marks raw pixels; otherwise this is the length before packing, such as 340.
    EXPECT_EQ(I32At(bytes, h + 24), packed ? c.total : 0);
    EXPECT_EQ(I32At(bytes, h + 28), 0);
    // An assertion that ends the test, since the slices below rely on this size. The palette takes
    // 256 * 3 = 768 bytes.
    ASSERT_EQ(bytes.size(), h + 32 + stored.size() + 768);
    EXPECT_EQ(Slice(bytes, h + 32, stored.size()), stored);
    Bytes palette(768);
    PaletteToRgb(palette, RampPalette());
    EXPECT_EQ(Slice(bytes, h + 32 + stored.size(), 768), palette);
    // The stream is left at the record's end, where a further write would append.
    EXPECT_EQ(record.Position(), record.Size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapRecordTest,
                         ::testing::Values(LevelCase{8, 8, 1, 4, 64 + 16 + 4 + 1},  // 85, unpacked
                                           LevelCase{16, 16, 2, 1, 256},            // unpacked
                                           LevelCase{16, 16, 9, 1, 256},
                                           LevelCase{16, 16, 1, 4, 256 + 64 + 16 + 4},  // 340, packed
                                           LevelCase{20, 16, 1, 1, 320},                // packed
                                           LevelCase{16, 12, 1, 1, 192},                // 12 is no multiple of 8
                                           LevelCase{8, 8, 9, 1, 64}));

TEST(BitmapRecordColourTest, TrueColourOfFewColoursIsStoredExactly) {
    std::vector<QRgb> pixels;
    // Five colours, from 0x00000F to 4 * 0x302010 + 0x0F = 0xC0804F. No channel overflows into the
    // next and the top byte stays zero.
    for (int i = 0; i < 16 * 8; ++i) pixels.push_back(static_cast<QRgb>((i % 5) * 0x302010 + 0x0F));
    TMemoryStream record;
    WriteBitmapRecord(TrueColourBitmap(16, 8, pixels), record, 2);
    const Bytes bytes = RecordBytes(record);
    ASSERT_EQ(I32At(bytes, 24), 0) << "128 bytes stay unpacked";
    const Bytes palette = Slice(bytes, 32 + 128, 768);
    // Follows each stored index through the stored palette, so the test does not depend on the
    // order in which the colours were given entries.
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t entry = 3 * bytes[32 + i];
        // qRgb sets the alpha byte to 0xFF, while the source pixels have zero there, so it is
        // masked off before comparing.
        const QRgb colour = qRgb(palette[entry], palette[entry + 1], palette[entry + 2]) & 0xFFFFFF;
        ASSERT_EQ(colour, pixels[i]) << i;
    }
}

TEST(OldBitmapRecordTest, EightBitStoresIndicesAndPaletteTrueColourStoresBlueGreenRed) {
    TKtBitmap indexed = IndexedBitmap(3, 2, {qRgb(1, 2, 3), qRgb(4, 5, 6)}, {0, 1, 1, 1, 0, 0});
    TMemoryStream record;
    WriteOldBitmapRecord(indexed, record, true);
    Bytes palette(768);
    PaletteToRgb(palette, indexed.Palette());
    // The three leading numbers are the pixel byte count, width and height. Rows of three bytes
    // follow each other unpadded, and the palette takes its full 768 bytes even for two colours.
    EXPECT_EQ(RecordBytes(record), ByteBuilder().I32(6).I32(3).I32(2).Raw({0, 1, 1, 1, 0, 0}).Raw(palette).Build());

    TKtBitmap trueColour = TrueColourBitmap(2, 1, {0x010203, 0x0A0B0C});
    record.Clear();
    WriteOldBitmapRecord(trueColour, record, false);
    // Here the count is 2 * 1 * 3 = 6 bytes, 0x010203 becomes 3, 2, 1, and no palette follows.
    EXPECT_EQ(RecordBytes(record), ByteBuilder().I32(6).I32(2).I32(1).Raw({3, 2, 1, 0x0C, 0x0B, 0x0A}).Build());
}

TEST(OldBitmapRecordTest, KeepBitmapDecidesWhetherTheBitmapItselfIsConverted) {
    const Bytes file = BmpBuilder(2, 1, 4).Palette({qRgb(1, 2, 3), qRgb(4, 5, 6)}).Pixels({1, 0}).Build();
    // Pixel 1 has colour (4, 5, 6) and comes first, reversed to 6, 5, 4. A 4-bit bitmap is thus
    // stored as true colour, not as indices.
    const Bytes expected = ByteBuilder().I32(6).I32(2).I32(1).Raw({6, 5, 4, 3, 2, 1}).Build();
    for (bool keep : {true, false}) {
        // Loaded anew for each pass, because writing with keep false converts the bitmap itself.
        auto bitmap = LoadBitmap(*MemoryStreamOf(file));
        TMemoryStream record;
        WriteOldBitmapRecord(*bitmap, record, keep);
        EXPECT_EQ(RecordBytes(record), expected);
        EXPECT_EQ(bitmap->PixelFormat(), keep ? TPixelFormat::pf4bit : TPixelFormat::pf24bit);
    }
}

TEST(SpriteRecordTest, LineTableGivesEachRowsSpanAndTheRunsArePacked) {
    const TKtBitmap sprite = IndexedBitmap(7, 3, RampPalette(), {0, 0, 5, 0, 7, 0, 0,  //
                                                                 0, 0, 0, 0, 0, 0, 0,  //
                                                                 1, 0, 0, 0, 0, 0, 9});
    TMemoryStream record;
    WriteNameField(record, "imp", kNameWidth);
    WriteSpriteRecord(sprite, record, -3);
    // Each row gives its pixels from the first nonzero one to the last, with the zeros between
    // them: columns 2 to 4 of row 0, nothing of row 1, all seven of row 2. These 3 + 7 = 10 bytes
    // are the length in the header, counted before packing.
    const Bytes runs = {5, 0, 7, 1, 0, 0, 0, 0, 0, 9};
    // A line table entry holds the first column, the last column and the offset into the unpacked
    // runs. Row 2 starts at 3, behind row 0's three bytes; the empty row has 0xFFFF for both
    // columns and adds nothing to the offset.
    const Bytes expected = ByteBuilder()
                               .Name("imp", kNameWidth)
                               .U16(7)
                               .U16(3)
                               .I32(-3)
                               .U16(0)
                               .U16(1)
                               .U32(10)  // header
                               .U16(2)
                               .U16(4)
                               .U32(0)  // 0 0 5 0 7 0 0
                               .U16(0xFFFF)
                               .U16(0xFFFF)
                               .U32(0)  // no pixels
                               .U16(0)
                               .U16(6)
                               .U32(3)  // 1 ... 9
                               .Raw(Compress(runs))
                               .Build();
    EXPECT_EQ(RecordBytes(record), expected);
}

TEST(SpriteRecordTest, RefusesBeforeWritingAnything) {
    const auto fourBit = LoadBitmap(*MemoryStreamOf(BmpBuilder(2, 2, 4).Palette(RampPalette(16)).Build()));
    // Palette index 0 counts as not specified. The other cases pass 5, so that their refusal must
    // come from the format or the size.
    const struct {
        TKtBitmap bitmap;
        int32_t palette;
        const char* message;
    } cases[] = {
        {Varied(4, 4), 0, "Palette index for sprite must be specified"},
        {TrueColourBitmap(2, 1, {1, 2}), 5, "Sprite must be in 256 colors format"},
        {*fourBit, 5, "Sprite must be in 256 colors format"},
        {TKtBitmap(65536, 1, TPixelFormat::pf8bit), 5, "65535"},
        {TKtBitmap(1, 65536, TPixelFormat::pf8bit), 5, "65535"},
    };
    for (const auto& c : cases) {
        TMemoryStream record;
        WriteNameField(record, "x", kNameWidth);
        try {
            WriteSpriteRecord(c.bitmap, record, c.palette);
            ADD_FAILURE() << "written for " << c.message;
        } catch (const EKtLodException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The name field written beforehand is all the stream holds, so the refusal came before
        // the first byte of the sprite.
        EXPECT_EQ(record.Size(), kNameWidth);
    }
}

TEST(OversizedTest, SidesBeyondTheSixteenBitFieldsAreRefusedNotCut) {
    // One more than a signed 16-bit field holds; cut to 16 bits, 32768 would read back as -32768.
    for (const auto& [width, height] : {std::pair{32768, 1}, std::pair{1, 32768}}) {
        TMemoryStream record;
        try {
            WriteBitmapRecord(TKtBitmap(width, height, TPixelFormat::pf8bit), record, 1);
            ADD_FAILURE() << width << "x" << height << " written";
        } catch (const EKtLodException& e) {
            EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
        }
        EXPECT_EQ(record.Size(), 0);
    }
    // The largest sides that fit are stored as they are.
    TMemoryStream record;
    WriteBitmapRecord(TKtBitmap(32767, 1, TPixelFormat::pf8bit), record, 1);
    EXPECT_EQ(I16At(RecordBytes(record), 8), 32767);
    record.Clear();
    WriteSpriteRecord(TKtBitmap(65535, 1, TPixelFormat::pf8bit), record, 1);
    // Sprite sides are unsigned, so they reach 65535. I16At returns that as -1, and the cast turns
    // it back.
    EXPECT_EQ(static_cast<uint16_t>(I16At(RecordBytes(record), 0)), 65535);
}

}  // namespace
}  // namespace vantelm::test
