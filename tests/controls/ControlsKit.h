// Desktop colours fixed for a test, and pictures of widgets to look at.
#pragma once

#include <QImage>

#include <cstdint>
#include <map>

#include "controls/KtColors.h"

class QWidget;

namespace vantelm::test {

// Installs the given desktop colours (by Windows index) for as long as it
// lives; the palette is the source again afterwards.
class FixedSystemColors {
public:
    explicit FixedSystemColors(std::map<int, TColor> colors);
    ~FixedSystemColors();
    FixedSystemColors(const FixedSystemColors&) = delete;
    FixedSystemColors& operator=(const FixedSystemColors&) = delete;

    void Set(int index, TColor color) { FColors[index] = color; }

private:
    std::map<int, TColor> FColors;
};

// The desktop of the colour theme's worked example: highlight (10, 36, 106),
// button face and menu (212, 208, 200), button shadow (128, 128, 128).
std::map<int, TColor> WorkedExampleDesktop();

// What the widget paints, as it would appear on screen.
QImage GrabImage(QWidget& widget);

// A pixel as a colour value, for comparing with the colour routines.
TColor PixelColor(const QImage& image, int x, int y);

}  // namespace vantelm::test
