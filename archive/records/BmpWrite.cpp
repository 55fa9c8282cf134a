/*
 * Lays out a whole BMP file in one zeroed buffer: file header, info header, a palette if pixels
 * are one byte each, then the padded rows. The pixel count and the file size are checked before
 * anything is written, since the row copies rely on them. Header fields that are not set keep
 * their zeros.
 */
#include "archive/records/BmpWrite.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"

namespace vantelm {

namespace {
constexpr size_t kFileHeaderSize = 14, kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;  // blue, green, red, unused
}  // namespace

std::vector<uint8_t> EncodeBmp(const TKtDecodedImage& image) {
    const bool indexed = image.BytesPerPixel == 1;
    const auto width = static_cast<size_t>(image.Width), height = static_cast<size_t>(image.Height);
    const size_t rowBytes = width * static_cast<size_t>(image.BytesPerPixel);
    // Rows are padded to a multiple of 4: 5 pixels of 3 bytes make 15, and (15 + 3) with the low
    // two bits cleared is 16.
    const size_t stride = (rowBytes + 3) & ~size_t{3};
    const size_t paletteBytes = indexed ? kPaletteEntries * kPaletteEntrySize : 0;
    // Pixels start at 14 + 40 + 256 * 4 = 1078 with a palette and at 54 without.
    const size_t pixelsAt = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    const size_t fileSize = pixelsAt + stride * height;
    // A pixel buffer that does not match the sides is refused with the same message as a file
    // above the signed 32-bit limit.
    if (image.Pixels.size() != rowBytes * height || fileSize > static_cast<size_t>(INT32_MAX))
        throw EKtLodException("Image is too large for a BMP file");

    std::vector<uint8_t> file(fileSize, 0);
    const std::span<uint8_t> bytes(file);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32LE(bytes, 2, static_cast<uint32_t>(fileSize));
    PutU32LE(bytes, 10, static_cast<uint32_t>(pixelsAt));
    PutU32LE(bytes, 14, kInfoHeaderSize);
    PutI32LE(bytes, 18, image.Width);
    PutI32LE(bytes, 22, image.Height);  // positive: bottom row first
    PutU16LE(bytes, 26, 1);             // planes
    PutU16LE(bytes, 28, indexed ? 8 : 24);
    PutU32LE(bytes, 30, 0);  // uncompressed
    PutU32LE(bytes, 34, static_cast<uint32_t>(stride * height));
    PutU32LE(bytes, 46, indexed ? kPaletteEntries : 0);  // colours used
    if (indexed) {
        for (size_t i = 0; i < kPaletteEntries; ++i) {
            // The image holds red, green, blue triples, so the order is reversed here; the fourth
            // byte stays 0.
            const size_t at = kFileHeaderSize + kInfoHeaderSize + kPaletteEntrySize * i;
            bytes[at] = image.Palette[3 * i + 2];      // blue
            bytes[at + 1] = image.Palette[3 * i + 1];  // green
            bytes[at + 2] = image.Palette[3 * i];      // red
        }
    }
    for (size_t y = 0; y < height; ++y) {
        const auto source = image.Pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        // The top row lands last: with a height of 3, row 0 goes to slot 2. The padding after each
        // row stays zero.
        std::copy_n(source, rowBytes, file.begin() + static_cast<std::ptrdiff_t>(pixelsAt + (height - 1 - y) * stride));
    }
    return file;
}

}  // namespace vantelm
