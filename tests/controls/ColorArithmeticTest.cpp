/*
 * Checks the colour routines against values worked out by hand: lightening, lightness, mixing by
 * weight or ratio, distance, and the lookup of system colours. The first two tests use plain RGB
 * values and need no desktop, while the last installs a fixed one so that its results do not
 * depend on the machine.
 */
#include <gtest/gtest.h>

#include "controls/KtColors.h"
#include "tests/controls/ControlsKit.h"

namespace vantelm {
namespace {

struct LightenCase {
    TColor color;
    int16_t delta;
    TColor expected;
};

TEST(ColorArithmetic, LightenColor) {
    const LightenCase cases[] = {
        {clBlack, 20, RGB(20, 20, 20)},
        {clBlack, -5, clBlack},
        {clWhite, 1, clWhite},
        {clWhite, 200, clWhite},
        {RGB(100, 50, 0), -60, clBlack},                // t falls below zero
        {RGB(200, 220, 255), -57, RGB(150, 165, 191)},  // lightness 227 down to 170
        {clBlack, 300, clWhite},                        // a grey has no level above 255
        {RGB(10, 36, 106), 0, RGB(10, 36, 106)},
    };
    for (const LightenCase& c : cases)
        EXPECT_EQ(LightenColor(c.color, c.delta), c.expected) << std::hex << c.color << " by " << std::dec << c.delta;
}

TEST(ColorArithmetic, LightnessMixesAndDistance) {
    // Lightness is the mean of the largest and smallest channel, rounded down: (10 + 106) / 2 =
    // 58.
    EXPECT_EQ(ColorLightness(RGB(10, 36, 106)), 58);
    EXPECT_EQ(ColorLightness(RGB(200, 220, 255)), 227);
    EXPECT_EQ(ColorLightness(RGB(255, 255, 254)), 254);  // 509 div 2

    const TColor a = RGB(212, 208, 200), b = RGB(128, 128, 128);
    EXPECT_EQ(MixRGB(a, b, 256), a);
    EXPECT_EQ(MixRGB(a, b, 0), b);
    // The weight of the first colour is in 256ths. For red, (212 * 190 + 128 * 66) / 256 = 190.3,
    // which gives 190.
    EXPECT_EQ(MixRGB(a, b, 190), RGB(190, 187, 181));
    EXPECT_EQ(MixByRatio(a, b, 1, 1), MixRGB(a, b, 128));
    // A ratio of 1 to 2 becomes the weight 256 / 3, cut to 85.
    EXPECT_EQ(MixByRatio(a, b, 1, 2), MixRGB(a, b, 85));
    EXPECT_EQ(MixByRatio(a, b, 0, 3), b);

    // The distance is the sum of squared channel differences, with no root taken.
    EXPECT_EQ(ColorDistance(RGB(183, 190, 211), RGB(212, 208, 200)), 29 * 29 + 18 * 18 + 11 * 11);
    EXPECT_EQ(ColorDistance(a, a), 0);
}

TEST(ColorArithmetic, SystemColorsTakeTheDesktopsValue) {
    test::FixedSystemColors desktop(test::WorkedExampleDesktop());
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(10, 36, 106));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(SystemColorValue(30)), clBlack);  // an index the desktop does not know
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(MixColors(clBtnFace, clBtnShadow, 190), RGB(190, 187, 181));
    EXPECT_EQ(ColorLightness(clHighlight), 58);
    EXPECT_EQ(ColorDistance(clBtnFace, clMenu), 0);
}

}  // namespace
}  // namespace vantelm
