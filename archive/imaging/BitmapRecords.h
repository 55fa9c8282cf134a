// The records that the LOD archive kinds store for added bitmaps. Like the
// other record writers (archive/records/LodRecords.h) each appends its bytes
// after the record's current content and leaves the record positioned at
// its end.
#pragma once

#include <cstdint>
#include <functional>

#include "archive/imaging/Bitmap.h"
#include "platform/MemoryStream.h"

namespace vantelm {

// The old-style record (LOD TypeIndex 0): pixel data length, width, height
// (32-bit each), then the rows without padding, one palette index a pixel
// followed by the 768-byte palette for an 8-bit bitmap, blue, green, red
// otherwise. A bitmap that is not 8-bit is converted to 24 bits: a copy of
// it when keepBitmap is true, the bitmap itself when false.
void WriteOldBitmapRecord(TKtBitmap& bitmap, TMemoryStream& record, bool keepBitmap);

// The bitmap record (LOD TypeIndex 1, 2, 9): a 32-byte header, the pixels of
// an 8-bit copy of the bitmap (with three smaller levels for TypeIndex 1
// when both sides are multiples of 8), then that copy's palette. Sides
// above 32767 fail with EKtLodException before anything is written: the
// header holds them as signed 16-bit values. progress, when set, hears of
// the colour reduction and the smaller levels as they go, in thousandths.
void WriteBitmapRecord(const TKtBitmap& bitmap, TMemoryStream& record, uint8_t typeIndex,
                       const std::function<void(int32_t done, int32_t steps)>& progress = {});

// The sprite record (LOD TypeIndex 3, 4): header, a line table giving each
// row's span of non-zero (non-transparent) pixels, then the spans packed.
// Fails with EKtLodException for palette index 0, for a bitmap that is not
// 8-bit, and for sides above 65535 (the header's 16-bit fields), all before
// anything is written.
void WriteSpriteRecord(const TKtBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex);

}  // namespace vantelm
