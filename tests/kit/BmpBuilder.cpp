/*
 * Turns pixel values into BMP file bytes and into in-memory bitmaps for tests. The builder's
 * setters only store what they are given; Build gets the encoded rows from PixelData first,
 * because their length goes into the header, and then writes headers, palette and pixels in file
 * order. PatternBmp and TrueColourBmp take that path with generated pixels, while IndexedBitmap
 * and TrueColourBitmap fill a TKtBitmap directly. ColoursOf goes the other way and reads a bitmap
 * back into plain colours to compare.
 */
#include "tests/kit/BmpBuilder.h"

#include <algorithm>

#include <stdexcept>

namespace vantelm::test {

// The pixels start as width x height zeros, so a file can be built without calling Pixels. Neither
// size may be negative.
BmpBuilder::BmpBuilder(int32_t width, int32_t height, uint16_t bitCount)
    : FWidth(width), FHeight(height), FBitCount(bitCount), FPixels(static_cast<size_t>(width) * height) {}

BmpBuilder& BmpBuilder::Palette(std::vector<QRgb> palette) {
    FPalette = std::move(palette);
    return *this;
}

BmpBuilder& BmpBuilder::Pixels(std::vector<uint32_t> pixels) {
    // PixelData indexes the pixels by row and column without a check of its own, so a wrong count
    // has to stop here.
    if (pixels.size() != FPixels.size()) throw std::invalid_argument("pixel count");
    FPixels = std::move(pixels);
    return *this;
}

BmpBuilder& BmpBuilder::TopDown() {
    FTopDown = true;
    return *this;
}

BmpBuilder& BmpBuilder::Rle8(Bytes encoded) {
    FRle = true;
    FEncoded = std::move(encoded);
    return *this;
}

BmpBuilder& BmpBuilder::Os2() {
    FOs2 = true;
    return *this;
}

Bytes BmpBuilder::PixelData() const {
    // Encoded bytes go out untouched: row order, padding and the stored pixels play no part.
    if (FRle) return FEncoded;
    ByteBuilder data;
    // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, 12 bytes.
    const size_t stride = (static_cast<size_t>(FWidth) * FBitCount + 31) / 32 * 4;
    for (int32_t i = 0; i < FHeight; ++i) {
        // Bottom-up storage starts with the last row: of 3 rows, i = 0 takes y = 2.
        const int32_t y = FTopDown ? i : FHeight - 1 - i;
        const size_t rowStart = data.Size();
        const uint32_t* row = &FPixels[static_cast<size_t>(y) * FWidth];
        for (int32_t x = 0; x < FWidth; ++x) {
            const uint32_t p = row[x];
            switch (FBitCount) {
                case 1:
                case 4: {
                    const int perByte = 8 / FBitCount;
                    if (x % perByte == 0) data.U8(0);
                    // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and
                    // x = 1 by 0. The index is not masked, so it must fit its bit count.
                    const int shift = 8 - FBitCount * (x % perByte + 1);
                    Bytes last{static_cast<uint8_t>(data.Build().back() | (p << shift))};
                    data.PatchBytes(data.Size() - 1, last);
                    break;
                }
                case 8: data.U8(static_cast<uint8_t>(p)); break;
                case 16:
                    // Each channel keeps its top five bits, red highest: pure red 0xFF0000 becomes
                    // 31 << 10 = 0x7C00.
                    data.U16(static_cast<uint16_t>(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3)));
                    break;
                case 24: data.U8(qBlue(p)).U8(qGreen(p)).U8(qRed(p)); break;
                case 32: data.U8(qBlue(p)).U8(qGreen(p)).U8(qRed(p)).U8(0); break;
                default: throw std::invalid_argument("bit count");
            }
        }
        // Padding counts from this row's own start, so 9 bytes of 24-bit pixels grow to the stride
        // of 12.
        data.PadTo(rowStart + stride);
    }
    return data.Build();
}

