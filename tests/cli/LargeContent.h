// Content of hundreds of MB that packs into a few hundred KB, made and
// checked a piece at a time: for records that unpack to far more than a
// reader should hold.
#pragma once

#include <cstdint>
#include <string>

#include "tests/kit/Bytes.h"
#include "tests/kit/PackedPieces.h"

namespace vantelm::test {

// size bytes (a multiple of 64 KiB), mostly zeros with a few bytes of noise
// every 64 KiB, so that they pack well but not to the limit of what zlib can
// do; as the zlib stream zlib makes of them, and their CRC-32.
Bytes PackedLargeContent(int64_t size);
uint32_t LargeContentCrc(int64_t size);
// The CRC-32 of a file's bytes.
uint32_t FileCrc(const std::string& path);

}  // namespace vantelm::test
