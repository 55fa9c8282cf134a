#include "controls/SpinGlyphs.h"

namespace vantelm {
namespace {

// Black arrows on white; the buttons take white as transparent.
const char* const UpGlyph[] = {
    "7 5 2 1", "X c #000000", ". c #FFFFFF", "...X...", "..XXX..", ".XXXXX.", "XXX.XXX", ".......",
};

const char* const DownGlyph[] = {
    "7 5 2 1", "X c #000000", ". c #FFFFFF", "XXX.XXX", ".XXXXX.", "..XXX..", "...X...", ".......",
};

}  // namespace

QImage LoadGlyphResource(const QString& name) {
    if (name == QLatin1String("KTUPGLYPH")) return QImage(UpGlyph);
    if (name == QLatin1String("KTDOWNGLYPH")) return QImage(DownGlyph);
    return {};
}

}  // namespace vantelm