Bytes BmpBuilder::Build() const {
    const Bytes pixels = PixelData();
    constexpr uint32_t kFileHeaderSize = 14;
    const uint32_t infoSize = FOs2 ? 12 : 40;
    const uint32_t entrySize = FOs2 ? 3 : 4;
    // With 256 colours the pixels start at 14 + 40 + 4 * 256 = 1078, or at 14 + 12 + 3 * 256 = 794
    // with the OS/2 header.
    const uint32_t pixelOffset = kFileHeaderSize + infoSize + entrySize * static_cast<uint32_t>(FPalette.size());
    ByteBuilder file;
    file.Text("BM")
        .U32(pixelOffset + static_cast<uint32_t>(pixels.size()))  // file size
        .U32(0)                                                   // reserved
        .U32(pixelOffset)
        .U32(infoSize);
    if (FOs2) {
        file.U16(static_cast<uint16_t>(FWidth))
            .U16(static_cast<uint16_t>(FHeight))
            .U16(1)  // planes
            .U16(FBitCount);
    } else {
        // A negative height is how the 40-byte header says that the top row comes first.
        file.I32(FWidth)
            .I32(FTopDown ? -FHeight : FHeight)
            .U16(1)  // planes
            .U16(FBitCount)
            .U32(FRle ? 1 : 0)                          // compression
            .U32(static_cast<uint32_t>(pixels.size()))  // image size
            .U32(2835)
            .U32(2835)                                    // 72 dpi
            .U32(static_cast<uint32_t>(FPalette.size()))  // colours used
            .U32(0);
    }
    for (QRgb c : FPalette) {
        file.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c));
        if (!FOs2) file.U8(0);
    }
    return file.Raw(pixels).Build();
}

TKtBitmap IndexedBitmap(int32_t width, int32_t height, const std::vector<QRgb>& palette,
                        const std::vector<uint8_t>& indices) {
    TKtBitmap bitmap(width, height, TPixelFormat::pf8bit);
    bitmap.SetPalette(QList<QRgb>(palette.begin(), palette.end()));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) bitmap.Row(y)[x] = indices[static_cast<size_t>(y) * width + x];
    return bitmap;
}

TKtBitmap TrueColourBitmap(int32_t width, int32_t height, const std::vector<QRgb>& pixels) {
    TKtBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < height; ++y) {
        const auto row = bitmap.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const QRgb p = pixels[static_cast<size_t>(y) * width + x];
            // A 24-bit row holds blue, green, red for each pixel, the reverse of 0xRRGGBB.
            row[3 * x] = static_cast<uint8_t>(qBlue(p));
            row[3 * x + 1] = static_cast<uint8_t>(qGreen(p));
            row[3 * x + 2] = static_cast<uint8_t>(qRed(p));
        }
    }
    return bitmap;
}

Bytes PatternBmp(int32_t width, int32_t height, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const Bytes pattern = PatternBytes(pixels.size(), seed);
    // Multiples of 7 become 0 and other bytes stay: 14 gives 0, 15 stays 15.
    std::transform(pattern.begin(), pattern.end(), pixels.begin(), [](uint8_t b) { return b % 7 == 0 ? 0u : b; });
    return BmpBuilder(width, height, 8).Palette(RampPalette()).Pixels(pixels).Build();
}

Bytes TrueColourBmp(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    // The multiplier is odd, so the low 24 bits do not repeat within the first 2^24 pixels; pixel
    // 1 is 0x3779B1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return BmpBuilder(width, height, 24).Pixels(pixels).Build();
}

std::vector<QRgb> RampPalette(int entries) {
    std::vector<QRgb> palette;
    // Red equals the index, which keeps up to 256 entries distinct. Entry 40 is (40, 24, 215), as
    // 280 & 0xFF is 24.
    for (int i = 0; i < entries; ++i) palette.push_back(qRgb(i, (i * 7) & 0xFF, 255 - i));
    return palette;
}

std::vector<QRgb> ColoursOf(const TKtBitmap& bitmap) {
    const QImage rgb = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> colours;
    // The mask drops the alpha byte, so the results compare with 0xRRGGBB values but not directly
    // with qRgb ones, which carry alpha 0xFF.
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) colours.push_back(rgb.pixel(x, y) & 0xFFFFFF);
    return colours;
}

}  // namespace vantelm::test
