// Moving pixel rows between a bitmap and a packed byte buffer.
#pragma once

#include <cstdint>
#include <span>

#include "archive/imaging/Bitmap.h"

namespace vantelm {

// A rectangle as the platform gives it: right and bottom are outside.
struct TKtRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// Copies the rectangle's pixels between the bitmap and the buffer, which
// holds the whole rectangle top row first, (Right - Left) pixels a row, no
// padding. Parts of the rectangle outside the bitmap are skipped in the
// buffer, not compacted away. Pixels are bytes as the bitmap stores them
// (24-bit: blue, green, red). Only 8, 15, 16, 24 and 32-bit bitmaps can be
// copied; others fail with EAssertionFailed ("Assertion failure"), and so
// does a buffer too small for the rectangle.
void CopyPixels(std::span<uint8_t> buffer, TKtBitmap& bitmap, const TKtRect& rect, bool toBuffer);
// The reading direction, for a bitmap the caller cannot change.
void CopyPixels(std::span<uint8_t> buffer, const TKtBitmap& bitmap, const TKtRect& rect);

// The whole bitmap into the buffer.
void BitmapToBuffer(std::span<uint8_t> buffer, const TKtBitmap& bitmap);

}  // namespace vantelm
