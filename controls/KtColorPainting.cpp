/*
 * Paints gradients, grey versions of glyphs and one-colour silhouettes, working directly on 32-bit
 * scan lines. The two glyph silhouettes differ in how they pick pixels: both reduce the glyph to
 * black on white through MonochromeOf, then let PaintSilhouette colour the black part. Colours may
 * be system colours on entry; they are resolved to RGB before any channel arithmetic.
 */
#include "controls/KtColorPainting.h"

#include <QPainter>

#include <array>

namespace vantelm {

namespace {

constexpr QRgb kWhitePixel = 0xFFFFFFFF;
constexpr QRgb kBlackPixel = 0xFF000000;

// The monochrome form the silhouettes paint from: black where set, white
// elsewhere.
template <class IsSet>
QImage MonochromeOf(const QImage& image, IsSet isSet) {
    QImage mono(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(mono.scanLine(y));
        for (int x = 0; x < image.width(); ++x) target[x] = isSet(source[x]) ? kBlackPixel : kWhitePixel;
    }
    return mono;
}

}  // namespace

void FillGradient(QPainter& canvas, const QRect& rect, TColor c1, TColor c2) {
    if (rect.isEmpty()) return;
    const TColor top = ColorToRGB(c1), bottom = ColorToRGB(c2);
    const int last = rect.top() + rect.height() - 1;
    // With one row both distances below would be zero, and MixByRatio would divide by zero.
    if (last == rect.top()) {
        canvas.fillRect(rect, ToQColor(MixByRatio(top, bottom, 1, 1)));
        return;
    }
    // The weights are the distances to the opposite ends: over five rows the second mixes 3:1,
    // that is 192/256 of the top colour.
    for (int y = rect.top(); y <= last; ++y)
        canvas.fillRect(QRect(rect.left(), y, rect.width(), 1),
                        ToQColor(MixByRatio(top, bottom, last - y, y - rect.top())));
}

void MakeGrayscale(QImage& bitmap, TColor light, TColor dark) {
    if (bitmap.height() == 0) return;
    const TColor lightRGB = ColorToRGB(light), darkRGB = ColorToRGB(dark);
    std::array<QRgb, 256> ramp{};
    for (int i = 0; i < 256; ++i) {
        // The weight runs from 1 to 256, so lightness 255 gives exactly the light colour, while
        // lightness 0 keeps 1/256 of it.
        const TColor grey = MixRGB(lightRGB, darkRGB, i + 1);
        // qRgb sets full alpha; it is cleared so that the pixel's own alpha can be merged in
        // below.
        ramp[static_cast<size_t>(i)] = qRgb(RedOf(grey), GreenOf(grey), BlueOf(grey)) & 0x00FFFFFF;
    }
    // Not premultiplied, so the colour channels can be replaced without regard to alpha.
    bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = pixel[x];
            const TColor color = RGB(qRed(p), qGreen(p), qBlue(p));
            pixel[x] = (p & 0xFF000000) | ramp[static_cast<size_t>(ColorLightness(color))];
        }
    }
}

void MakeGrayscale(QPixmap& bitmap, TColor light, TColor dark) {
    if (bitmap.height() == 0) return;
    QImage image = bitmap.toImage();
    MakeGrayscale(image, light, dark);
    bitmap = QPixmap::fromImage(image);
}

void PaintSilhouette(QPainter& canvas, const QImage& mono, TColor color, int x, int y) {
    // The rows are read as QRgb below, which needs 32-bit pixels whatever format came in.
    const QImage source = mono.convertToFormat(QImage::Format_RGB32);
    // rgb() is fully opaque; the pixels set to 0 are fully transparent and leave the canvas as it
    // was.
    const QRgb brush = ToQColor(color).rgb();
    QImage shape(source.size(), QImage::Format_ARGB32);
    for (int row = 0; row < source.height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(shape.scanLine(row));
        for (int column = 0; column < source.width(); ++column)
            to[column] = (from[column] & 0x00FFFFFF) == 0 ? brush : 0;
    }
    canvas.drawImage(x, y, shape);
}

void PaintMaskSilhouette(QPainter& canvas, const QPixmap& glyph, TColor color, int x, int y) {
    const QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // Partly transparent edge pixels count as opaque from half alpha upwards.
    PaintSilhouette(canvas, MonochromeOf(image, [](QRgb p) { return qAlpha(p) >= 128; }), color, x, y);
}

void PaintShapeSilhouette(QPainter& canvas, const QPixmap& glyph, TColor color, int x, int y) {
    QImage drawn(glyph.size(), QImage::Format_RGB32);
    // Transparent parts of the glyph show this white and so drop out together with its white
    // pixels.
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        painter.drawPixmap(0, 0, glyph);
    }
    PaintSilhouette(canvas, MonochromeOf(drawn, [](QRgb p) { return (p & 0x00FFFFFF) != 0x00FFFFFF; }), color, x, y);
}

}  // namespace vantelm
