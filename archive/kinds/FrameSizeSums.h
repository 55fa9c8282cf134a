// Sums of a Smacker frame-size table: 32-bit little-endian values taken every
// four bytes, their two flag bits cleared, wrapping at 32 bits. A table may
// claim far more values than the file holds: values past the end of the
// stream count as 0, and a value cut by the end keeps the bytes that are there.
//
// Hostile archives point many entries at tables that run to the end of the
// file. Summing each one byte by byte costs the square of the file's size,
// so the sums of aligned blocks are kept and reused: every block is read at
// most once for as long as the stream's bytes stay the same.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantelm {

class TStream;

class TFrameSizeSums {
public:
    // The sum of count values starting at position start of stream.
    int32_t Sum(TStream& stream, int64_t start, int64_t count);
    // Forget what was kept: the stream's bytes have changed.
    void Reset();

private:
    using TResidueSums = std::array<uint32_t, 4>;  // one sum per position modulo 4

    uint32_t SumDirect(TStream& stream, int64_t first, int64_t stop);
    uint32_t SumBlocks(TStream& stream, int64_t firstBlock, int64_t stopBlock, int residue);
    const TResidueSums& Block(TStream& stream, int64_t block);
    const TResidueSums& Group(TStream& stream, int64_t group);
    void Prepare(int64_t streamSize);

    int64_t FStreamSize = -1;
    std::vector<TResidueSums> FBlocks;
    std::vector<bool> FBlockKnown;
    std::vector<TResidueSums> FGroups;
    std::vector<bool> FGroupKnown;
};

}  // namespace vantelm
