// Loading a Windows bitmap file from a stream.
#pragma once

#include <memory>

#include "archive/imaging/Bitmap.h"
#include "platform/Stream.h"

namespace vantelm {

// Loads the BMP file that starts at the stream's position. With into given
// the bitmap is loaded into it and nothing is returned; otherwise a new
// bitmap is made and handed to the caller. A stream that holds no valid
// bitmap, or one whose headers claim more pixels than the stream holds,
// fails with EInvalidGraphic ("Bitmap image is not valid") before any
// pixel memory is taken; into is then left as it was.
std::unique_ptr<TKtBitmap> LoadBitmap(TStream& stream, TKtBitmap* into = nullptr);

}  // namespace vantelm
