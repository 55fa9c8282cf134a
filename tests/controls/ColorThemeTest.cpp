/*
 * Checks how a theme turns its settings and the desktop's colours into effective colours. A
 * setting is either explicit or automatic; the effective colours are computed on construction, by
 * UpdateColors, or by CheckSystemColors when it finds a change. SetColor alone leaves them as they
 * were, so the tests recompute before reading them. The remaining tests cover copying and
 * resetting a theme and the shared default one.
 */
#include <QObject>

#include <gtest/gtest.h>

#include "controls/ControlErrors.h"
#include "controls/KtColorTheme.h"
#include "tests/controls/ControlsKit.h"

namespace vantelm {
namespace {

using enum TThemeColor;

class ColorTheme : public ::testing::Test {
protected:
    // The fixture holds just the desktop. Tests construct their themes themselves, so that they
    // can change the desktop first.
    test::FixedSystemColors desktop{test::WorkedExampleDesktop()};
};

TEST_F(ColorTheme, WorkedExampleGivesThePartsColours) {
    TKtColorTheme theme;
    // Later colours build on earlier ones, so one wrong step shows in several rows.
    // SelectedColor1, for example, mixes SelectedColor2 with white at 150: for red, (162 * 150 +
    // 255 * 106) / 256 = 200.5, cut to 200.
    const std::pair<TThemeColor, TColor> expected[] = {
        {GutterColor, RGB(190, 187, 181)},     {SelBorderColor, RGB(10, 36, 106)},
        {SelectedColor2, RGB(162, 171, 198)},  {SelectedColor1, RGB(200, 205, 221)},
        {LightColor, RGB(240, 241, 246)},      {DarkColor, RGB(125, 138, 176)},
        {CheckColor, RGB(196, 202, 219)},      {CheckedButtonColor, RGB(200, 203, 213)},
        {RaisedColor1, RGB(230, 229, 230)},    {RaisedColor2, RGB(108, 114, 132)},
        {SelButtonColor1, RGB(225, 228, 237)}, {SelButtonColor2, RGB(162, 171, 198)},
        {DisabledColor, RGB(128, 128, 128)},   {ButtonColor, RGB(212, 208, 200)},
        {MenuColor, RGB(212, 208, 200)},
    };
    for (const auto& [which, color] : expected)
        EXPECT_EQ(theme.EffectiveColor(which), color) << "colour " << static_cast<int>(which);
    EXPECT_EQ(theme.HighlightSnapshot(), RGB(10, 36, 106));
}

TEST_F(ColorTheme, BorderFromTheHighlightIsNoLighterThan170) {
    const std::pair<TColor, TColor> cases[] = {
        {RGB(200, 220, 255), RGB(150, 165, 191)},  // lightness 227
        {RGB(100, 240, 100), RGB(100, 240, 100)},  // lightness 170: as it is
        {RGB(10, 36, 106), RGB(10, 36, 106)},
    };
    for (const auto& [highlight, border] : cases) {
        // Has to come before the theme is constructed, which reads the highlight. The first case
        // is darkened by 227 - 170 = 57, and its result (150, 165, 191) has a lightness of exactly
        // 170.
        desktop.Set(COLOR_HIGHLIGHT, highlight);
        TKtColorTheme theme;
        EXPECT_EQ(theme.EffectiveColor(SelBorderColor), border);
        EXPECT_EQ(ColorLightness(theme.EffectiveColor(SelBorderColor)) <= 170, true);
    }
}

TEST_F(ColorTheme, GutterOnlyMixedWhenFaceEqualsMenu) {
    desktop.Set(COLOR_MENU, RGB(255, 255, 255));
    TKtColorTheme theme;
    // With a white menu the face no longer equals it, so the gutter is the plain button face. When
    // both are equal it is mixed with the button shadow instead, as in the worked example.
    EXPECT_EQ(theme.EffectiveColor(GutterColor), RGB(212, 208, 200));
}

TEST_F(ColorTheme, ExplicitColoursFeedTheDerivedOnes) {
    TKtColorTheme theme;
    theme.SetColor(SelectedColor2, RGB(0, 0, 255));
    theme.SetColor(ButtonColor, RGB(255, 255, 255));
    theme.UpdateColors();
    EXPECT_EQ(theme.EffectiveColor(SelectedColor2), RGB(0, 0, 255));
    EXPECT_EQ(theme.EffectiveColor(SelButtonColor2), RGB(0, 0, 255));
    EXPECT_EQ(theme.EffectiveColor(SelectedColor1), MixRGB(RGB(0, 0, 255), clWhite, 150));
    // CheckedButtonColor is mixed with ButtonColor, which is white here because it was set above.
    // SelectedColor1 in the line before takes white itself, whatever the button colour is.
    EXPECT_EQ(theme.EffectiveColor(CheckedButtonColor), MixRGB(theme.EffectiveColor(CheckColor), clWhite, 180));
}

TEST_F(ColorTheme, CheckSystemColorsTakesUpChanges) {
    TKtColorTheme theme;
    // Nothing has changed since construction, so there is nothing to recompute.
    EXPECT_FALSE(theme.CheckSystemColors());

    // An explicit colour shows at the next check.
    theme.SetColor(SelectedColor1, RGB(1, 2, 3));
    EXPECT_TRUE(theme.CheckSystemColors());
    EXPECT_EQ(theme.EffectiveColor(SelectedColor1), RGB(1, 2, 3));
    // One explicit colour causes a full recomputation, so DarkColor, which mixes the border with
    // SelectedColor1, follows it.
    EXPECT_EQ(theme.EffectiveColor(DarkColor), MixRGB(RGB(10, 36, 106), RGB(1, 2, 3), 100));

    // Back to Automatic alone is not noticed.
    theme.SetColor(SelectedColor1, clAutomatic);
    EXPECT_FALSE(theme.CheckSystemColors());
    // The setting is automatic again, but the effective colour keeps its old value until something
    // else triggers a recomputation.
    EXPECT_EQ(theme.EffectiveColor(SelectedColor1), RGB(1, 2, 3));

    // A new desktop highlight is, and brings the derived colours back.
    desktop.Set(COLOR_HIGHLIGHT, RGB(200, 220, 255));
    EXPECT_TRUE(theme.CheckSystemColors());
    EXPECT_EQ(theme.EffectiveColor(SelBorderColor), RGB(150, 165, 191));
    EXPECT_EQ(theme.HighlightSnapshot(), RGB(200, 220, 255));
    EXPECT_EQ(theme.EffectiveColor(SelectedColor1), MixRGB(theme.EffectiveColor(SelectedColor2), clWhite, 150));

    // A changed button face through the ButtonColor default.
    desktop.Set(COLOR_BTNFACE, RGB(240, 240, 240));
    EXPECT_TRUE(theme.CheckSystemColors());
    EXPECT_EQ(theme.EffectiveColor(ButtonColor), RGB(240, 240, 240));
}

TEST_F(ColorTheme, HighlightIsNotWatchedWithAnExplicitBorder) {
    TKtColorTheme theme;
    // The same value the border already had from the highlight, so the first check finds no
    // difference. After that a new highlight does not count as a change, because the border no
    // longer comes from it.
    theme.SetColor(SelBorderColor, RGB(10, 36, 106));
    EXPECT_FALSE(theme.CheckSystemColors());
    desktop.Set(COLOR_HIGHLIGHT, RGB(0, 0, 0));
    EXPECT_FALSE(theme.CheckSystemColors());
}

TEST_F(ColorTheme, AssignCopiesResetsOrRefuses) {
    TKtColorTheme source;
    source.SetColor(LightColor, RGB(9, 9, 9));
    source.SetGrayscaleDisable(false);
    // Brings the source's effective colours up to date first, so that the target can be seen to
    // take over both the setting and its effect.
    source.UpdateColors();
    TKtColorTheme target;
    target.Assign(&source);
    EXPECT_EQ(target.Color(LightColor), RGB(9, 9, 9));
    EXPECT_EQ(target.EffectiveColor(LightColor), RGB(9, 9, 9));
    EXPECT_FALSE(target.GrayscaleDisable());

    // Assigning null puts the settings back to their defaults but leaves the effective colours
    // alone.
    target.Assign(nullptr);
    EXPECT_EQ(target.Color(LightColor), clAutomatic);
    EXPECT_EQ(target.Color(DisabledColor), clBtnShadow);
    EXPECT_TRUE(target.GrayscaleDisable());
    EXPECT_EQ(target.EffectiveColor(LightColor), RGB(9, 9, 9));  // nothing recomputed

    QObject other;
    try {
        target.Assign(&other);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "a plain object was taken";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a QObject to a TKtColorTheme");
    }
}

TEST_F(ColorTheme, DefaultThemeIsShared) {
    EXPECT_EQ(&DefaultColorTheme(), &DefaultColorTheme());
    // Color gives the setting itself, here still the system colour and not the RGB value it stands
    // for.
    EXPECT_EQ(DefaultColorTheme().Color(ButtonColor), clBtnFace);
}

}  // namespace
}  // namespace vantelm
