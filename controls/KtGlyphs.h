// Glyph pictures with a transparent colour, as the buttons' glyphs are made.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace vantelm {

// Every pixel of the transparent colour becomes transparent.
QPixmap GlyphWithTransparentColor(const QImage& picture, QColor transparent);

// A glyph without transparency of its own takes the colour of its
// bottom-left pixel as the transparent one.
QPixmap TransparentGlyph(const QPixmap& glyph);

}  // namespace vantelm
