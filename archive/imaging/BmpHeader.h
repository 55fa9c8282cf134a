// The headers at the start of a BMP file, read and judged before any pixel
// memory is allocated: a header may claim far more pixels than the file
// holds, and nothing should be allocated for pixels that are not there.
#pragma once

#include <cstdint>
#include <span>

#include "archive/imaging/Bitmap.h"

namespace vantelm {

struct TKtBmpHeader {
    uint32_t PixelOffset = 0;  // from the file header: where the pixels start
    uint32_t InfoSize = 0;     // 12 for the OS/2 core header, 40 and up otherwise
    int32_t Width = 0;
    int32_t Height = 0;  // negative for rows stored top row first
    uint16_t BitCount = 0;
    uint32_t Compression = 0;
};

// The file header and the info header at the start of bytes, judged against
// fileSize, the number of bytes from the file's start to the stream's end.
// Fails with the invalid-bitmap error when the bytes are no BMP headers,
// the width is not positive, the height is zero, the bit count or the
// compression is not one a BMP can have, or the pixels the headers claim
// cannot fit in what follows them:
// - uncompressed: the padded row length times the row count;
// - RLE8 and RLE4: a two-byte run encodes at most 255 pixels, so the pixel
//   count may be at most 255 for every two bytes. Images that leave pixels
//   undefined through delta and end-of-line escapes are not counted on.
TKtBmpHeader ReadBmpHeader(std::span<const uint8_t> start, int64_t fileSize);

// The invalid-bitmap error of the platform.
[[noreturn]] void RaiseInvalidBitmap();

}  // namespace vantelm
