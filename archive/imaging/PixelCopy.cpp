/*
 * Moves pixel rows between a bitmap and a packed buffer in either direction. ForEachClippedRow
 * does the checks, the clipping and the offsets, then hands each remaining row to a callback that
 * does one memcpy, so both directions share the same arithmetic. The buffer is measured against
 * the whole rectangle before the first row is copied, which keeps every offset inside it.
 */
#include "archive/imaging/PixelCopy.h"

#include <algorithm>
#include <cstring>

#include "platform/Exceptions.h"

namespace vantelm {

namespace {

int32_t BytesPerPixel(const TKtBitmap& bitmap) {
    switch (EffectivePixelFormat(bitmap)) {
        case TPixelFormat::pf8bit: return 1;
        case TPixelFormat::pf15bit:
        case TPixelFormat::pf16bit: return 2;
        case TPixelFormat::pf24bit: return 3;
        case TPixelFormat::pf32bit: return 4;
        default: throw EAssertionFailed();
    }
}

// Calls copy(bitmapRow, bufferOffset, byteCount) for every row of the
// rectangle that lies inside the bitmap.
template <typename CopyRow>
void ForEachClippedRow(size_t bufferSize, const TKtBitmap& bitmap, const TKtRect& rect, CopyRow copy) {
    const int32_t width = bitmap.Width(), height = bitmap.Height();
    // Comes before the format and size checks, so a rectangle wholly outside the bitmap returns
    // quietly even with an unsupported format or a short buffer.
    if (width == 0 || height == 0 || rect.Left >= width || rect.Top >= height || rect.Right <= 0 || rect.Bottom <= 0)
        return;
    const int64_t bpp = BytesPerPixel(bitmap);
    const int64_t bufferRow = std::max<int64_t>(0, static_cast<int64_t>(rect.Right) - rect.Left) * bpp;
    const int64_t rows = std::max<int64_t>(0, static_cast<int64_t>(rect.Bottom) - rect.Top);
    if (static_cast<uint64_t>(bufferRow * rows) > bufferSize) throw EAssertionFailed();
    const int32_t left = std::max(rect.Left, 0), right = std::min(rect.Right, width);
    const int32_t top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, height);
    // By now the rectangle overlaps the bitmap's range, so this catches an empty or inverted one
    // (Right <= Left).
    if (left >= right) return;
    const int64_t count = (static_cast<int64_t>(right) - left) * bpp;
    for (int32_t y = top; y < bottom; ++y) {
        // Offsets count from the unclipped corner. For a 24-bit bitmap 2 wide and a rectangle with
        // Left -1, Right 3, Top 0, bufferRow is 12 and row 0 starts at byte 3 for 6 bytes; bytes
        // 0-2 and 9-11 stay untouched.
        const int64_t at =
            (static_cast<int64_t>(y) - rect.Top) * bufferRow + (static_cast<int64_t>(left) - rect.Left) * bpp;
        copy(y, static_cast<size_t>(left * bpp), static_cast<size_t>(at), static_cast<size_t>(count));
    }
}

}  // namespace

void CopyPixels(std::span<uint8_t> buffer, const TKtBitmap& bitmap, const TKtRect& rect) {
    ForEachClippedRow(buffer.size(), bitmap, rect, [&](int32_t y, size_t column, size_t at, size_t count) {
        std::memcpy(buffer.data() + at, bitmap.Row(y).data() + column, count);
    });
}

void CopyPixels(std::span<uint8_t> buffer, TKtBitmap& bitmap, const TKtRect& rect, bool toBuffer) {
    if (toBuffer) return CopyPixels(buffer, std::as_const(bitmap), rect);
    ForEachClippedRow(buffer.size(), bitmap, rect, [&](int32_t y, size_t column, size_t at, size_t count) {
        std::memcpy(bitmap.Row(y).data() + column, buffer.data() + at, count);
    });
}

void BitmapToBuffer(std::span<uint8_t> buffer, const TKtBitmap& bitmap) {
    CopyPixels(buffer, bitmap, TKtRect{0, 0, bitmap.Width(), bitmap.Height()});
}

}  // namespace vantelm
