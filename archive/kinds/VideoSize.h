// The size of a video stored in a VID archive, read from the video's own
// header, since the VID table stores no sizes.
#pragma once

#include <cstdint>

#include "archive/common/Variant.h"

namespace vantelm {

class TStream;
class TFrameSizeSums;

// The size of the video file that starts at the stream's position, from its
// own header: Smacker ("S") or Bink ("B"); 0 for anything else.
int32_t VideoSize(TStream& stream, TKtVariant variant);
// The same, reusing what sums kept from earlier reads of the same bytes.
int32_t VideoSize(TStream& stream, TKtVariant variant, TFrameSizeSums& sums);

}  // namespace vantelm
