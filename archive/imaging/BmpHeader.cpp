/*
 * Reads the fields of a BMP file's headers and rejects the file unless they agree with each other
 * and with its size. ReadBmpHeader checks in stages: enough bytes, a known header size, plausible
 * fields, then through PixelsFit whether the claimed pixels could be there at all. Each rejection
 * goes through RaiseInvalidBitmap, so callers see a single error.
 */
#include "archive/imaging/BmpHeader.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int64_t kMaxPixelsPerRleRun = 255;
constexpr int64_t kRleRunBytes = 2;

bool KnownInfoSize(uint32_t size) {
    constexpr uint32_t kSizes[] = {12, 40, 52, 56, 64, 108, 124};
    return std::find(std::begin(kSizes), std::end(kSizes), size) != std::end(kSizes);
}

bool CompressionFitsBitCount(uint32_t compression, uint16_t bitCount) {
    switch (compression) {
        case kBiRgb: return true;
        case kBiRle8: return bitCount == 8;
        case kBiRle4: return bitCount == 4;
        case kBiBitFields: return bitCount == 16 || bitCount == 32;
        default: return false;
    }
}

bool PixelsFit(const TKtBmpHeader& header, int64_t pixelBytes) {
    // Widened before negating, since the lowest 32-bit height has no positive counterpart in 32
    // bits.
    const int64_t rows = header.Height < 0 ? -static_cast<int64_t>(header.Height) : header.Height;
    if (header.Compression == kBiRle8 || header.Compression == kBiRle4) {
        const int64_t pixels = static_cast<int64_t>(header.Width) * rows;
        // An upper bound, not an exact size: 1000 bytes make 500 runs of at most 255 pixels, so
        // 400x300 passes and 400x400 does not.
        return pixels <= kMaxPixelsPerRleRun * (pixelBytes / kRleRunBytes);
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take (120 + 31) / 32 * 4 = 16.
    const int64_t stride = (static_cast<int64_t>(header.Width) * header.BitCount + 31) / 32 * 4;
    // Dividing avoids rows * stride, which could overflow 64 bits. The stride is never 0, as width
    // and bit count were checked before.
    return rows <= pixelBytes / stride;
}

}  // namespace

void RaiseInvalidBitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

TKtBmpHeader ReadBmpHeader(std::span<const uint8_t> start, int64_t fileSize) {
    if (start.size() < kFileHeaderSize + 4 || start[0] != 'B' || start[1] != 'M') RaiseInvalidBitmap();
    TKtBmpHeader header;
    header.PixelOffset = GetU32LE(start, 10);
    header.InfoSize = GetU32LE(start, 14);
    // At most 40 bytes of the info header are required, because no field read below lies beyond
    // them.
    if (!KnownInfoSize(header.InfoSize) || start.size() < kFileHeaderSize + std::min<size_t>(header.InfoSize, 40))
        RaiseInvalidBitmap();
    if (header.InfoSize == kCoreHeaderSize) {
        // The short header holds unsigned 16-bit sides and no compression field, so Compression
        // keeps its default.
        header.Width = GetU16LE(start, 18);
        header.Height = GetU16LE(start, 20);
        header.BitCount = GetU16LE(start, 24);
    } else {
        header.Width = GetI32LE(start, 18);
        header.Height = GetI32LE(start, 22);
        header.BitCount = GetU16LE(start, 28);
        header.Compression = GetU32LE(start, 30);
    }
    constexpr uint16_t kBitCounts[] = {1, 4, 8, 16, 24, 32};
    if (header.Width <= 0 || header.Height == 0 ||
        std::find(std::begin(kBitCounts), std::end(kBitCounts), header.BitCount) == std::end(kBitCounts) ||
        !CompressionFitsBitCount(header.Compression, header.BitCount))
        RaiseInvalidBitmap();
    // The pixels cannot start before the headers end, wherever the file
    // header says they start.
    const int64_t pixelStart = std::max<int64_t>(kFileHeaderSize + header.InfoSize, header.PixelOffset);
    // The first test keeps the byte count handed to PixelsFit from being negative.
    if (pixelStart > fileSize || !PixelsFit(header, fileSize - pixelStart)) RaiseInvalidBitmap();
    return header;
}

}  // namespace vantelm
