// Colour values as the maker's controls store them, and the integer colour
// arithmetic of the styled look. Every routine works on the three channel
// bytes of a colour's RGB form and truncates its divisions, so that the same
// desktop colours always give the same derived colours.
#pragma once

#include <QColor>

#include <cstdint>

#include "controls/SystemColors.h"

namespace vantelm {

// 0x00BBGGRR an RGB colour; 0xFF0000nn (negative) the desktop colour with
// index nn; 0x20000000 Automatic (derive this colour).
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clAutomatic = 0x20000000;

constexpr TColor SystemColorValue(int index) {
    return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index & 0xFF));
}
inline constexpr TColor clMenu = SystemColorValue(COLOR_MENU);
inline constexpr TColor clHighlight = SystemColorValue(COLOR_HIGHLIGHT);
inline constexpr TColor clBtnFace = SystemColorValue(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColorValue(COLOR_BTNSHADOW);

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// The current desktop colour for a system colour, the value itself otherwise.
TColor ColorToRGB(TColor c);
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

int ColorLightness(TColor c);
// A colour whose lightness is about that of c plus delta.
TColor LightenColor(TColor c, int16_t delta);
// w is the weight of a out of 256.
TColor MixRGB(TColor a, TColor b, int w);
TColor MixColors(TColor a, TColor b, int w);
TColor MixByRatio(TColor a, TColor b, int ka, int kb);
// The squared distance of the two RGB forms.
int ColorDistance(TColor a, TColor b);

}  // namespace vantelm
