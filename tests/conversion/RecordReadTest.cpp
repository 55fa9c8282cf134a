// Reading records back: which record an entry holds, bounded unpacking and
// decoding, and the BMP files images are written as.
#include <gtest/gtest.h>

#include <chrono>

#include "archive/common/LodExceptions.h"
#include "archive/common/ZlibUnpack.h"
#include "archive/imaging/BitmapLoad.h"
#include "archive/records/BmpWrite.h"
#include "archive/records/RecordDecode.h"
#include "archive/records/RecordKind.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Builds records byte by byte, good ones and ones with a single wrong field, and sends them
// through the steps of reading: DetectRecord names the kind and finds the payload, and
// DecodeContent or DecodeImage then works from that result and the same bytes. Unpacking is also
// tested alone, with claims that do not match the stream. Sizes that cannot be true have to end in
// an exception quickly. The last test carries a sprite on through EncodeBmp and LoadBitmap to
// compare pixels and palette.
TKtEntryContext Lod(uint8_t row) { return {TKtArchiveFamily::Lod, row, row == 9 ? 64 : 16}; }

// Name field, then the 32-byte header of bitmap, palette and data records.
ByteBuilder RecordHeader(int32_t pixels, int32_t stored, uint16_t width, uint16_t height, int32_t unpacked) {
    ByteBuilder record;
    // The fields after the name add up to 4 + 4 + 2 + 2 + 12 + 4 + 4 = 32 bytes, so the payload
    // starts at 48. The builder is returned unfinished so that each case can append its own
    // payload.
    record.Name("r", 16).I32(pixels).I32(stored).U16(width).U16(height).Zeros(12).I32(unpacked).I32(0);
    return record;
}

// A sprite of width x 2 rows: row 0 holds columns 2 to 4 (5 0 7), row 1 is empty.
ByteBuilder Sprite(uint16_t width, int16_t last = 4, uint32_t runsLength = 3) {
    ByteBuilder sprite;
    // After the name come 16 bytes of header: two sides, the palette number -5, two 16-bit fields
    // and the unpacked length of the runs.
    sprite.Name("s", 16).U16(width).U16(2).I32(-5).U16(0).U16(1).U32(runsLength);
    // Each row has an 8-byte entry: first column, last column (inclusive) and offset into the
    // runs. 0xFFFF in both columns marks an empty row. Raising last to 5 asks for four bytes where
    // the runs hold three.
    sprite.U16(2).U16(static_cast<uint16_t>(last)).U32(0).U16(0xFFFF).U16(0xFFFF).U32(0);
    return sprite.Raw(Compress({5, 0, 7}));
}

// The stored length is written as given and not worked out from packed, so that callers can pass
// one that counts the header or is wrong. The unpacked size is fixed at 1000, matching the pattern
// used by the test.
Bytes Map(bool signature, int32_t stored, const Bytes& packed) {
    ByteBuilder map;
    if (signature) map.I32(91969).Text("wyrt");
    return map.I32(stored).I32(1000).Raw(packed).Build();
}

