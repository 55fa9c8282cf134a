// Reducing a bitmap to 8 bits per pixel with a palette of its own.
#pragma once

#include <cstdint>
#include <functional>

#include "archive/imaging/Bitmap.h"

namespace vantelm {

// Steps done of a reduction's steps, as it goes.
using TKtReductionProgress = std::function<void(int32_t done, int32_t steps)>;

// An 8-bit copy of the bitmap:
// - an 8-bit bitmap is copied with its palette and pixel indices unchanged;
// - a bitmap of at most 256 distinct colours keeps every colour exactly, its
//   palette the colours in the order the rows first show them;
// - above that the palette of up to 256 colours is Wu's (WuPalette.h)
//   brought closer by k-means (PaletteRefinement.h), and every pixel is
//   mapped to its nearest entry, without dithering. progress hears of
//   each step of that.
TKtBitmap ReduceTo8Bit(const TKtBitmap& bitmap, const TKtReductionProgress& progress = {});

}  // namespace vantelm
