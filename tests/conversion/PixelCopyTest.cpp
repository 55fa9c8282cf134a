// Pixel formats, copies between bitmaps and buffers, and the palette bytes.
#include <gtest/gtest.h>

#include "archive/imaging/KtGraphics.h"
#include "platform/Exceptions.h"
#include "tests/kit/BmpBuilder.h"

namespace vantelm::test {
namespace {

// A 4 x 3 bitmap whose pixel at (x, y) is 10 * y + x + 1.
TKtBitmap Numbered() {
    std::vector<uint8_t> indices;
    // Pushing row by row gives 1 to 4, 11 to 14 and 21 to 24, so a value found in a buffer tells
    // which pixel it came from.
    for (uint8_t y = 0; y < 3; ++y)
        for (uint8_t x = 0; x < 4; ++x) indices.push_back(static_cast<uint8_t>(10 * y + x + 1));
    return IndexedBitmap(4, 3, RampPalette(), indices);
}

// Numbered() goes no higher than 24, so a byte that still holds this value was not written by the
// copy.
constexpr uint8_t kUntouched = 0xEE;

TEST(CopyPixelsTest, RectangleOverTheEdgesSkipsTheOutsideInTheBuffer) {
    TKtBitmap bitmap = Numbered();
    // One column and one row before the bitmap: buffer row 0 and column 0 stay.
    Bytes buffer(4 * 3, kUntouched);
    // Right and bottom are exclusive: -1 to 3 is four columns and -1 to 2 is three rows, which
    // makes the 12 bytes of the buffer.
    CopyPixels(buffer, bitmap, {-1, -1, 3, 2}, true);
    EXPECT_EQ(buffer, (Bytes{0xEE, 0xEE, 0xEE, 0xEE,  //
                             0xEE, 1, 2, 3,           //
                             0xEE, 11, 12, 13}));
    // Two columns past the right and one row past the bottom.
    buffer.assign(4 * 2, kUntouched);
    // The buffer keeps the rectangle's width of four, so the two pixels inside, 23 and 24, land at
    // its start and the rest of the row is skipped.
    CopyPixels(buffer, bitmap, {2, 2, 6, 4}, true);
    EXPECT_EQ(buffer, (Bytes{23, 24, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(CopyPixelsTest, WritingBackChangesOnlyTheClippedRectangle) {
    TKtBitmap bitmap = Numbered();
    const TKtBitmap before = bitmap;
    // Three columns from x = 3 over two rows: only x = 3 lies inside.
    Bytes buffer = {91, 92, 93, 94, 95, 96};
    // Buffer rows are three bytes apart, the width of the unclipped rectangle. Pixel (3, 1)
    // therefore takes byte 0, which is 91, and pixel (3, 2) takes byte 3, which is 94; the other
    // four bytes are ignored.
    CopyPixels(buffer, bitmap, {3, 1, 6, 3}, false);
    Bytes all(12);
    BitmapToBuffer(all, bitmap);
    EXPECT_EQ(all, (Bytes{1, 2, 3, 4, 11, 12, 13, 91, 21, 22, 23, 94}));
    EXPECT_EQ(before.Row(1)[3], 14) << "a copy made before keeps its pixels";
}

TEST(CopyPixelsTest, NothingHappensForAnEmptyBitmapOrARectangleOutside) {
    TKtBitmap bitmap = Numbered();
    // Each rectangle touches one side of the bitmap without covering a pixel, for example x from 4
    // when the last column is 3. Nothing is to be copied, so even a buffer of no bytes is enough.
    for (TKtRect outside : {TKtRect{4, 0, 9, 3}, TKtRect{0, 3, 4, 9}, TKtRect{-5, 0, 0, 3}, TKtRect{0, -5, 4, 0}})
        EXPECT_NO_THROW(CopyPixels(std::span<uint8_t>(), bitmap, outside, true));
    TKtBitmap empty;
    EXPECT_NO_THROW(CopyPixels(std::span<uint8_t>(), empty, {0, 0, 4, 4}, true));
    // One pixel inside the bitmap needs one byte, so here the empty buffer is too small and the
    // assertion fires.
    EXPECT_THROW(CopyPixels(std::span<uint8_t>(), bitmap, {0, 0, 1, 1}, true), EAssertionFailed);
}

TEST(CopyPixelsTest, BytesPerPixelFollowTheFormat) {
    const TKtBitmap trueColour = TrueColourBitmap(2, 1, {0x112233, 0xA0B0C0});
    // Two pixels of three bytes fill the six exactly: rows are packed tight in the buffer, without
    // the padding to four bytes that BMP rows have.
    Bytes buffer(6);
    BitmapToBuffer(buffer, trueColour);
    EXPECT_EQ(buffer, (Bytes{0x33, 0x22, 0x11, 0xC0, 0xB0, 0xA0})) << "blue, green, red";

    TKtBitmap wide = TKtBitmap::FromImage(QImage(3, 2, QImage::Format_RGB32));
    Bytes words(3 * 2 * 4);
    EXPECT_NO_THROW(BitmapToBuffer(words, wide));
    TKtBitmap fifteen(3, 2, TPixelFormat::pf15bit);
    Bytes halves(3 * 2 * 2);
    EXPECT_NO_THROW(BitmapToBuffer(halves, fifteen));
    // A 15-bit pixel takes two bytes, so the 3 x 2 bitmap needs 12; with 11 the copy must refuse.
    Bytes short_(halves.size() - 1);
    EXPECT_THROW(BitmapToBuffer(short_, fifteen), EAssertionFailed);

    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit}) {
        TKtBitmap narrow(3, 2, format);
        // With 64 bytes for six pixels the buffer cannot be the cause, so the assertion comes from
        // the format, which has no whole number of bytes per pixel.
        Bytes generous(64);
        try {
            BitmapToBuffer(generous, narrow);
            ADD_FAILURE() << "copied";
        } catch (const EAssertionFailed& e) {
            EXPECT_STREQ(e.what(), "Assertion failure");
        }
    }
}

// Pairs a bitmap header with two answers: the format the bitmap itself reports, and the one that
// EffectivePixelFormat works out, which may turn pfCustom into a plain format.
struct FormatCase {
    TKtDibInfo dib;
    TPixelFormat reported;
    TPixelFormat effective;
};

TEST(PixelFormatTest, CustomFormatsAreRefinedByTheirMasks) {
    // Masks 7C00, 03E0 and 001F are five bits each and so refine to 15 bits. The 4-4-4 masks match
    // no plain format, and the last case has red and blue swapped against the usual 32-bit order,
    // so both stay custom.
    const FormatCase cases[] = {
        {{16, kBiRgb}, TPixelFormat::pf15bit, TPixelFormat::pf15bit},
        {{16, kBiBitFields, 0xF800, 0x07E0, 0x001F}, TPixelFormat::pf16bit, TPixelFormat::pf16bit},
        {{16, kBiBitFields, 0x7C00, 0x03E0, 0x001F}, TPixelFormat::pfCustom, TPixelFormat::pf15bit},
        {{16, kBiBitFields, 0x0F00, 0x00F0, 0x000F}, TPixelFormat::pfCustom, TPixelFormat::pfCustom},
        {{32, kBiRgb}, TPixelFormat::pf32bit, TPixelFormat::pf32bit},
        {{32, kBiBitFields, 0x00FF0000, 0x0000FF00, 0x000000FF}, TPixelFormat::pfCustom, TPixelFormat::pf32bit},
        {{32, kBiBitFields, 0x000000FF, 0x0000FF00, 0x00FF0000}, TPixelFormat::pfCustom, TPixelFormat::pfCustom},
    };
    // One decoded image serves all cases; the header passed along changes the reported format but
    // must not change the colours.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(8, 16, 24));
    for (const FormatCase& c : cases) {
        const TKtBitmap bitmap = TKtBitmap::FromDecoded(image, c.dib);
        EXPECT_EQ(bitmap.PixelFormat(), c.reported) << c.dib.BitCount << " " << std::hex << c.dib.GreenMask;
        EXPECT_EQ(EffectivePixelFormat(bitmap), c.effective) << c.dib.BitCount << " " << std::hex << c.dib.GreenMask;
        EXPECT_EQ(ColoursOf(bitmap), std::vector<QRgb>(4, 0x081018)) << "colours survive the storage format";
    }
}

TEST(PaletteToRgbTest, MissingEntriesAreZeroAndExtraOnesLeftOut) {
    Bytes rgb(768, 0xEE);
    const QRgb three[] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)};
    PaletteToRgb(rgb, three);
    EXPECT_EQ(Slice(rgb, 0, 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Three entries fill 9 bytes, and the other 768 - 9 = 759 must be cleared from 0xEE to zero,
    // not left as they were.
    EXPECT_EQ(Slice(rgb, 9, 759), Bytes(759, 0));

    // 300 entries would take 900 bytes, so the copy has to stop after the 256 that fit in 768.
    std::vector<QRgb> many(300, qRgb(9, 9, 9));
    Bytes exact(768);
    PaletteToRgb(exact, many);
    EXPECT_EQ(exact, Bytes(768, 9));
}

}  // namespace
}  // namespace vantelm::test
