/*
 * Paints onto small in-memory images and compares single pixels with the expected colours. The
 * first tests call the gradient, greyscale and silhouette routines directly; the DrawGlyph tests
 * go through a theme, which combines such effects according to the item's state. A sample glyph
 * with transparent, white and red pixels is shared by the silhouette and theme tests, since white
 * and transparent pixels are where the effects differ. Images start in a canvas colour that marks
 * pixels left unpainted.
 */
#include <QPainter>

#include <gtest/gtest.h>

#include "controls/KtColorPainting.h"
#include "controls/KtColorTheme.h"
#include "controls/KtGlyphs.h"
#include "tests/controls/ControlsKit.h"

namespace vantelm {
namespace {

using test::PixelColor;

// Differs from the colours the tests expect to be painted, so an untouched pixel can be told from
// a painted one.
constexpr TColor kCanvas = RGB(1, 2, 3);
constexpr TColor kTop = RGB(0, 0, 0);
constexpr TColor kBottom = RGB(200, 100, 40);

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToQColor(kCanvas));
    return image;
}

// A 4x3 glyph: magenta transparent, a white pixel at (1, 0), red elsewhere
// in the top two rows.
QPixmap SampleGlyph() {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    for (int x = 0; x < 4; ++x) {
        picture.setPixelColor(x, 0, Qt::red);
        picture.setPixelColor(x, 1, Qt::red);
    }
    // Set after the loop, which would otherwise paint this pixel red again. The third row keeps
    // the magenta fill and so becomes transparent.
    picture.setPixelColor(1, 0, Qt::white);
    return GlyphWithTransparentColor(picture, QColor(255, 0, 255));
}

TEST(ColorPainting, GradientRows) {
    struct Case {
        QRect rect;
        std::vector<std::pair<int, TColor>> rows;  // row, colour; the others keep the canvas colour
    };
    // The first row takes the top colour and the last the bottom colour, with the rows between
    // mixed by their distance: four rows give the ratios 2:1 and 1:2 in the middle. A single row
    // is an even mix, and a height of 0 paints nothing.
    const Case cases[] = {
        {QRect(0, 2, 3, 1), {{2, MixByRatio(kTop, kBottom, 1, 1)}}},
        {QRect(0, 1, 3, 4),
         {{1, kTop}, {2, MixByRatio(kTop, kBottom, 2, 1)}, {3, MixByRatio(kTop, kBottom, 1, 2)}, {4, kBottom}}},
        {QRect(0, 1, 3, 0), {}},
    };
    for (const Case& c : cases) {
        QImage image = Canvas(3, 6);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter canvas(&image);
            const QPen pen(Qt::green);
            canvas.setPen(pen);
            FillGradient(canvas, c.rect, kTop, kBottom);
            // FillGradient has to leave the caller's pen as it found it.
            EXPECT_EQ(canvas.pen().color(), QColor(Qt::green));
        }
        for (int y = 0; y < 6; ++y) {
            TColor expected = kCanvas;
            for (const auto& [row, color] : c.rows)
                if (row == y) expected = color;
            for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelColor(image, x, y), expected) << "row " << y;
        }
    }
}

