// Unpacking zlib streams whose unpacked size a header or a table claims.
// The claim comes from an untrusted file, so it is never trusted for
// allocation: output grows only as the stream actually inflates, and a
// claim that no zlib stream of the given length could reach is refused
// before anything is inflated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantelm {

// Deflate never shrinks data by more than about 1032 to 1; a little slack
// covers the zlib header and trailer.
inline constexpr int64_t kMaxZlibRatio = 1032;
inline constexpr int64_t kZlibRatioSlack = 1024;

// True when a zlib stream of packedSize bytes could inflate to unpackedSize.
bool CouldUnpackTo(int64_t packedSize, int64_t unpackedSize);

// Inflates the zlib stream at the start of packed to exactly unpackedSize
// bytes. Fails with EKtLodException when the claim is negative or out of
// reach, when the stream is damaged or ends early, or when it would give
// fewer or more bytes than claimed; bytes after the stream's end are not
// looked at.
std::vector<uint8_t> ZlibUnpack(std::span<const uint8_t> packed, int64_t unpackedSize);

}  // namespace vantelm
