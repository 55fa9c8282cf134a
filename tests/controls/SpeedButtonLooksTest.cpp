// The looks of the speed button, painted and read back pixel by pixel. The
// tests run with the Fusion style, for which the desktop's themes count as
// on: the styled look is StyledOnXP's.
#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include <gtest/gtest.h>

#include "controls/KtGlyphs.h"
#include "controls/KtSpeedButton.h"
#include "tests/controls/ControlsKit.h"

namespace vantelm {
namespace {

using enum TThemeColor;
using test::PixelColor;

constexpr TColor kRed = RGB(255, 0, 0);

// Red, 16 by 16, with its last column transparent (magenta).
QPixmap RedGlyph() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // With the glyph painted at x 12, this column falls on x 27, where the tests expect the
    // background to show through.
    for (int y = 0; y < 16; ++y) picture.setPixelColor(15, y, QColor(255, 0, 255));
    return GlyphWithTransparentColor(picture, QColor(255, 0, 255));
}

// The button is declared last, so it is destroyed before the theme it points to.
class SpeedButtonLooks : public ::testing::Test {
protected:
    test::FixedSystemColors desktop{test::WorkedExampleDesktop()};
    TKtColorTheme theme;
    TKtSpeedButton button;

    SpeedButtonLooks() {
        // At this size the glyph covers x 12 to 27 and y 3 to 18, so column 5 shows the face alone
        // in the tests that keep the size.
        button.resize(40, 22);
        button.SetGlyph(RedGlyph());
        button.SetTransparent(false);
        button.SetStyledOnXP(true);
        button.SetColorTheme(&theme);
    }

    // Expected colours are read from the theme at the time of the check, so they follow any colour
    // a test sets.
    TColor C(TThemeColor which) const { return theme.EffectiveColor(which); }

    // The column at x from top to bottom.
    static std::vector<TColor> Column(const QImage& image, int x) {
        std::vector<TColor> column;
        for (int y = 0; y < image.height(); ++y) column.push_back(PixelColor(image, x, y));
        return column;
    }
};

TEST_F(SpeedButtonLooks, Normal) {
    QImage image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 0, 0), C(ButtonColor));
    EXPECT_EQ(PixelColor(image, 5, 0), C(ButtonColor));
    EXPECT_EQ(PixelColor(image, 12, 3), kRed);  // centred: ((40 - 16 + 1) div 2, (22 - 16 + 1) div 2)
    EXPECT_EQ(PixelColor(image, 27, 3), C(ButtonColor));
    // Just outside the glyph's top left corner; the hot look puts a shadow here, the normal one
    // nothing.
    EXPECT_EQ(PixelColor(image, 11, 2), C(ButtonColor));

    button.SetDrawFrame(true);
    image = test::GrabImage(button);
    const TColor idle = MixColors(clBtnShadow, C(ButtonColor), 180);
    EXPECT_EQ(PixelColor(image, 0, 0), C(ButtonColor));  // corners stay out of the frame
    // The six points lie next to the corners and touch all four edges, the last column being 39
    // and the last row 21.
    for (const auto& [x, y] : {std::pair{1, 0}, {38, 0}, {0, 1}, {39, 20}, {1, 21}, {38, 21}})
        EXPECT_EQ(PixelColor(image, x, y), idle) << x << "," << y;
}

TEST_F(SpeedButtonLooks, Hot) {
    // Makes the button hot without any mouse, because the themes count as on here.
    button.SetHighlightedXP(true);
    const QImage image = test::GrabImage(button);
    // Rows 1 and 20 are the first and last inside the frame, where the two face colours appear
    // unmixed.
    EXPECT_EQ(PixelColor(image, 5, 1), C(SelButtonColor1));
    EXPECT_EQ(PixelColor(image, 5, 20), C(SelButtonColor2));
    EXPECT_EQ(PixelColor(image, 5, 0), C(SelBorderColor));
    EXPECT_EQ(PixelColor(image, 39, 10), C(SelBorderColor));
    EXPECT_EQ(PixelColor(image, 12, 3), kRed);
    // The opaque part of the glyph is x 12 to 26, y 3 to 18. A shadow one pixel up and left begins
    // at (11, 2), and one pixel down and right ends at (27, 19), so each point is touched by one
    // shadow only.
    EXPECT_EQ(PixelColor(image, 11, 2), C(RaisedColor1));  // the raised glyph's shadows
    EXPECT_EQ(PixelColor(image, 27, 19), C(RaisedColor2));
}

TEST_F(SpeedButtonLooks, Pressed) {
    button.SetPressedLook(true);
    const QImage image = test::GrabImage(button);
    const std::vector<TColor> column = Column(image, 5);
    EXPECT_EQ(column[0], C(SelBorderColor));
    EXPECT_EQ(column[1], C(LightColor));
    EXPECT_EQ(column[4], C(CheckedButtonColor));
    EXPECT_EQ(column[10], C(CheckedButtonColor));
    EXPECT_EQ(column[17], C(CheckedButtonColor));
    EXPECT_EQ(column[20], C(DarkColor));
    EXPECT_EQ(column[21], C(SelBorderColor));
    EXPECT_EQ(PixelColor(image, 12, 3), kRed);
    // Row 19 is the second of two blend rows above the dark row 20, hence the ratio 1 to 2. A
    // raised glyph would have its shadow at this point.
    EXPECT_EQ(PixelColor(image, 27, 19), MixByRatio(C(CheckedButtonColor), C(DarkColor), 1, 2));  // plain glyph
    EXPECT_EQ(button.State(), TButtonState::Up);  // the pressed look is for the drawing only
}

