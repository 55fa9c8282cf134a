// The old-style bitmap record and the bitmap record with its levels.
#include <limits>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/imaging/BitmapRecords.h"
#include "archive/imaging/ColourReduction.h"
#include "archive/imaging/Levels.h"
#include "archive/imaging/Palette.h"
#include "archive/imaging/PixelCopy.h"
#include "archive/records/LodRecords.h"
#include "archive/records/RecordBytes.h"

namespace vantelm {

namespace {

namespace old_record {
constexpr int64_t kDataLengthAt = 0, kWidthAt = 4, kHeightAt = 8, kPixelsAt = 12;
}

namespace bitmap_record {
constexpr int64_t kHeaderSize = 32;
// The header bytes that no offset here covers stay zero, as AppendZeros leaves them.
constexpr size_t kPixelCountAt = 0, kStoredLengthAt = 4, kWidthAt = 8, kHeightAt = 10, kUnpackedLengthAt = 24;
constexpr int32_t kMaxSide = std::numeric_limits<int16_t>::max();
constexpr int kSmallerLevels = 3;
constexpr int64_t kReductionShare = 800, kLevelsShare = 950;
}  // namespace bitmap_record

// bytesPerPixel must match the bitmap's rows: 1 for 8-bit, which also adds the palette, and 3 for
// 24-bit. A 100x50 bitmap takes 12 + 5000 + 768 = 5780 bytes as 8-bit and 12 + 15000 = 15012 as
// 24-bit.
void WriteOldPixels(const TKtBitmap& bitmap, TMemoryStream& record, int64_t bytesPerPixel) {
    const int64_t dataLength = bytesPerPixel * bitmap.Width() * bitmap.Height();
    const int64_t paletteLength = bytesPerPixel == 1 ? static_cast<int64_t>(kRgbPaletteSize) : 0;
    const int64_t length = old_record::kPixelsAt + dataLength + paletteLength;
    // Checked before the record grows, so a refused bitmap adds nothing to it.
    if (length > std::numeric_limits<int32_t>::max())
        throw EKtLodException("Bitmap is too large to be stored in an archive");
    const int64_t start = AppendZeros(record, length);
    const std::span<uint8_t> bytes = BytesFrom(record, start);
    PutI32LE(bytes, old_record::kDataLengthAt, Wrap32(dataLength));
    PutI32LE(bytes, old_record::kWidthAt, bitmap.Width());
    PutI32LE(bytes, old_record::kHeightAt, bitmap.Height());
    BitmapToBuffer(bytes.subspan(old_record::kPixelsAt, static_cast<size_t>(dataLength)), bitmap);
    if (paletteLength > 0) {
        const QList<QRgb> palette = bitmap.Palette();
        PaletteToRgb(bytes.subspan(static_cast<size_t>(old_record::kPixelsAt + dataLength)), EntriesOf(palette));
    }
}

// Level 0 goes from the 8-bit rows themselves, not from a copy of them: the
// record then costs the image's memory once, not twice.
void WriteLevels(TStream& out, const TKtBitmap& indexed, std::span<const uint8_t> smaller) {
    // Rows are written one by one because Row leaves out the padding between them; the levels then
    // join without a gap.
    for (int32_t y = 0; y < indexed.Height(); ++y) {
        const std::span<const uint8_t> row = indexed.Row(y);
        out.WriteBuffer(row.data(), static_cast<int64_t>(row.size()));
    }
    out.WriteBuffer(smaller.data(), static_cast<int64_t>(smaller.size()));
}

// Multiples of 8 allow three exact halvings, matching kSmallerLevels. Other bitmaps of type 1 are
// still stored, with level 0 alone.
bool HasSmallerLevels(const TKtBitmap& bitmap, uint8_t typeIndex) {
    return typeIndex == 1 && (bitmap.Width() & 7) == 0 && (bitmap.Height() & 7) == 0;
}

}  // namespace

void WriteOldBitmapRecord(TKtBitmap& bitmap, TMemoryStream& record, bool keepBitmap) {
    if (bitmap.Has8BitsPerPixel()) return WriteOldPixels(bitmap, record, 1);
    // A 24-bit bitmap needs no copy even when it must be kept, as ConvertTo24Bit returns at once
    // for it.
    if (keepBitmap && bitmap.PixelFormat() != TPixelFormat::pf24bit) {
        TKtBitmap converted = bitmap;
        converted.ConvertTo24Bit();
        return WriteOldPixels(converted, record, 3);
    }
    bitmap.ConvertTo24Bit();
    WriteOldPixels(bitmap, record, 3);
}

void WriteBitmapRecord(const TKtBitmap& bitmap, TMemoryStream& record, uint8_t typeIndex,
                       const std::function<void(int32_t done, int32_t steps)>& progress) {
    using namespace bitmap_record;
    const int32_t width = bitmap.Width(), height = bitmap.Height();
    if (width > kMaxSide || height > kMaxSide)
        throw EKtLodException(FormatText("Bitmap is too large: width and height must not exceed %d pixels", kMaxSide));

    const bool levels = HasSmallerLevels(bitmap, typeIndex);
    const int32_t pixels = WrapMul(width, height);
    const int64_t levelZero = static_cast<int64_t>(width) * height;
    // The divisions are exact, since both sides are multiples of 8 when levels is true. A 16x8
    // bitmap gives 128 + 32 + 8 + 2 = 170 bytes, of which 42 belong to the smaller levels.
    const int64_t total = levels ? levelZero + levelZero / 4 + levelZero / 16 + levelZero / 64 : levelZero;

    // Thousandths: the colour reduction up to 800, the levels up to 950.
    const auto report = [&progress](int64_t from, int64_t to, int32_t done, int32_t steps) {
        // Maps a step count onto its share of the scale: step 1 of 3 in the range 800 to 950
        // reports 800 + 150 * 1 / 3 = 850. A stage with no steps reports nothing, which also
        // avoids dividing by zero.
        if (progress && steps > 0) progress(static_cast<int32_t>(from + (to - from) * done / steps), 1000);
    };
    const TKtBitmap work =
        ReduceTo8Bit(bitmap, [&](int32_t done, int32_t steps) { report(0, kReductionShare, done, steps); });
    const QList<QRgb> palette = work.Palette();
    const std::span<const QRgb> paletteEntries = EntriesOf(palette);
    std::vector<uint8_t> smaller(static_cast<size_t>(total - levelZero));
    // The levels are drawn from the bitmap passed in, not from the reduced copy, but with the
    // copy's palette, so the one palette stored serves every level.
    if (levels)
        DrawSmallerLevels(bitmap, paletteEntries, kSmallerLevels, smaller,
                          [&](int32_t done, int32_t steps) { report(kReductionShare, kLevelsShare, done, steps); });

    // The header is appended only now, after the reduction and the levels, so an exception from
    // either leaves the record unchanged. Its fields are filled in as they become known.
    const int64_t header = AppendZeros(record, kHeaderSize);
    PutI32LE(BytesFrom(record, header), kPixelCountAt, pixels);
    PutI16LE(BytesFrom(record, header), kWidthAt, static_cast<int16_t>(width));
    PutI16LE(BytesFrom(record, header), kHeightAt, static_cast<int16_t>(height));
    int64_t stored = total;
    // Small data is stored as it is and the unpacked length stays 0. Larger data is packed, and
    // that field then holds the full size.
    if (total <= kMaxUnpackedRecordData) {
        WriteLevels(record, work, smaller);
    } else {
        PutI32LE(BytesFrom(record, header), kUnpackedLengthAt, Wrap32(total));
        TKtZlibPackStream packer(record, kZlibDefaultLevel);
        WriteLevels(packer, work, smaller);
        // Finish comes before the palette is appended, because the palette follows the packed data
        // and is not packed itself.
        stored = packer.Finish();
    }
    // Written last among the header fields, as the packed length is known only after Finish.
    PutI32LE(BytesFrom(record, header), kStoredLengthAt, Wrap32(stored));
    PaletteToRgb(BytesFrom(record, AppendZeros(record, kRgbPaletteSize)), paletteEntries);
}

}  // namespace vantelm
