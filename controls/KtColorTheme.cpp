/*
 * Holds the theme's colours twice, as set and as the RGB values painted with, and draws glyphs
 * with the latter. SetColor and ResetDefaults touch the stored values alone, so UpdateColors must
 * run before a change shows. CheckSystemColors compares the effective values with the present
 * system colours and calls UpdateColors if something moved. The derivations build on one another,
 * from the highlight through the border to the selection colours and on to the button and raised
 * ones, which makes their order part of the result.
 */
#include "controls/KtColorTheme.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>

#include "controls/ControlErrors.h"
#include "controls/KtColorPainting.h"

namespace vantelm {

namespace {

using enum TThemeColor;

// The colours CheckSystemColors takes up again, in its order.
constexpr TThemeColor kCheckedColors[] = {
    SelectedColor1, SelectedColor2, SelBorderColor,     SelButtonColor1, SelButtonColor2, LightColor,    DarkColor,
    CheckColor,     ButtonColor,    CheckedButtonColor, RaisedColor1,    RaisedColor2,    DisabledColor, MenuColor,
};

TColor Grey(int level) { return RGB(level, level, level); }

}  // namespace

TKtColorTheme::TKtColorTheme(QObject* owner) : QObject(owner) {
    // The stored colours must be in place before UpdateColors resolves them.
    ResetDefaults();
    UpdateColors();
}

TColor TKtColorTheme::DefaultColor(TThemeColor which) {
    switch (which) {
        // UpdateColors has no derivation for these three; they are the base the others are mixed
        // from, so they default to system colours.
        case DisabledColor: return clBtnShadow;
        case ButtonColor: return clBtnFace;
        case MenuColor: return clMenu;
        default: return clAutomatic;
    }
}

void TKtColorTheme::ResetDefaults() {
    for (size_t i = 0; i < kThemeColorCount; ++i) FColors[i] = DefaultColor(static_cast<TThemeColor>(i));
    FGrayscaleDisable = true;
    FRaisedGlyphs = true;
}

void TKtColorTheme::Assign(const QObject* source) {
    if (source == nullptr) {
        ResetDefaults();
        return;
    }
    // The cast yields null for a QObject of another class, which is then refused before anything
    // is changed.
    const auto* theme = qobject_cast<const TKtColorTheme*>(source);
    if (theme == nullptr)
        throw EConvertError(
            FormatText("Cannot assign a %s to a %s", source->metaObject()->className(), "TKtColorTheme"));
    FColors = theme->FColors;
    // The effective values are copied too, so the target can paint without a call to UpdateColors.
    FEffective = theme->FEffective;
    FHighlightSnapshot = theme->FHighlightSnapshot;
    FGrayscaleDisable = theme->FGrayscaleDisable;
    FRaisedGlyphs = theme->FRaisedGlyphs;
}

// Mixed toward white, then moved back toward the border colour until it
// stands out from the menu and the gutter, which the border itself does.
void TKtColorTheme::DeriveSelectedColor2() {
    const TColor border = EffectiveColor(SelBorderColor);
    TColor& selected = Effective(SelectedColor2);
    // 75/256 of the border colour, the rest white.
    selected = MixRGB(border, clWhite, 75);
    for (const TThemeColor reference : {MenuColor, GutterColor}) {
        const TColor against = EffectiveColor(reference);
        // The skip guarantees that the loop below ends: selected starts no darker than the border
        // in any channel and, rounding down, sinks to it, and the border is more than 2000 away,
        // well past 1100. The distances are squares.
        if (ColorDistance(border, against) <= 2000) continue;
        while (ColorDistance(selected, against) < 1100) selected = MixRGB(border, selected, 30);
    }
}

void TKtColorTheme::UpdateColors() {
    // Explicit colours are resolved first because the derivations read them.
    for (size_t i = 0; i < kThemeColorCount; ++i)
        if (FColors[i] != clAutomatic) FEffective[i] = ColorToRGB(FColors[i]);

    // Leaves explicit colours alone; value runs just for automatic ones.
    const auto derive = [this](TThemeColor which, auto value) {
        if (IsAutomatic(which)) Effective(which) = value();
    };
    const auto e = [this](TThemeColor which) { return EffectiveColor(which); };

    derive(SelBorderColor, [] {
        const TColor highlight = ColorToRGB(clHighlight);
        const int lightness = ColorLightness(highlight);
        // Brings a bright highlight down to a lightness of about 170: RGB(200, 220, 240) has 220,
        // is changed by -50 and becomes RGB(154, 170, 185).
        return lightness > 170 ? LightenColor(highlight, static_cast<int16_t>(170 - lightness)) : highlight;
    });
    derive(GutterColor, [&] {
        const TColor face = ColorToRGB(clBtnFace);
        // A gutter equal to the menu would be invisible, so it is shaded: face 240 with a disabled
        // colour of 160 gives 219.
        return face == e(MenuColor) ? MixRGB(face, e(DisabledColor), 190) : face;
    });
    // Needs the border, menu and gutter colours, so it cannot move above them.
    if (IsAutomatic(SelectedColor2)) DeriveSelectedColor2();
    derive(SelectedColor1, [&] { return MixRGB(e(SelectedColor2), clWhite, 150); });
    derive(LightColor, [&] { return MixRGB(e(SelectedColor2), clWhite, 40); });
    derive(DarkColor, [&] { return MixRGB(e(SelBorderColor), e(SelectedColor1), 100); });
    derive(CheckColor, [&] { return MixRGB(e(SelectedColor2), clWhite, 160); });
    derive(CheckedButtonColor, [&] { return MixRGB(e(CheckColor), e(ButtonColor), 180); });
    derive(RaisedColor1, [&] { return MixRGB(e(LightColor), e(ButtonColor), 170); });
    derive(RaisedColor2, [&] { return LightenColor(e(SelectedColor2), -60); });
    derive(SelButtonColor1, [&] { return MixRGB(e(SelectedColor1), e(LightColor), 90); });
    derive(SelButtonColor2, [&] { return e(SelectedColor2); });

    // The value CheckSystemColors compares with next time; disabled glyphs also use it for their
    // offset silhouette.
    FHighlightSnapshot = ColorToRGB(clHighlight);
}

bool TKtColorTheme::CheckSystemColors() {
    bool changed = false;
    const auto takeUp = [&changed](TColor& stored, TColor current) {
        if (stored != current) changed = true;
        stored = current;
    };
    // The highlight enters the derivations through the automatic border colour, so an explicit
    // border makes a change of it irrelevant.
    if (IsAutomatic(SelBorderColor)) takeUp(FHighlightSnapshot, ColorToRGB(clHighlight));
    for (const TThemeColor which : kCheckedColors)
        if (!IsAutomatic(which)) takeUp(Effective(which), ColorToRGB(Color(which)));
    // The explicit values are already stored by now; this recomputes the automatic ones that
    // depend on them.
    if (changed) UpdateColors();
    return changed;
}

void TKtColorTheme::DrawGlyph(QPainter& canvas, int x, int y, QPixmap& glyph, uint16_t state, TColor back,
                              bool inPlace) {
    // Tested first, so a disabled glyph is never drawn raised, even when it is also selected or
    // hot.
    if (state & ODS_DISABLED) {
        if (!FGrayscaleDisable) {
            // The highlight silhouette lies one pixel lower and is painted first, so it shows as
            // an edge under the second one.
            PaintShapeSilhouette(canvas, glyph, FHighlightSnapshot, x, y + 1);
            PaintShapeSilhouette(canvas, glyph, EffectiveColor(DisabledColor), x, y);
            return;
        }
        const int backLevel = ColorLightness(ColorToRGB(back));
        const int disabledLevel = ColorLightness(EffectiveColor(DisabledColor));
        // Sorting the two levels keeps bright pixels bright on any background: with back 240 and
        // disabled 160, white becomes 240 and black 160.
        const TColor light = Grey(std::max(backLevel, disabledLevel));
        const TColor dark = Grey(std::min(backLevel, disabledLevel));
        if (inPlace) {
            MakeGrayscale(glyph, light, dark);
            canvas.drawPixmap(x, y, glyph);
        } else {
            // MakeGrayscale assigns a new pixmap to copy, so the caller's glyph keeps its colours.
            QPixmap copy = glyph;
            MakeGrayscale(copy, light, dark);
            canvas.drawPixmap(x, y, copy);
        }
        return;
    }
    if ((state & (ODS_SELECTED | ODS_HOTLIGHT)) && FRaisedGlyphs) {
        // Two silhouettes shifted to opposite corners leave a light and a dark rim around the
        // glyph drawn over them.
        PaintMaskSilhouette(canvas, glyph, EffectiveColor(RaisedColor1), x - 1, y - 1);
        PaintMaskSilhouette(canvas, glyph, EffectiveColor(RaisedColor2), x + 1, y + 1);
    }
    canvas.drawPixmap(x, y, glyph);
}

TKtColorTheme& DefaultColorTheme() {
    static const std::unique_ptr<TKtColorTheme> theme = std::make_unique<TKtColorTheme>();
    return *theme;
}

}  // namespace vantelm
