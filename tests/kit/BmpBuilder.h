// BMP files and bitmaps made in code.
#pragma once

#include <QRgb>

#include <cstdint>
#include <vector>

#include "archive/imaging/Bitmap.h"
#include "tests/kit/Bytes.h"

namespace vantelm::test {

// A BMP file with a 40-byte info header, or the 12-byte OS/2 one. Pixels are given top row first:
// palette indices for 1, 4 and 8 bits, 0xRRGGBB colours for 16 (5-5-5), 24
// and 32 bits. Rows are stored bottom-up unless TopDown is asked for.
class BmpBuilder {
public:
    BmpBuilder(int32_t width, int32_t height, uint16_t bitCount);
    BmpBuilder& Palette(std::vector<QRgb> palette);
    BmpBuilder& Pixels(std::vector<uint32_t> pixels);
    BmpBuilder& TopDown();
    // Compression 1 (RLE8) with these bytes as the pixel data.
    BmpBuilder& Rle8(Bytes encoded);
    // The 12-byte OS/2 core header, with three-byte palette entries.
    BmpBuilder& Os2();
    Bytes Build() const;

    static constexpr size_t kImageSizeAt = 34;
    static constexpr size_t kPixelsAt = 54;  // before the palette

private:
    Bytes PixelData() const;

    int32_t FWidth, FHeight;
    uint16_t FBitCount;
    bool FTopDown = false;
    std::vector<QRgb> FPalette;
    std::vector<uint32_t> FPixels;
    bool FRle = false;
    bool FOs2 = false;
    Bytes FEncoded;
};

// An 8-bit BMP file of pattern pixels (seeded), about one in seven of them
// 0 (transparent in sprites), with RampPalette's colours.
Bytes PatternBmp(int32_t width, int32_t height, uint32_t seed);
// A 24-bit BMP file of many colours.
Bytes TrueColourBmp(int32_t width, int32_t height);

// An 8-bit bitmap with the palette and the indices (top row first).
TKtBitmap IndexedBitmap(int32_t width, int32_t height, const std::vector<QRgb>& palette,
                        const std::vector<uint8_t>& indices);
// A 24-bit bitmap with the colours (top row first).
TKtBitmap TrueColourBitmap(int32_t width, int32_t height, const std::vector<QRgb>& pixels);
// A 256-entry palette of distinct grey-blue colours.
std::vector<QRgb> RampPalette(int entries = 256);
// The colour of every pixel, top row first.
std::vector<QRgb> ColoursOf(const TKtBitmap& bitmap);

}  // namespace vantelm::test
