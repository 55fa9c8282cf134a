#pragma once

#include <cstdint>

#include "archive/common/Variant.h"

namespace vantelm {

class TStream;

// The size of the video file that starts at the stream's position, from its
// own header: Smacker ("S") or Bink ("B"); 0 for anything else.
int32_t VideoSize(TStream& stream, TKtVariant variant);

}  // namespace vantelm