TEST_F(SpeedButtonLooks, PressedBandsAtHeightsNineAndTen) {
    button.SetGlyph(QPixmap());
    button.SetPressedLook(true);
    const TColor sel = C(SelBorderColor), light = C(LightColor), checked = C(CheckedButtonColor), dark = C(DarkColor);
    const auto mix = [](TColor a, TColor b, int ka, int kb) { return MixByRatio(a, b, ka, kb); };
    // The colours are listed from the top row down, frame rows included. At height 10 both blends
    // take two rows, 2 to 1 and then 1 to 2. At height 9 the upper blend shrinks to a single even
    // mix while the lower one keeps both rows.
    const std::pair<int, std::vector<TColor>> cases[] = {
        {9,
         {sel, light, mix(light, checked, 1, 1), checked, checked, mix(checked, dark, 2, 1), mix(checked, dark, 1, 2),
          dark, sel}},
        {10,
         {sel, light, mix(light, checked, 2, 1), mix(light, checked, 1, 2), checked, checked, mix(checked, dark, 2, 1),
          mix(checked, dark, 1, 2), dark, sel}},
    };
    for (const auto& [height, rows] : cases) {
        button.resize(30, height);
        EXPECT_EQ(Column(test::GrabImage(button), 5), rows) << "height " << height;
    }
}

TEST_F(SpeedButtonLooks, Disabled) {
    button.setEnabled(false);
    QImage image = test::GrabImage(button);
    const TColor light = RGB(206, 206, 206), dark = RGB(128, 128, 128);  // lightness of face and shadow
    // Red comes out as a grey between the two, placed by its lightness, so another glyph colour
    // would need another expected value.
    EXPECT_EQ(PixelColor(image, 12, 3), MixRGB(light, dark, ColorLightness(kRed) + 1));
    EXPECT_EQ(PixelColor(image, 5, 0), C(ButtonColor));
    EXPECT_EQ(button.State(), TButtonState::Disabled);

    // Down: the disabled-down frame, which the idle frame replaces.
    button.setEnabled(true);
    // The group has to be set before SetDown, because a button without a group does not go down.
    button.SetGroupIndex(1);
    button.SetDown(true);
    button.setEnabled(false);
    image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 5, 0), MixColors(C(DisabledColor), C(ButtonColor), 160));
    button.SetDrawFrame(true);
    image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 5, 0), MixColors(clBtnShadow, C(ButtonColor), 180));
}

TEST_F(SpeedButtonLooks, ExclusiveButNotHotGetsTheIdleFrameOverThePressedOne) {
    button.SetGroupIndex(1);
    button.SetDown(true);
    QImage image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 5, 0), C(SelBorderColor));
    EXPECT_EQ(PixelColor(image, 5, 1), C(LightColor));
    button.SetDrawFrame(true);
    image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 5, 0), MixColors(clBtnShadow, C(ButtonColor), 180));
}

TEST_F(SpeedButtonLooks, GlyphAtItsMarginBesideTheCaption) {
    button.resize(80, 22);
    button.setText("Open");
    button.SetMargin(2);
    const QImage image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 2, 3), C(ButtonColor));
    EXPECT_EQ(PixelColor(image, 3, 3), kRed);
    // The glyph starts at x 3, so its last opaque column is 3 + 14 = 17 and its last row 3 + 15 =
    // 18. Column 18 is the transparent one.
    EXPECT_EQ(PixelColor(image, 17, 18), kRed);
    EXPECT_EQ(PixelColor(image, 18, 18), C(ButtonColor));
}

TEST_F(SpeedButtonLooks, ExplicitColourShowsAtTheNextPaint) {
    // The button already holds this theme and is not told of the change; it has to pick the colour
    // up while painting.
    theme.SetColor(ButtonColor, RGB(0, 128, 0));
    const QImage image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 5, 0), RGB(0, 128, 0));
}

TEST_F(SpeedButtonLooks, StyledLookFollowsTheThemesSetting) {
    const std::unique_ptr<QStyle> classic(QStyleFactory::create("Windows"));
    button.setStyle(classic.get());
    button.SetPressedLook(true);
    EXPECT_FALSE(button.EffectiveStyled());  // StyledOnXP only
    EXPECT_NE(PixelColor(test::GrabImage(button), 5, 1), C(LightColor));
    // Styled holds whatever the themes say, so the pressed band returns although the classic style
    // is still set.
    button.SetStyled(true);
    EXPECT_EQ(PixelColor(test::GrabImage(button), 5, 1), C(LightColor));
    // classic is destroyed at the end of this test but the fixture's button lives on after it, and
    // Qt does not take ownership of a widget's style.
    button.setStyle(nullptr);
}

TEST_F(SpeedButtonLooks, PlainLookShiftsThePressedGlyph) {
    button.SetStyledOnXP(false);
    QImage image = test::GrabImage(button);
    EXPECT_EQ(PixelColor(image, 12, 3), kRed);
    EXPECT_NE(PixelColor(image, 27, 4), kRed);
    button.SetPressedLook(true);
    image = test::GrabImage(button);
    EXPECT_NE(PixelColor(image, 12, 3), kRed);
    // The pressed glyph moves one pixel right and down, to (13, 4). Its last opaque column is then
    // 13 + 14 = 27, which was transparent before, and (12, 3) is left bare.
    EXPECT_EQ(PixelColor(image, 27, 4), kRed);
    button.setEnabled(false);
    image = test::GrabImage(button);
    EXPECT_NE(PixelColor(image, 12, 3), kRed);  // the style's disabled form
}

}  // namespace
}  // namespace vantelm