TEST(ColorPainting, GrayscaleByLightnessKeepsTransparency) {
    // An image without rows has to pass through unchanged.
    QImage empty(5, 0, QImage::Format_ARGB32);
    MakeGrayscale(empty, clWhite, clBlack);
    EXPECT_EQ(empty.height(), 0);

    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 0, 255));  // lightness 100
    image.setPixel(1, 0, qRgba(255, 255, 255, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const TColor light = RGB(240, 240, 240), dark = RGB(40, 40, 40);
    MakeGrayscale(image, light, dark);
    // The weight of the light colour is the lightness plus one, here 100 + 1. White thus reaches
    // 255 + 1 = 256, the full light colour, as the next pixel shows.
    const TColor grey = MixRGB(light, dark, 101);
    EXPECT_EQ(image.pixel(0, 0), qRgba(RedOf(grey), GreenOf(grey), BlueOf(grey), 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(240, 240, 240, 255));
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
}

TEST(ColorPainting, Silhouettes) {
    const QPixmap glyph = SampleGlyph();
    QImage mask = Canvas(6, 5), shape = Canvas(6, 5);
    {
        QPainter canvas(&mask);
        PaintMaskSilhouette(canvas, glyph, clWhite, 1, 1);
    }
    {
        QPainter canvas(&shape);
        PaintShapeSilhouette(canvas, glyph, clWhite, 1, 1);
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The 4x3 glyph is painted at (1, 1), so its two opaque rows cover x 1 to 4 and y 1 to
            // 2; its third row is transparent.
            const bool opaque = x >= 1 && x <= 4 && (y == 1 || y == 2);
            EXPECT_EQ(PixelColor(mask, x, y), opaque ? clWhite : kCanvas) << x << "," << y;
            // The glyph's white pixel (1, 0) lands on (2, 1). The mask silhouette fills it like
            // other opaque pixels, but the shape silhouette leaves it out.
            const bool notWhite = opaque && !(x == 2 && y == 1);
            EXPECT_EQ(PixelColor(shape, x, y), notWhite ? clWhite : kCanvas) << x << "," << y;
        }
    }
}

class DrawGlyph : public ::testing::Test {
protected:
    // Declared before the theme, because members are constructed in this order and the theme takes
    // its colours from the desktop when it is constructed.
    test::FixedSystemColors desktop{test::WorkedExampleDesktop()};
    TKtColorTheme theme;
    QPixmap glyph = SampleGlyph();
    QImage image = Canvas(8, 7);

    void Draw(uint16_t state) {
        QPainter canvas(&image);
        theme.DrawGlyph(canvas, 2, 2, glyph, state, RGB(212, 208, 200), false);
    }
};

TEST_F(DrawGlyph, RaisedWhenHotOrSelected) {
    for (const uint16_t state : {ODS_HOTLIGHT, ODS_SELECTED}) {
        image = Canvas(8, 7);
        Draw(state);
        // The glyph's opaque part covers (2, 2) to (5, 3). These two pixels lie just outside its
        // upper left and lower right corners, where only the raised edges shifted by one pixel can
        // reach.
        EXPECT_EQ(PixelColor(image, 1, 1), theme.EffectiveColor(TThemeColor::RaisedColor1));
        EXPECT_EQ(PixelColor(image, 6, 4), theme.EffectiveColor(TThemeColor::RaisedColor2));
        EXPECT_EQ(PixelColor(image, 2, 2), RGB(255, 0, 0));
        EXPECT_EQ(PixelColor(image, 3, 2), clWhite);
    }
    image = Canvas(8, 7);
    theme.SetRaisedGlyphs(false);
    Draw(ODS_HOTLIGHT);
    EXPECT_EQ(PixelColor(image, 1, 1), kCanvas);
    EXPECT_EQ(PixelColor(image, 6, 4), kCanvas);
}

TEST_F(DrawGlyph, DisabledAsGreyRamp) {
    Draw(ODS_DISABLED);
    // Between the lightness of the background (206) and of DisabledColor (128).
    const TColor light = RGB(206, 206, 206), dark = RGB(128, 128, 128);
    // Red has the lightness 127, so the weight is 128 and the result lies halfway between 206 and
    // 128, at 167.
    EXPECT_EQ(PixelColor(image, 2, 2), MixRGB(light, dark, ColorLightness(RGB(255, 0, 0)) + 1));
    EXPECT_EQ(PixelColor(image, 3, 2), light);
    EXPECT_EQ(PixelColor(image, 2, 4), kCanvas);
    EXPECT_EQ(glyph.toImage().pixelColor(0, 0), QColor(Qt::red));  // the caller's glyph is untouched
}

TEST_F(DrawGlyph, DisabledAsEmbossedSilhouette) {
    theme.SetGrayscaleDisable(false);
    Draw(ODS_DISABLED);
    const TColor disabled = theme.EffectiveColor(TThemeColor::DisabledColor);
    EXPECT_EQ(PixelColor(image, 2, 2), disabled);
    // The highlight, shifted down from the row above, also covers this pixel, so the disabled
    // colour has to be painted over it.
    EXPECT_EQ(PixelColor(image, 2, 3), disabled);
    EXPECT_EQ(PixelColor(image, 2, 4), theme.HighlightSnapshot());  // the highlight one row lower
    EXPECT_EQ(PixelColor(image, 3, 2), kCanvas);                    // white is no part of the shape
    EXPECT_EQ(PixelColor(image, 3, 3), disabled);
}

}  // namespace
}  // namespace vantelm
