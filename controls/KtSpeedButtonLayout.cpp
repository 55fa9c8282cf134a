/*
 * Works out where a button's glyph and caption go. PlaceAlong puts them one after the other along
 * the axis the layout names, and across it each is centred by itself. Nothing is clipped, so
 * contents larger than the button can get negative positions.
 */
#include "controls/KtSpeedButtonLayout.h"

namespace vantelm {

namespace {

struct TAxisPlacement {
    int Glyph;
    int Caption;
};

// Positions along the axis on which glyph and caption follow each other.
// Halving truncates toward zero, also below zero.
TAxisPlacement PlaceAlong(int available, int glyphSize, int captionSize, bool glyphLast, int margin, int spacing) {
    // The spacing counts only between two parts: a 16 pixel glyph alone in 23 pixels is centred at
    // (23 - 16 + 1) / 2 = 4.
    const int gap = captionSize != 0 && glyphSize != 0 ? spacing : 0;
    const int total = captionSize + glyphSize + gap;
    TAxisPlacement placement{};
    if (!glyphLast) {
        placement.Glyph = margin < 0 ? (available - total + 1) / 2 : margin + 1;
        placement.Caption = placement.Glyph + glyphSize + gap;
    } else {
        // Mirrors the near-side margin: with 60 available, a total of 40 and margin 3, the pair
        // starts at 16 and ends at 56, which leaves margin + 1 = 4 pixels at the far edge.
        placement.Caption = margin < 0 ? (available - total + 1) / 2 : available - total - margin - 1;
        placement.Glyph = placement.Caption + captionSize + gap;
    }
    return placement;
}

}  // namespace

TButtonPlacement PlaceGlyphAndCaption(QSize buttonSize, QSize glyphSize, QSize captionSize, TButtonLayout layout,
                                      int margin, int spacing) {
    const int w = buttonSize.width(), h = buttonSize.height();
    TButtonPlacement placement;
    if (layout == TButtonLayout::GlyphLeft || layout == TButtonLayout::GlyphRight) {
        const TAxisPlacement x =
            PlaceAlong(w, glyphSize.width(), captionSize.width(), layout == TButtonLayout::GlyphRight, margin, spacing);
        placement.Glyph = QPoint(x.Glyph, (h - glyphSize.height() + 1) / 2);
        placement.Caption = QRect(QPoint(x.Caption, (h - captionSize.height() + 1) / 2), captionSize);
    } else {
        const TAxisPlacement y = PlaceAlong(h, glyphSize.height(), captionSize.height(),
                                            layout == TButtonLayout::GlyphBottom, margin, spacing);
        placement.Glyph = QPoint((w - glyphSize.width() + 1) / 2, y.Glyph);
        placement.Caption = QRect(QPoint((w - captionSize.width() + 1) / 2, y.Caption), captionSize);
    }
    return placement;
}

}  // namespace vantelm
