/*
 * Produces a zlib stream and the CRC-32 of one generated content, both fed by Noise, so that a
 * file unpacked from the stream can be checked without holding the content whole.
 */
#include "tests/cli/LargeContent.h"

#include <zlib.h>

#include <fstream>
#include <functional>

#include "tests/kit/PackedPieces.h"

namespace vantelm::test {

namespace {

constexpr int64_t kPiece = 64 * 1024;

// Mostly zeros, with 16 bytes of noise opening every 64 KiB.
void Noise(int64_t at, std::span<uint8_t> piece) {
    const Bytes noise = NoiseBytes(16, static_cast<uint32_t>(at / kPiece));
    std::copy(noise.begin(), noise.end(), piece.begin());
}

}  // namespace

Bytes PackedLargeContent(int64_t size) { return PackedPieces(size, Noise); }

uint32_t LargeContentCrc(int64_t size) {
    uLong crc = crc32(0, nullptr, 0);
    EachPiece(size, Noise,
              [&](std::span<const uint8_t> piece) { crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size())); });
    return static_cast<uint32_t>(crc);
}

uint32_t FileCrc(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uLong crc = crc32(0, nullptr, 0);
    Bytes piece(kPiece);
    // A last read shorter than 64 KiB sets the fail state yet leaves its bytes, so gcount lets
    // them into the CRC before the loop ends.
    while (in.read(reinterpret_cast<char*>(piece.data()), kPiece) || in.gcount() > 0)
        crc = crc32(crc, piece.data(), static_cast<uInt>(in.gcount()));
    return static_cast<uint32_t>(crc);
}

}  // namespace vantelm::test
