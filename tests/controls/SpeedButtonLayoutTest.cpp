/*
 * Checks where PlaceGlyphAndCaption puts a glyph and a caption inside a button, for each layout,
 * with a spacing of 4 and either a fixed margin or -1 for centring.
 */
#include <gtest/gtest.h>

#include "controls/KtSpeedButtonLayout.h"

namespace vantelm {
namespace {

TEST(SpeedButtonLayout, GlyphAndCaptionPositions) {
    struct Case {
        const char* name;
        QSize button;
        QSize glyph;
        QSize caption;
        TButtonLayout layout;
        int margin;
        QPoint glyphAt;
        QPoint captionAt;
    };
    const QSize glyph(16, 16), caption(30, 13);
    // Left centred: 16 + 4 + 30 = 50 wide, so the glyph starts at (80 - 50 + 1) / 2 = 15 and the
    // caption at 15 + 16 + 4 = 35. A fixed margin lies one pixel further in: 2 puts the glyph at
    // 3, or on the right at 80 - 16 - 2 - 1 = 61. An empty caption drops the spacing, so it starts
    // at 4 + 16 = 20.
    const Case cases[] = {
        {"left at margin 2", {80, 22}, glyph, caption, TButtonLayout::GlyphLeft, 2, {3, 3}, {23, 5}},
        {"left centred", {80, 22}, glyph, caption, TButtonLayout::GlyphLeft, -1, {15, 3}, {35, 5}},
        {"right centred", {80, 22}, glyph, caption, TButtonLayout::GlyphRight, -1, {49, 3}, {15, 5}},
        {"right at margin 2", {80, 22}, glyph, caption, TButtonLayout::GlyphRight, 2, {61, 3}, {27, 5}},
        {"top centred", {80, 40}, glyph, caption, TButtonLayout::GlyphTop, -1, {32, 4}, {25, 24}},
        {"bottom at margin 0", {80, 40}, glyph, caption, TButtonLayout::GlyphBottom, 0, {32, 23}, {25, 6}},
        {"no caption, no gap", {23, 22}, glyph, {0, 0}, TButtonLayout::GlyphLeft, -1, {4, 3}, {20, 11}},
        {"too narrow: halves truncate toward zero",
         {10, 22},
         glyph,
         {0, 0},
         TButtonLayout::GlyphLeft,
         -1,
         {-2, 3},
         {14, 11}},
    };
    for (const Case& c : cases) {
        const TButtonPlacement place = PlaceGlyphAndCaption(c.button, c.glyph, c.caption, c.layout, c.margin, 4);
        EXPECT_EQ(place.Glyph, c.glyphAt) << c.name;
        EXPECT_EQ(place.Caption.topLeft(), c.captionAt) << c.name;
        EXPECT_EQ(place.Caption.size(), c.caption) << c.name;
    }
}

}  // namespace
}  // namespace vantelm
