/*
 * Does the integer colour arithmetic the theme and painting code rest on. MixRGB reads channels
 * straight from its arguments, so system colours must go through ColorToRGB first, as MixColors
 * does; the lightness and distance functions resolve them themselves.
 */
#include "controls/KtColors.h"

#include <algorithm>

namespace vantelm {

// A negative value denotes a system colour, with its index in the low byte.
TColor ColorToRGB(TColor c) { return c < 0 ? static_cast<TColor>(SystemColor(c & 0xFF) & 0xFFFFFF) : c; }

QColor ToQColor(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

int ColorLightness(TColor c) {
    const TColor rgb = ColorToRGB(c);
    const int r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    return (std::min({r, g, b}) + std::max({r, g, b})) / 2;
}

TColor LightenColor(TColor c, int16_t delta) {
    const TColor rgb = ColorToRGB(c);
    const int r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    const int maximum = std::max({r, g, b});
    const int sum = maximum + std::min({r, g, b});
    if (sum == 0) {
        // A grey has at most level 255; a larger delta would spill into the
        // neighbouring channels.
        const int level = std::clamp<int>(delta, 0, 255);
        return RGB(level, level, level);
    }
    // Scale in 256ths that shifts lightness by delta: RGB(100, 50, 0) with delta 25 gets t = 384
    // and becomes RGB(150, 75, 0), from lightness 50 to 75.
    int t = 256 + (512 * delta) / sum;
    // Caps the scale so that the largest channel stays within 255.
    if (maximum * t > 65535) t = 65535 / maximum;
    if (t <= 0) return clBlack;
    return RGB(r * t / 256, g * t / 256, b * t / 256);
}

TColor MixRGB(TColor a, TColor b, int w) {
    // w is the share of a in 256ths: 256 gives a, 0 gives b.
    const auto mix = [w](int x, int y) { return (x * w + y * (256 - w)) / 256; };
    return RGB(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

TColor MixColors(TColor a, TColor b, int w) { return MixRGB(ColorToRGB(a), ColorToRGB(b), w); }

// ka + kb must not be zero.
TColor MixByRatio(TColor a, TColor b, int ka, int kb) { return MixRGB(a, b, ka * 256 / (ka + kb)); }

int ColorDistance(TColor a, TColor b) {
    const TColor x = ColorToRGB(a), y = ColorToRGB(b);
    const auto square = [](int d) { return d * d; };
    return square(RedOf(x) - RedOf(y)) + square(GreenOf(x) - GreenOf(y)) + square(BlueOf(x) - BlueOf(y));
}

}  // namespace vantelm
