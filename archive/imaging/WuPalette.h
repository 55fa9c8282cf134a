// A first palette for an image of many colours: Xiaolin Wu's quantiser
// ("Efficient Statistical Computations for Optimal Color Quantization",
// Graphics Gems II). The colour cube, at 64 levels a channel, is cut again
// and again in two, each time the box whose cut lowers the squared error
// most, at the place where it lowers it most; every box gives its mean.
// Fast and close to the least squared error; PaletteRefinement.h takes it
// the rest of the way.
#pragma once

#include <QImage>
#include <QRgb>

#include <vector>

namespace vantelm {

// At most colours entries (fewer when the image has fewer boxes to cut),
// from an image of Format_RGB32.
std::vector<QRgb> WuPalette(const QImage& rgb32, int colours);

}  // namespace vantelm
