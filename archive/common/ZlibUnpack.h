// Unpacking zlib streams whose unpacked size a header or a table claims.
// The claim comes from an untrusted file, so it is never trusted for
// allocation: output grows only as the stream actually inflates, and a
// claim that no zlib stream of the given length could reach is refused
// before anything is inflated.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/common/ByteSource.h"

namespace vantelm {

// Deflate never shrinks data by more than about 1032 to 1; a little slack
// covers the zlib header and trailer.
inline constexpr int64_t kMaxZlibRatio = 1032;
inline constexpr int64_t kZlibRatioSlack = 1024;

// True when a zlib stream of packedSize bytes could inflate to unpackedSize.
bool CouldUnpackTo(int64_t packedSize, int64_t unpackedSize);

// The bytes a zlib stream inflates to, a piece at a time: memory stays the
// same whatever the sizes. The packed bytes are the next packedSize bytes
// of packed. Fails with EKtLodException when the claim is negative or out
// of reach (on construction), when the stream is damaged or ends early, or
// when it gives fewer or more bytes than claimed (the read that reaches the
// claim looks one byte further); bytes after the stream's end are not
// looked at.
class TKtUnpackingSource : public TKtByteSource {
public:
    TKtUnpackingSource(TKtByteSource& packed, int64_t packedSize, int64_t unpackedSize);
    ~TKtUnpackingSource() override;
    TKtUnpackingSource(const TKtUnpackingSource&) = delete;
    TKtUnpackingSource& operator=(const TKtUnpackingSource&) = delete;

    size_t Read(std::span<uint8_t> into) override;

private:
    class TInflater;
    void Refill();

    TKtLimitedSource FPacked;
    int64_t FClaimed;
    int64_t FProduced = 0;
    bool FEnded = false;
    std::unique_ptr<TInflater> FInflater;
    std::vector<uint8_t> FInput;
};

// Inflates the zlib stream at the start of packed to exactly unpackedSize
// bytes, with the checks and failures of TKtUnpackingSource.
std::vector<uint8_t> ZlibUnpack(std::span<const uint8_t> packed, int64_t unpackedSize);

}  // namespace vantelm
