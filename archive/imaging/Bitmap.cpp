/*
 * Keeps a QImage and a DIB description in step, so that pixel rows have a known byte layout while
 * the source's bit depth is still remembered. Bitmaps are made either blank or from an image; the
 * latter all pass through FromDecoded, which picks a storage format from the description and
 * converts only when the image has another one. PixelFormat answers from the description, whereas
 * row sizes come from the stored image.
 */
#include "archive/imaging/Bitmap.h"

#include <new>

#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Only formats with a fixed layout have a description; pfDevice and pfCustom throw. 15-bit pixels
// are plain uncompressed 16-bit ones, while 5-6-5 needs bit fields with explicit masks.
TKtDibInfo DibInfoOf(TPixelFormat format) {
    switch (format) {
        case TPixelFormat::pf1bit: return {1, kBiRgb};
        case TPixelFormat::pf4bit: return {4, kBiRgb};
        case TPixelFormat::pf8bit: return {8, kBiRgb};
        case TPixelFormat::pf15bit: return {16, kBiRgb};
        case TPixelFormat::pf16bit: return {16, kBiBitFields, 0xF800, 0x07E0, 0x001F};
        case TPixelFormat::pf24bit: return {24, kBiRgb};
        case TPixelFormat::pf32bit: return {32, kBiRgb};
        default: throw EAssertionFailed();
    }
}

// The QImage format whose rows hold the bytes a DIB of this format holds.
QImage::Format StorageFormat(TPixelFormat format, const QImage& decoded) {
    // 4-bit pixels are stored one index per byte like 8-bit ones, so only the description tells
    // the two apart. Either mono bit order is kept as it came. Custom formats have no row layout
    // of their own here and fall to the 32-bit default.
    switch (format) {
        case TPixelFormat::pf1bit:
            return decoded.format() == QImage::Format_MonoLSB ? QImage::Format_MonoLSB : QImage::Format_Mono;
        case TPixelFormat::pf4bit:
        case TPixelFormat::pf8bit: return QImage::Format_Indexed8;
        case TPixelFormat::pf15bit: return QImage::Format_RGB555;
        case TPixelFormat::pf16bit: return QImage::Format_RGB16;
        case TPixelFormat::pf24bit: return QImage::Format_BGR888;
        default: return decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    }
}

}  // namespace

TKtBitmap::TKtBitmap(int32_t width, int32_t height, TPixelFormat format)
    : FImage(width, height, StorageFormat(format, QImage())), FDib(DibInfoOf(format)) {
    // A null image is an error only when both sides are positive; a zero side simply gives an
    // empty bitmap.
    if (width > 0 && height > 0 && FImage.isNull()) throw std::bad_alloc();
    // QImage does not initialise its pixels when it is made from a size.
    FImage.fill(0);
}

TKtBitmap TKtBitmap::FromImage(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Indexed8: return FromDecoded(image, DibInfoOf(TPixelFormat::pf8bit));
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return FromDecoded(image, DibInfoOf(TPixelFormat::pf1bit));
        case QImage::Format_RGB888:
        case QImage::Format_BGR888: return FromDecoded(image, DibInfoOf(TPixelFormat::pf24bit));
        case QImage::Format_RGB16: return FromDecoded(image, DibInfoOf(TPixelFormat::pf16bit));
        case QImage::Format_RGB555: return FromDecoded(image, DibInfoOf(TPixelFormat::pf15bit));
        default: return FromDecoded(image, DibInfoOf(TPixelFormat::pf32bit));
    }
}

TKtBitmap TKtBitmap::FromDecoded(const QImage& image, const TKtDibInfo& dib) {
    // The bitmap is built around the unconverted image first, because EffectivePixelFormat needs
    // both the description and a non-null image. A 16-bit description with a green mask of 0x0FF0,
    // for instance, comes out custom: the rows become 32-bit while DibInfo goes on saying 16.
    TKtBitmap bitmap(image, dib);
    const QImage::Format storage = StorageFormat(EffectivePixelFormat(bitmap), image);
    if (image.format() != storage) {
        bitmap.FImage = image.convertToFormat(storage);
        // A null input stays null and is no failure; a null result from a real image is.
        if (bitmap.FImage.isNull() && !image.isNull()) throw std::bad_alloc();
    }
    return bitmap;
}

TPixelFormat TKtBitmap::PixelFormat() const {
    // Tested before the description, which may be filled in even though there are no pixels.
    if (FImage.isNull()) return TPixelFormat::pfDevice;
    switch (FDib.BitCount) {
        case 1: return TPixelFormat::pf1bit;
        case 4: return TPixelFormat::pf4bit;
        case 8: return TPixelFormat::pf8bit;
        case 16:
            if (FDib.Compression == kBiRgb) return TPixelFormat::pf15bit;
            if (FDib.Compression == kBiBitFields && FDib.GreenMask == 0x07E0) return TPixelFormat::pf16bit;
            return TPixelFormat::pfCustom;
        case 24: return TPixelFormat::pf24bit;
        case 32: return FDib.Compression == kBiRgb ? TPixelFormat::pf32bit : TPixelFormat::pfCustom;
        default: return TPixelFormat::pfCustom;
    }
}

TPixelFormat EffectivePixelFormat(const TKtBitmap& bitmap) {
    const TPixelFormat reported = bitmap.PixelFormat();
    if (reported != TPixelFormat::pfCustom) return reported;
    const TKtDibInfo& dib = bitmap.DibInfo();
    if (dib.BitCount == 16) {
        if (dib.Compression == kBiRgb || dib.GreenMask == 0x03E0) return TPixelFormat::pf15bit;
        if (dib.GreenMask == 0x07E0) return TPixelFormat::pf16bit;
    }
    if (dib.BitCount == 32) {
        if (dib.Compression == kBiRgb) return TPixelFormat::pf32bit;
        // Masks in the plain blue, green, red, unused byte order lay the
        // bytes out exactly as an uncompressed 32-bit DIB does.
        if (dib.RedMask == 0x00FF0000 && dib.GreenMask == 0x0000FF00 && dib.BlueMask == 0x000000FF)
            return TPixelFormat::pf32bit;
    }
    return TPixelFormat::pfCustom;
}

void TKtBitmap::ConvertTo24Bit() {
    if (PixelFormat() == TPixelFormat::pf24bit) return;
    // The result goes into a local first, so a failed conversion leaves the bitmap as it was.
    // Image and description then change together, since Row relies on one and PixelFormat on the
    // other.
    QImage converted = FImage.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull() && !FImage.isNull()) throw std::bad_alloc();
    FImage = std::move(converted);
    FDib = DibInfoOf(TPixelFormat::pf24bit);
}

int32_t TKtBitmap::RowBytes() const {
    // Leaves out the padding QImage adds to reach a multiple of 4 bytes: 5 pixels of 24 bits give
    // 15 bytes, not 16, and 10 mono pixels give 2. The product is taken in 64 bits.
    return static_cast<int32_t>((static_cast<int64_t>(FImage.width()) * FImage.depth() + 7) / 8);
}

std::span<uint8_t> TKtBitmap::Row(int32_t y) {
    if (y < 0 || y >= Height()) throw ERangeError();
    // scanLine detaches shared pixels, so the first writable row of a copied bitmap may copy the
    // whole image. The const overload does not.
    return {FImage.scanLine(y), static_cast<size_t>(RowBytes())};
}

std::span<const uint8_t> TKtBitmap::Row(int32_t y) const {
    if (y < 0 || y >= Height()) throw ERangeError();
    return {FImage.constScanLine(y), static_cast<size_t>(RowBytes())};
}

}  // namespace vantelm
