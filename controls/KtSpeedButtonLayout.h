// Where a button's glyph and caption go: the glyph beside or above the
// caption, centred or at a margin, with the spacing between them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantelm {

enum class TButtonLayout { GlyphLeft = 0, GlyphRight = 1, GlyphTop = 2, GlyphBottom = 3 };

struct TButtonPlacement {
    QPoint Glyph;
    QRect Caption;
};

// buttonSize is the client size; margin -1 centres glyph and caption together.
TButtonPlacement PlaceGlyphAndCaption(QSize buttonSize, QSize glyphSize, QSize captionSize, TButtonLayout layout,
                                      int margin, int spacing);

}  // namespace vantelm
