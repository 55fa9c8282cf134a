#include "archive/kinds/FrameSizeSums.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "platform/Stream.h"

namespace vantelm {

namespace {

constexpr int64_t kBlockBytes = 4096;
constexpr int64_t kBlocksPerGroup = 256;
constexpr int64_t kPieceBytes = 65536;
// Below this many whole blocks a table is read as it is: real videos have
// short tables, and reading them costs less than keeping blocks for them.
constexpr int64_t kFewestKeptBlocks = 2;

uint32_t FlagsCleared(std::span<const uint8_t> bytes, size_t at) { return GetU32LE(bytes, at) & ~3u; }

}  // namespace

void TFrameSizeSums::Reset() {
    FStreamSize = -1;
    FBlocks.clear();
    FBlockKnown.clear();
    FGroups.clear();
    FGroupKnown.clear();
}

void TFrameSizeSums::Prepare(int64_t streamSize) {
    if (streamSize == FStreamSize) return;
    Reset();
    FStreamSize = streamSize;
}

int32_t TFrameSizeSums::Sum(TStream& stream, int64_t start, int64_t count) {
    if (count <= 0 || start < 0) return 0;
    const int64_t size = stream.Size();
    Prepare(size);
    // Values are taken at start, start + 4, ... below stop; the last one may
    // be cut by the end of the stream.
    const int64_t stop = std::min(size, start + 4 * count);
    if (stop <= start) return 0;
    const int64_t firstBlock = (start + kBlockBytes - 1) / kBlockBytes;
    const int64_t stopBlock = stop / kBlockBytes;
    if (stopBlock - firstBlock < kFewestKeptBlocks) return static_cast<int32_t>(SumDirect(stream, start, stop));

    // Blocks start at multiples of four, so every block holds the values of
    // this table at the same residue as start.
    const int residue = static_cast<int>(start % 4);
    uint32_t sum = SumDirect(stream, start, firstBlock * kBlockBytes);
    // A table that runs to the end of the stream ends with the last block,
    // which counts what lies past the end as 0 just as the table does.
    const int64_t lastBlock = stop == size ? stopBlock + 1 : stopBlock;
    sum += SumBlocks(stream, firstBlock, lastBlock, residue);
    if (lastBlock == stopBlock) sum += SumDirect(stream, stopBlock * kBlockBytes + residue, stop);
    return static_cast<int32_t>(sum);
}

uint32_t TFrameSizeSums::SumDirect(TStream& stream, int64_t first, int64_t stop) {
    uint32_t sum = 0;
    std::vector<uint8_t> piece;
    for (int64_t at = first; at < stop; at += kPieceBytes) {
        const int64_t values = (std::min(stop, at + kPieceBytes) - at + 3) / 4;
        piece.assign(static_cast<size_t>(values) * 4, 0);
        stream.SetPosition(at);
        stream.Read(piece.data(), values * 4);  // what does not arrive stays 0
        for (size_t i = 0; i < piece.size(); i += 4) sum += FlagsCleared(piece, i);
    }
    return sum;
}

uint32_t TFrameSizeSums::SumBlocks(TStream& stream, int64_t firstBlock, int64_t stopBlock, int residue) {
    if (FBlocks.empty()) {
        const int64_t blocks = FStreamSize / kBlockBytes + 1;
        FBlocks.resize(static_cast<size_t>(blocks));
        FBlockKnown.assign(static_cast<size_t>(blocks), false);
        FGroups.resize(static_cast<size_t>(blocks / kBlocksPerGroup + 1));
        FGroupKnown.assign(FGroups.size(), false);
    }
    uint32_t sum = 0;
    for (int64_t block = firstBlock; block < stopBlock;) {
        if (block % kBlocksPerGroup == 0 && block + kBlocksPerGroup <= stopBlock) {
            sum += Group(stream, block / kBlocksPerGroup)[static_cast<size_t>(residue)];
            block += kBlocksPerGroup;
        } else {
            sum += Block(stream, block)[static_cast<size_t>(residue)];
            ++block;
        }
    }
    return sum;
}

const TFrameSizeSums::TResidueSums& TFrameSizeSums::Block(TStream& stream, int64_t block) {
    const auto at = static_cast<size_t>(block);
    if (!FBlockKnown[at]) {
        // The last values of a block reach three bytes into the next one.
        std::vector<uint8_t> bytes(static_cast<size_t>(kBlockBytes) + 3, 0);
        stream.SetPosition(block * kBlockBytes);
        stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
        TResidueSums sums{};
        for (size_t i = 0; i < static_cast<size_t>(kBlockBytes); ++i) sums[i % 4] += FlagsCleared(bytes, i);
        FBlocks[at] = sums;
        FBlockKnown[at] = true;
    }
    return FBlocks[at];
}

const TFrameSizeSums::TResidueSums& TFrameSizeSums::Group(TStream& stream, int64_t group) {
    const auto at = static_cast<size_t>(group);
    if (!FGroupKnown[at]) {
        TResidueSums sums{};
        for (int64_t block = group * kBlocksPerGroup; block < (group + 1) * kBlocksPerGroup; ++block) {
            const TResidueSums& part = Block(stream, block);
            for (size_t r = 0; r < 4; ++r) sums[r] += part[r];
        }
        FGroups[at] = sums;
        FGroupKnown[at] = true;
    }
    return FGroups[at];
}

}  // namespace vantelm
