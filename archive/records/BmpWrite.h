// Writing BMP files byte by byte, so that palette indices and palette
// entries come out exactly as the records hold them.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/records/RecordDecode.h"

namespace vantelm {

// A bottom-up BMP file with a 40-byte info header: 8 bits a pixel with all
// 256 palette entries, or 24 bits a pixel without a palette, as the image has.
std::vector<uint8_t> EncodeBmp(const TKtDecodedImage& image);

}  // namespace vantelm
