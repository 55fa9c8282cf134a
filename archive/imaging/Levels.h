// The smaller levels of a bitmap record: each the source halved again.
#pragma once

#include <QRgb>

#include <cstdint>
#include <functional>
#include <span>

#include "archive/imaging/Bitmap.h"

namespace vantelm {

// Writes levels 1 to levelCount of source one after another into
// destination, top row first, one palette index a pixel. Level k is
// (width >> k) x (height >> k); each of its pixels is the rounded area
// average of the 2^k x 2^k source block it covers, computed from the source
// pixels themselves (not from the level before, which would round twice),
// mapped to the nearest palette colour. Both sides must be multiples of
// 2^levelCount.
// bandDone hears how many bands of 2^levelCount source rows are done.
void DrawSmallerLevels(const TKtBitmap& source, std::span<const QRgb> palette, int levelCount,
                       std::span<uint8_t> destination,
                       const std::function<void(int32_t done, int32_t bands)>& bandDone = {});

}  // namespace vantelm
