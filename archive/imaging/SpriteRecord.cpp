// The sprite record: each row's span of non-transparent pixels, packed.
#include <algorithm>
#include <limits>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/imaging/BitmapRecords.h"
#include "archive/records/LodRecords.h"
#include "archive/records/RecordBytes.h"

namespace vantelm {

namespace {

// The record is this header, one 8-byte entry a row, then the packed runs.
constexpr int64_t kHeaderSize = 16;
constexpr size_t kWidthAt = 0, kHeightAt = 2, kPaletteAt = 4, kZeroWordAt = 8, kOneWordAt = 10, kRunsLengthAt = 12;
constexpr int64_t kLineEntrySize = 8;
constexpr size_t kFirstAt = 0, kLastAt = 2, kOffsetAt = 4;
constexpr int32_t kMaxSide = std::numeric_limits<uint16_t>::max();
constexpr uint8_t kTransparent = 0;

}  // namespace

void WriteSpriteRecord(const TKtBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex) {
    // The checks come before the first append, so a refused bitmap leaves the record as it was.
    if (paletteIndex == 0) throw EKtLodException("Palette index for sprite must be specified");
    if (!bitmap.Has8BitsPerPixel()) throw EKtLodException("Sprite must be in 256 colors format");
    const int32_t width = bitmap.Width(), height = bitmap.Height();
    // Width and height are stored in 16 bits, hence 65535 as the limit.
    if (width > kMaxSide || height > kMaxSide)
        throw EKtLodException(FormatText("Sprite is too large: width and height must not exceed %d pixels", kMaxSide));

    // The header and line table are reserved first, because the packed runs follow them and the
    // entries are filled in as rows are met.
    const int64_t header = AppendZeros(record, kHeaderSize + kLineEntrySize * height);
    std::span<uint8_t> bytes = BytesFrom(record, header);
    PutU16LE(bytes, kWidthAt, static_cast<uint16_t>(width));
    PutU16LE(bytes, kHeightAt, static_cast<uint16_t>(height));
    PutI32LE(bytes, kPaletteAt, paletteIndex);
    PutU16LE(bytes, kZeroWordAt, 0);
    PutU16LE(bytes, kOneWordAt, 1);

    // The runs go to the packer row by row, never gathered: the record grows
    // behind the line table meanwhile, so the table is reached afresh each row.
    TKtZlibPackStream packer(record, kZlibDefaultLevel);
    // Counts unpacked bytes. The side limit keeps it in 32 bits: 65535 * 65535 is 4294836225, just
    // below 2^32.
    uint32_t runsLength = 0;
    for (int32_t y = 0; y < height; ++y) {
        const std::span<const uint8_t> row = bitmap.Row(y);
        const std::span<uint8_t> entry = BytesFrom(record, header + kHeaderSize + kLineEntrySize * y);
        // Searching from the right also tells whether the row is empty, so the forward search
        // below is sure to find a pixel.
        const auto last = std::find_if(row.rbegin(), row.rend(), [](uint8_t p) { return p != kTransparent; });
        if (last == row.rend()) {
            // A wholly transparent row is marked by -1 in both columns and adds nothing to the
            // runs.
            PutI16LE(entry, kFirstAt, -1);
            PutI16LE(entry, kLastAt, -1);
            PutU32LE(entry, kOffsetAt, 0);
            continue;
        }
        const auto first = std::find_if(row.begin(), row.end(), [](uint8_t p) { return p != kTransparent; });
        // The base of a reverse iterator is one past the pixel it names. The row 0 0 5 0 7 0 gives
        // first 2, end 5 and last 4; the three bytes 5 0 7 are packed, inner zero included.
        const auto end = last.base();
        // Columns beyond 32767 keep their 16 bits; only the line table reads them.
        PutU16LE(entry, kFirstAt, static_cast<uint16_t>(first - row.begin()));
        PutU16LE(entry, kLastAt, static_cast<uint16_t>(end - row.begin() - 1));
        // The offset is into the unpacked runs, taken before this row is added: after rows of 3
        // and 5 bytes the next one starts at 8.
        PutU32LE(entry, kOffsetAt, runsLength);
        packer.WriteBuffer(&*first, end - first);
        runsLength += static_cast<uint32_t>(end - first);
    }
    packer.Finish();
    // The total is known only now. The header is looked up again because packing has grown the
    // record since bytes was taken.
    PutU32LE(BytesFrom(record, header), kRunsLengthAt, runsLength);
}

}  // namespace vantelm
