// Painting with the colour arithmetic: gradients, greyscale glyphs and
// one-colour silhouettes of glyphs.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

#include "controls/KtColors.h"

class QPainter;

namespace vantelm {

// Row by row from rect's top (exactly c1) to its last row (exactly c2); a
// single row takes the even mix.
void FillGradient(QPainter& canvas, const QRect& rect, TColor c1, TColor c2);

// Every pixel becomes a grey between dark and light by its lightness; the
// glyph's transparency stays as it was.
void MakeGrayscale(QImage& bitmap, TColor light, TColor dark);
void MakeGrayscale(QPixmap& bitmap, TColor light, TColor dark);

// Paints every black pixel of a monochrome picture in the colour, with the
// picture's top-left corner at (x, y), and leaves the canvas alone elsewhere.
void PaintSilhouette(QPainter& canvas, const QImage& mono, TColor color, int x, int y);
// The glyph's opaque pixels.
void PaintMaskSilhouette(QPainter& canvas, const QPixmap& glyph, TColor color, int x, int y);
// The glyph's opaque pixels that are not white.
void PaintShapeSilhouette(QPainter& canvas, const QPixmap& glyph, TColor color, int x, int y);

}  // namespace vantelm
