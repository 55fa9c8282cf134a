// The pictures the viewer shows: decoded records as images, the pixels that
// differ marked over them, palettes as swatches.
#pragma once

#include <QImage>
#include <array>
#include <vector>

#include "archive/records/RecordDecode.h"

namespace vantelm {

// Indexed images with their palette, 24-bit ones as they are.
QImage ImageOf(const TKtDecodedImage& image);

// image scaled by factor (pixels stay sharp), the marked pixels filled
// with a colour that stands out when marks is not empty.
QImage ZoomedWithMarks(const QImage& image, double factor, const std::vector<bool>& marks);

// 16 x 16 swatches in palette order; marked entries are crossed.
QImage PaletteSwatches(const TKtRgbPalette& palette, const std::array<bool, 256>& marks);

}  // namespace vantelm
