/*
 * Puts a test's own colour table in place of the system colour source, and reads widgets and
 * pixels back as plain colour values.
 */
#include "tests/controls/ControlsKit.h"

#include <QWidget>

#include <utility>

#include "controls/SystemColors.h"

namespace vantelm::test {

FixedSystemColors::FixedSystemColors(std::map<int, TColor> colors) : FColors(std::move(colors)) {
    // Captures this and not a copy of the map, so a later Set shows at the next lookup. The
    // destructor therefore has to remove the source before the map goes.
    SetSystemColorSource([this](int index) {
        const auto found = FColors.find(index);
        return found == FColors.end() ? 0u : static_cast<uint32_t>(found->second);
    });
}

FixedSystemColors::~FixedSystemColors() { SetSystemColorSource({}); }

std::map<int, TColor> WorkedExampleDesktop() {
    return {
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
        {COLOR_BTNFACE, RGB(212, 208, 200)},
        {COLOR_MENU, RGB(212, 208, 200)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    };
}

QImage GrabImage(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TColor PixelColor(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace vantelm::test