TEST(RecordDetect, TellsEachRecordFromItsHeaderAndLength) {
    const Bytes packed1000 = Compress(PatternBytes(1000, 1));
    const auto packedSize = static_cast<int32_t>(packed1000.size());
    // Both old bitmaps are 3 x 2. The first number tells the depth: 6 is one byte per pixel with a
    // 768-byte palette behind it, 18 is three bytes per pixel and no palette.
    const Bytes oldEight = ByteBuilder().I32(6).I32(3).I32(2).Zeros(6 + 768).Build();
    const Bytes oldTrue = ByteBuilder().I32(18).I32(3).I32(2).Zeros(18).Build();
    struct Case {
        std::string label;
        TKtEntryContext context;
        std::string name;
        Bytes bytes;
        TKtRecordKind kind;
    };
    // Most Raw cases differ from a valid one in a single point. Width 4 ends at column 3, so a row
    // reaching column 4 is refused; a palette one byte short, or a length that disagrees with the
    // bytes present, is refused too. Such records fall back to Raw and do not raise an error.
    const Case cases[] = {
        {"bitmap", Lod(1), "b", RecordHeader(6, 6, 3, 2, 0).Zeros(6 + 768).Build(), TKtRecordKind::Bitmap},
        {"bitmap one byte short", Lod(1), "b", RecordHeader(6, 6, 3, 2, 0).Zeros(6 + 767).Build(), TKtRecordKind::Raw},
        {"bitmap pixel count wrong", Lod(2), "b", RecordHeader(7, 6, 3, 2, 0).Zeros(6 + 768).Build(),
         TKtRecordKind::Raw},
        {"bitmap fewer pixels than its sides", Lod(9), "b", RecordHeader(6, 5, 3, 2, 0).Zeros(5 + 768).Build(),
         TKtRecordKind::Raw},
        {"palette without .act", Lod(1), "pal001", RecordHeader(0, 0, 0, 0, 0).Zeros(768).Build(),
         TKtRecordKind::Palette},
        {"data unpacked", Lod(2), "t.txt", RecordHeader(0, 3, 0, 0, 0).Text("abc").Build(), TKtRecordKind::Data},
        {"data packed", Lod(1), "t.txt", RecordHeader(0, packedSize, 0, 0, 1000).Raw(packed1000).Build(),
         TKtRecordKind::Data},
        {"data length wrong", Lod(1), "t.txt", RecordHeader(0, 4, 0, 0, 0).Text("abc").Build(), TKtRecordKind::Raw},
        {"record cut in its header", Lod(1), "t", Bytes(40, 0), TKtRecordKind::Raw},
        {"sprite", Lod(3), "s", Sprite(6).Build(), TKtRecordKind::Sprite},
        {"sprite row past its width", Lod(4), "s", Sprite(4).Build(), TKtRecordKind::Raw},
        {"sprite run past the runs", Lod(4), "s", Sprite(6, 5).Build(), TKtRecordKind::Raw},
        {"sprite line table cut", Lod(3), "s", Slice(Sprite(6).Build(), 0, 16 + 16 + 10), TKtRecordKind::Raw},
        {"old 8-bit bitmap", Lod(0), "a.PCX", oldEight, TKtRecordKind::OldBitmap},
        {"old 24-bit bitmap", Lod(0), "a.pcx", oldTrue, TKtRecordKind::OldBitmap},
        {"old bitmap bytes under another name", Lod(0), "a.bin", oldEight, TKtRecordKind::Raw},
        // sides whose product is near 2^62: three times it must not overflow
        {"old bitmap of huge sides", Lod(0), "a.pcx",
         ByteBuilder().I32(3).I32(INT32_MAX).I32(INT32_MAX).Zeros(3).Build(), TKtRecordKind::Raw},
        {"map", Lod(5), "d.blv", Map(false, packedSize, packed1000), TKtRecordKind::Map},
        {"game map", Lod(6), "d.ODM", Map(true, packedSize, packed1000), TKtRecordKind::Map},
        {"game map without signature", Lod(6), "d.odm", Map(false, packedSize, packed1000), TKtRecordKind::Raw},
        {"chapter counts its header", Lod(7), "d.dlv", Map(false, packedSize + 8, packed1000), TKtRecordKind::Map},
        {"chapter with the map's length", Lod(8), "d.ddm", Map(true, packedSize, packed1000), TKtRecordKind::Raw},
        {"map bytes under another name", Lod(5), "d.txt", Map(false, packedSize, packed1000), TKtRecordKind::Raw},
        {"sound", {TKtArchiveFamily::Snd, 0, 40}, "boom", oldEight, TKtRecordKind::Raw},
    };
    for (const Case& c : cases) {
        const TKtRecordInfo info = DetectRecord(c.context, c.name, c.bytes);
        // Comparing names and not enum values makes a failure readable, and the std::string on one
        // side makes it a comparison of text.
        EXPECT_EQ(RecordKindName(info.Kind), std::string(RecordKindName(c.kind))) << c.label;
        // The first bytes and the size tell the same, for records too large to hold.
        const size_t head = std::min(c.bytes.size(), RecordHeadSize(c.context));
        // The true size is passed apart from the shortened span, since length checks need it. For
        // records smaller than the head size, std::min makes the head the whole record.
        const TKtRecordInfo fromHead =
            DetectRecord(c.context, c.name, std::span(c.bytes).first(head), static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(fromHead.Kind, info.Kind) << c.label;
        EXPECT_EQ(fromHead.PayloadAt, info.PayloadAt) << c.label;
        EXPECT_EQ(fromHead.PayloadLength, info.PayloadLength) << c.label;
        EXPECT_EQ(fromHead.UnpackedSize, info.UnpackedSize) << c.label;
    }
}

TEST(RecordDetect, ReportsSidesLevelsPaletteAndSizes) {
    // 8 x 8 with three smaller levels: 64 + 16 + 4 + 1 bytes.
    TKtRecordInfo info = DetectRecord(Lod(1), "b", RecordHeader(64, 85, 8, 8, 0).Zeros(85 + 768).Build());
    // An assertion that stops the test, because Levels[3] is read next.
    ASSERT_EQ(info.Levels.size(), 4u);
    EXPECT_EQ(info.Levels[3].Width, 1);
    EXPECT_EQ(info.Levels[3].Size, 1);
    EXPECT_EQ(info.UnpackedSize, 85);
    // The unpacked field is 0, meaning the pixels are stored as they are, so there is no packed
    // size to report.
    EXPECT_FALSE(info.PackedSize);

    info = DetectRecord(Lod(3), "s", Sprite(6).Build());
    EXPECT_EQ(info.Palette, -5);
    // For a sprite the unpacked size is that of its runs, 3 bytes, not the 12 pixels of the 6 x 2
    // picture.
    EXPECT_EQ(info.UnpackedSize, 3);
    EXPECT_EQ(info.PackedSize, static_cast<int64_t>(Compress({5, 0, 7}).size()));

    const TKtEntryContext vid{TKtArchiveFamily::Vid, 0, 40};
    // The entry name "a" carries no extension, so the kind of video has to come from the first
    // bytes of the content.
    EXPECT_EQ(DetectRecord(vid, "a", TextBytes("SMK2....")).VideoExtension, ".smk");
    EXPECT_EQ(DetectRecord(vid, "a", TextBytes("BIKi....")).VideoExtension, ".bik");
    EXPECT_EQ(DetectRecord(vid, "a", TextBytes("RIFF....")).VideoExtension, "");
}

TEST(RecordUnpack, InflatesToExactlyTheClaimOrFailsWithoutAllocatingIt) {
    const Bytes plain = PatternBytes(1000, 3);
    const Bytes packed = Compress(plain);
    Bytes trailing = packed;
    // One byte after the end of the stream; unpacking must stop at the stream's own end and ignore
    // it.
    trailing.push_back(0xAB);
    struct Case {
        std::string label;
        Bytes packed;
        int64_t claim;
        std::string error;  // empty: unpacks to plain
    };
    // The claim has to match exactly: the 1000-byte stream fails at 999 and at 1001. Deflate can
    // expand by roughly 1000 to 1, so 1 KB can give about 1 MB and a claim of 1 GB can be refused
    // up front. An empty input fails even with a claim of 0, because a zlib stream has a header
    // and an end.
    const Case cases[] = {
        {"exact", packed, 1000, ""},
        {"bytes after the stream", trailing, 1000, ""},
        {"claims less", packed, 999, "more than the 999 bytes"},
        {"claims more", packed, 1001, "unpacks to 1000 bytes, not the 1001"},
        {"1 KB claiming 1 GB", NoiseBytes(1024, 4), int64_t{1} << 30, "cannot unpack"},
        {"negative claim", packed, -1, "cannot unpack"},
        {"cut short", Slice(packed, 0, packed.size() / 2), 1000, "ends early"},
        {"not zlib", NoiseBytes(64, 5), 10, "damaged"},
        {"nothing", {}, 0, "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.error.empty()) {
            EXPECT_EQ(ZlibUnpack(c.packed, c.claim), plain);
            continue;
        }
        try {
            ZlibUnpack(c.packed, c.claim);
            ADD_FAILURE() << "no failure";
        } catch (const EKtLodException& e) {
            // Looks for a part of the message, so the wording around it may change.
            EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
        }
    }
}

TEST(RecordDecode, HostileSizesFailWithClearErrors) {
    const Bytes small = Compress(PatternBytes(100, 6));
    const auto smallSize = static_cast<int32_t>(small.size());
    ByteBuilder tallSprite;
    tallSprite.Name("s", 16).U16(65535).U16(65535).I32(1).U16(0).U16(1).U32(3);
    // 65535 empty rows make a valid line table of 65535 x 8 = 524280 bytes. The record is
    // therefore accepted as a sprite, and the failure has to come from decoding its 4.29 thousand
    // million pixels.
    for (int y = 0; y < 65535; ++y) tallSprite.U16(0xFFFF).U16(0xFFFF).U32(0);
    tallSprite.Raw(Compress({1, 2, 3}));
    struct Case {
        std::string label;
        TKtEntryContext context;
        Bytes bytes;
        std::string error;
    };
    // The headers agree with the record lengths, so detection accepts them and the sizes are
    // caught later. 30000 x 30000 is 900 million, which still fits in 32 bits. In the second and
    // third cases the stream unpacks to 100 bytes, against claims of 101 and 99.
    const Case cases[] = {
        {"bitmap claiming 1 GB of pixels", Lod(1),
         RecordHeader(30000 * 30000, smallSize, 30000, 30000, 1 << 30).Raw(small).Zeros(768).Build(), "cannot unpack"},
        {"bitmap pixels short of the claim", Lod(1),
         RecordHeader(100, smallSize, 10, 10, 101).Raw(small).Zeros(768).Build(), "not the 101"},
        {"data longer than claimed", Lod(1), RecordHeader(0, smallSize, 0, 0, 99).Raw(small).Build(),
         "more than the 99"},
        {"sprite of 4 G pixels", Lod(3), tallSprite.Build(), "cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TKtRecordInfo info = DetectRecord(c.context, "r", c.bytes);
        // A record taken for Raw would never reach the check under test, so the test stops here if
        // detection changes.
        ASSERT_NE(info.Kind, TKtRecordKind::Raw);
        const auto start = std::chrono::steady_clock::now();
        try {
            if (info.Kind == TKtRecordKind::Data)
                DecodeContent(info, c.bytes);
            else
                DecodeImage(info, c.bytes);
            ADD_FAILURE() << "no failure";
        } catch (const EKtLodException& e) {
            EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
        }
        // A decoder that first allocated and filled the claimed size would be likely to run past
        // this second, even if it threw in the end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(RecordDecode, SpritesComeOutWithTransparentZerosAndBmpFilesLoadBack) {
    const Bytes sprite = Sprite(6).Build();
    TKtDecodedImage image = DecodeImage(DetectRecord(Lod(3), "s", sprite), sprite);
    // The run starts at column 2, so two zeros come before 5, 0, 7 and one after. Pixels outside
    // the run are index 0, the same as the zero stored within it.
    EXPECT_EQ(image.Pixels, (Bytes{0, 0, 5, 0, 7, 0, /* empty row */ 0, 0, 0, 0, 0, 0}));

    // Indices and all 256 palette entries, duplicates included, load back exactly.
    image.Palette = GreyRamp();
    // The palette is three bytes per entry, red first, so byte 21 is the red of entry 7 and turns
    // its grey into (0, 7, 7). That one uneven entry would show up swapped channels, which greys
    // cannot.
    image.Palette[3 * 7] = 0;
    const Bytes bmp = EncodeBmp(image);
    const auto stream = MemoryStreamOf(bmp);
    const std::unique_ptr<TKtBitmap> loaded = LoadBitmap(*stream);
    // Row and Palette are read below as indexed data, which makes sense only at 8 bits per pixel.
    ASSERT_TRUE(loaded->Has8BitsPerPixel());
    // Row 0 holds the run and row 1 is empty, so a file written upside down would give zeros here.
    EXPECT_EQ(Bytes(loaded->Row(0).begin(), loaded->Row(0).end()), (Bytes{0, 0, 5, 0, 7, 0}));
    ASSERT_EQ(loaded->Palette().size(), 256);
    EXPECT_EQ(loaded->Palette()[7], qRgb(0, 7, 7));
    EXPECT_EQ(loaded->Palette()[255], qRgb(255, 255, 255));
}

}  // namespace
}  // namespace vantelm::test
