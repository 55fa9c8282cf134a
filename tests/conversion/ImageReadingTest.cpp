// Images read a piece at a time, every step-th pixel of every step-th row:
// at those places the pixels the whole image has, for every image record,
// and the whole record still read, so damage past the kept rows fails.
#include <gtest/gtest.h>

#include "archive/common/LodExceptions.h"
#include "archive/records/ImageReading.h"
#include "archive/records/RecordKind.h"
#include "tests/kit/Archives.h"
#include "tests/kit/Bytes.h"

namespace vantelm::test {
namespace {

// Checks sampled image reading against full decoding. Cases builds one record per image layout,
// DetectRecord describes it, DecodeImage yields the whole picture, and Sampled picks from that the
// pixels that Read, a wrapper over ReadImage, must return for the same step. The damage test
// reuses a description taken from the intact record, so the failure has to come from the read. The
// last test covers the choice of step on its own.
TKtEntryContext Lod(uint8_t row) { return {TKtArchiveFamily::Lod, row, 16}; }

// What ReadImage must keep of the whole image at step.
Bytes Sampled(const TKtDecodedImage& whole, int32_t step) {
    Bytes kept;
    const auto bytes = static_cast<size_t>(whole.BytesPerPixel);
    for (int32_t y = 0; y < whole.Height; y += step)
        for (int32_t x = 0; x < whole.Width; x += step) {
            // Pixels lie row by row without padding: in a 24 pixel wide, one-byte image, x 5 of
            // row 10 is byte 245.
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(whole.Width) + static_cast<size_t>(x)) * bytes;
            kept.insert(kept.end(), whole.Pixels.begin() + static_cast<std::ptrdiff_t>(at),
                        whole.Pixels.begin() + static_cast<std::ptrdiff_t>(at + bytes));
        }
    return kept;
}

Bytes OldBitmap(int32_t width, int32_t height, int bytesPerPixel) {
    const auto length = static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
    ByteBuilder record;
    record.I32(static_cast<int32_t>(length)).I32(width).I32(height).Raw(NoiseBytes(length, 4));
    // Only the one-byte form carries a palette, 256 entries of three bytes, and it follows the
    // pixels.
    if (bytesPerPixel == 1) record.Raw(NoiseBytes(768, 5));
    return record.Build();
}

// 20 x 9: rows out of the order of their runs, sharing and overlapping
// runs, transparent rows, one-pixel rows at either edge.
Bytes Sprite() {
    // The last column is inclusive and the offset counts into the 60 unpacked bytes: columns 2 to
    // 10 at 30 take bytes 30 to 38. A row with -1 for both has no pixels. The row 0 to 19 at 40
    // ends exactly at byte 60, so larger offsets or wider rows need a longer run block.
    const struct {
        int16_t first, last;
        uint32_t offset;
    } rows[] = {{2, 10, 30}, {-1, -1, 0}, {0, 19, 0},   {5, 5, 59}, {3, 12, 0},
                {0, 19, 40}, {-1, -1, 0}, {19, 19, 10}, {1, 18, 20}};
    ByteBuilder sprite;
    sprite.Name("s", 16).U16(20).U16(9).I32(3).U16(0).U16(1).U32(60);
    for (const auto& row : rows)
        sprite.U16(static_cast<uint16_t>(row.first)).U16(static_cast<uint16_t>(row.last)).U32(row.offset);
    return sprite.Raw(Compress(NoiseBytes(60, 6))).Build();
}

struct Case {
    std::string label;
    TKtEntryContext context;
    std::string name;
    Bytes bytes;
};

std::vector<Case> Cases() {
    const Bytes pixels = NoiseBytes(24 * 17, 1);
    return {
        {"bitmap, packed", Lod(1), "b", BitmapRecordOfPixels("b", 24, 17, Compress(pixels), 1, 24 * 17)},
        {"bitmap, stored", Lod(2), "b", BitmapRecordOfPixels("b", 24, 17, pixels, 1)},
        {"bitmap with levels", Lod(1), "b",
         BitmapRecord("b", 16, NoiseBytes(256, 2), NoiseBytes(64 + 16 + 4, 3), NoiseBytes(768, 4), 6)},
        {"old-style, 8-bit", Lod(0), "o.pcx", OldBitmap(13, 7, 1)},
        {"old-style, 24-bit", Lod(0), "o.pcx", OldBitmap(9, 5, 3)},
        {"sprite", Lod(3), "s", Sprite()},
    };
}

TKtDecodedImage Read(const TKtRecordInfo& info, const Bytes& bytes, int32_t step) {
    TKtSpanSource record(bytes);
    return ReadImage(info, record, static_cast<int64_t>(bytes.size()), step);
}

TEST(ImageReading, EveryStepthPixelOfEveryStepthRowIsTheWholeImagesPixelThere) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        const TKtRecordInfo info = DetectRecord(c.context, c.name, c.bytes);
        ASSERT_TRUE(IsImageRecord(info.Kind));
        const TKtDecodedImage whole = DecodeImage(info, c.bytes);
        // Only level 0 counts as the image: 256 bytes for the bitmap with levels, not 340.
        ASSERT_EQ(whole.Pixels.size(), static_cast<size_t>(info.Width * info.Height * whole.BytesPerPixel));
        // Step 40 exceeds every width and height here, so just the pixel at (0, 0) remains.
        for (const int32_t step : {1, 2, 3, 5, 40}) {
            SCOPED_TRACE(step);
            const TKtDecodedImage kept = Read(info, c.bytes, step);
            EXPECT_EQ(kept.Step, step);
            // Rounded up, since column 0 is always kept: 24 columns at step 5 keep 0, 5, 10, 15
            // and 20, which is (24 + 4) / 5 = 5.
            EXPECT_EQ(kept.Width, (info.Width + step - 1) / step);
            EXPECT_EQ(kept.Height, (info.Height + step - 1) / step);
            EXPECT_EQ(kept.BytesPerPixel, whole.BytesPerPixel);
            EXPECT_EQ(kept.Pixels, Sampled(whole, step));
            EXPECT_EQ(kept.Palette, whole.Palette);
        }
    }
}

TEST(ImageReading, DamagePastTheKeptRowsFailsAsTheWholeImageDoes) {
    // Level 0 whole, the packed smaller levels cut short.
    Bytes record = BitmapRecord("b", 16, NoiseBytes(256, 2), NoiseBytes(84, 3), NoiseBytes(768, 4), 6);
    const TKtRecordInfo info = DetectRecord(Lod(1), "b", record);
    ASSERT_EQ(info.Kind, TKtRecordKind::Bitmap);
    const size_t packedEnd = info.PayloadAt + info.PayloadLength;
    // Overwriting keeps the record's length, so the offsets in info still hold.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(packedEnd) - 12,
              record.begin() + static_cast<std::ptrdiff_t>(packedEnd), uint8_t{0xFF});
    for (const int32_t step : {1, 7}) {
        SCOPED_TRACE(step);
        EXPECT_THROW(Read(info, record, step), EKtLodException);
    }
}

TEST(ImageReading, SampleStepIsTheLeastAtWhichTheImageFits) {
    const struct {
        int64_t width, height, most;
        int32_t step;
    } cases[] = {
        {100, 100, 10'000, 1},        {101, 100, 10'000, 2},     {32767, 32767, 8 << 20, 12},
        {1, INT32_MAX, 8 << 20, 256}, {8192, 32767, 8 << 20, 6}, {5, 5, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleStep(c.width, c.height, c.most), c.step) << c.width << " x " << c.height << " in " << c.most;
}

}  // namespace
}  // namespace vantelm::test
