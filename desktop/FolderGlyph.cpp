/*
 * Loads the built-in XPM image and makes its magenta pixels transparent.
 */
#include "desktop/FolderGlyph.h"

#include <QImage>

#include "desktop/FolderGlyph.xpm"

namespace vantelm {

QPixmap FolderGlyph() {
    // In ARGB32 each pixel is one QRgb with an alpha part, which the comparison and the write
    // below rely on.
    QImage glyph = QImage(kFolderGlyphXpm).convertToFormat(QImage::Format_ARGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == magenta) line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(glyph);
}

}  // namespace vantelm
