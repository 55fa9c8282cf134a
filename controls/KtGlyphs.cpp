/*
 * Cuts the background out of glyph pictures by clearing each pixel whose colour, compared without
 * its alpha, equals a key colour.
 */
#include "controls/KtGlyphs.h"

namespace vantelm {

QPixmap GlyphWithTransparentColor(const QImage& picture, QColor transparent) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb() & 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((pixel[x] & 0x00FFFFFF) == key) pixel[x] = 0;
    }
    return QPixmap::fromImage(image);
}

QPixmap TransparentGlyph(const QPixmap& glyph) {
    // A glyph converted earlier has alpha by now and comes back unchanged, so repeated calls do no
    // harm.
    if (glyph.isNull() || glyph.hasAlphaChannel()) return glyph;
    const QImage picture = glyph.toImage();
    return GlyphWithTransparentColor(picture, picture.pixelColor(0, picture.height() - 1));
}

}  // namespace vantelm
