// Reducing a bitmap to 8 bits per pixel with a palette of its own.
#pragma once

#include <string>

#include "archive/imaging/Bitmap.h"

namespace vantelm {

// An 8-bit copy of the bitmap:
// - an 8-bit bitmap is copied with its palette and pixel indices unchanged;
// - a bitmap of at most 256 distinct colours keeps every colour exactly, its
//   palette the colours in the order the rows first show them;
// - above that libimagequant chooses a palette of up to 256 colours and maps
//   the pixels to it, without dithering.
// Fails with EKtLibraryError when libimagequant does, naming its error.
TKtBitmap ReduceTo8Bit(const TKtBitmap& bitmap);

// The name of one of libimagequant's error codes ("LIQ_OUT_OF_MEMORY").
std::string LiqErrorName(int error);

}  // namespace vantelm
