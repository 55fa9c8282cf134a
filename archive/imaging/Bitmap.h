// The bitmap object the conversions work on: a QImage together with what a
// QImage does not tell by itself, above all the bits per pixel of the file
// it came from (Qt loads a 4-bit file as an 8-bit indexed image, yet such a
// bitmap is not an 8-bit one to the game's records).
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <span>

namespace vantelm {

// The pixel formats of a Windows bitmap object, in the platform's naming.
enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// What a DIB's own description says about its pixels.
struct TKtDibInfo {
    uint16_t BitCount = 0;     // 0 for a bitmap with no pixels
    uint32_t Compression = 0;  // 0 uncompressed, 3 bit fields (RLE files are decoded on load)
    uint32_t RedMask = 0;      // the bit-field masks, when Compression is 3
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
};

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;
inline constexpr uint32_t kBiBitFields = 3;

// Pixel rows are kept the way a DIB of the bitmap's format lays them out:
// indexed formats one byte per pixel (index), 15/16-bit as 16-bit words,
// 24-bit as blue, green, red, 32-bit as blue, green, red, unused.
// Copies are cheap until one side writes (QImage sharing).
class TKtBitmap {
public:
    TKtBitmap() = default;
    // A bitmap of the given format, pixels zero, no palette.
    TKtBitmap(int32_t width, int32_t height, TPixelFormat format);
    // An image's pixels and colour table; the format follows from the image's
    // (indexed: 8-bit, RGB888/BGR888: 24-bit, RGB16: 16-bit, RGB555: 15-bit,
    // mono: 1-bit, anything else 32-bit).
    static TKtBitmap FromImage(const QImage& image);
    // An image as decoded from a file whose header described dib.
    static TKtBitmap FromDecoded(const QImage& image, const TKtDibInfo& dib);

    int32_t Width() const { return FImage.width(); }
    int32_t Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }

    // The format the platform reports for a DIB with this description:
    // 16-bit with bit fields other than 5-6-5 and 32-bit with bit fields are custom.
    TPixelFormat PixelFormat() const;
    bool Has8BitsPerPixel() const { return PixelFormat() == TPixelFormat::pf8bit; }
    const TKtDibInfo& DibInfo() const { return FDib; }

    // Blue, green, red pixels; the colours stay as they are.
    void ConvertTo24Bit();

    // The bytes of row y (top row 0) that hold pixels, no padding.
    std::span<uint8_t> Row(int32_t y);
    std::span<const uint8_t> Row(int32_t y) const;

    // The palette's entries as the bitmap has them (up to 256; fewer when
    // the file had fewer); empty for formats without a palette.
    QList<QRgb> Palette() const { return FImage.colorTable(); }
    void SetPalette(const QList<QRgb>& palette) { FImage.setColorTable(palette); }

    // The pixels as Qt sees them, for drawing and colour work.
    const QImage& Image() const { return FImage; }

private:
    TKtBitmap(QImage image, const TKtDibInfo& dib) : FImage(std::move(image)), FDib(dib) {}
    int32_t RowBytes() const;

    QImage FImage;
    TKtDibInfo FDib;
};

// The format the platform reports, refined for what it calls custom:
// 16 bits uncompressed or with a green mask of 0x3E0 are 15-bit, 16 bits
// with a green mask of 0x7E0 16-bit, 32 bits uncompressed or with the plain
// byte-order masks 32-bit; anything else stays custom.
TPixelFormat EffectivePixelFormat(const TKtBitmap& bitmap);

}  // namespace vantelm
