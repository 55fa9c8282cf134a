// The colours of the buttons' styled look. Each colour is explicit or
// Automatic; Automatic ones are derived from the desktop's highlight, button
// face, menu and button shadow colours, so that the styled look follows the
// user's colour scheme.
#pragma once

#include <QObject>

#include <array>
#include <cstdint>

#include "controls/KtColors.h"

class QPainter;
class QPixmap;

namespace vantelm {

// The owner-draw state bits DrawGlyph looks at.
inline constexpr uint16_t ODS_SELECTED = 0x0001;
inline constexpr uint16_t ODS_DISABLED = 0x0004;
inline constexpr uint16_t ODS_HOTLIGHT = 0x0040;

// The fifteen colours, in the theme's order.
enum class TThemeColor {
    SelectedColor1,
    SelectedColor2,
    SelBorderColor,
    SelButtonColor1,
    SelButtonColor2,
    LightColor,
    DarkColor,
    CheckColor,
    CheckedButtonColor,
    RaisedColor1,
    RaisedColor2,
    DisabledColor,
    ButtonColor,
    MenuColor,
    GutterColor,
};
inline constexpr size_t kThemeColorCount = 15;

class TKtColorTheme : public QObject {
    Q_OBJECT

public:
    explicit TKtColorTheme(QObject* owner = nullptr);

    // Nothing resets the defaults; another theme is copied whole; anything
    // else is refused with EConvertError.
    void Assign(const QObject* source);
    void ResetDefaults();
    void UpdateColors();
    // Takes up changed explicit colours and a changed desktop highlight;
    // whether anything changed.
    bool CheckSystemColors();

    // The stored property; setting it recomputes nothing.
    TColor Color(TThemeColor which) const { return FColors[Index(which)]; }
    void SetColor(TThemeColor which, TColor value) { FColors[Index(which)] = value; }
    // The RGB value everything paints with.
    TColor EffectiveColor(TThemeColor which) const { return FEffective[Index(which)]; }
    TColor HighlightSnapshot() const { return FHighlightSnapshot; }

    bool GrayscaleDisable() const { return FGrayscaleDisable; }
    void SetGrayscaleDisable(bool value) { FGrayscaleDisable = value; }
    bool RaisedGlyphs() const { return FRaisedGlyphs; }
    void SetRaisedGlyphs(bool value) { FRaisedGlyphs = value; }

    // The glyph in its normal, raised (ODS_SELECTED or ODS_HOTLIGHT) or
    // disabled (ODS_DISABLED) form. inPlace lets a disabled form recolour
    // the given glyph instead of a copy.
    void DrawGlyph(QPainter& canvas, int x, int y, QPixmap& glyph, uint16_t state, TColor back, bool inPlace);

    static TColor DefaultColor(TThemeColor which);

private:
    static size_t Index(TThemeColor which) { return static_cast<size_t>(which); }
    bool IsAutomatic(TThemeColor which) const { return Color(which) == clAutomatic; }
    TColor& Effective(TThemeColor which) { return FEffective[Index(which)]; }
    void DeriveSelectedColor2();

    std::array<TColor, kThemeColorCount> FColors{};
    std::array<TColor, kThemeColorCount> FEffective{};
    TColor FHighlightSnapshot = clBlack;
    bool FGrayscaleDisable = true;
    bool FRaisedGlyphs = true;
};

// The theme of every button that has none of its own; made on first use.
TKtColorTheme& DefaultColorTheme();

}  // namespace vantelm
