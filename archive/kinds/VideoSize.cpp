#include "archive/kinds/VideoSize.h"

#include <algorithm>
#include <array>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "platform/Stream.h"

namespace vantelm {

namespace {

constexpr int64_t kHeaderRead = 56;
constexpr int32_t kSmackerHeaderSize = 104;
constexpr size_t kSmackerFramesAt = 12;
constexpr size_t kSmackerFlagsAt = 20;
constexpr size_t kSmackerTreesSizeAt = 52;
constexpr size_t kBinkSizeAt = 4;

// Sums the frame sizes that follow, each with its two flag bits cleared.
// Only the values that are really there are read, a piece at a time, so a
// hostile frame count costs neither memory nor time beyond the file.
int32_t SumFrameSizes(TStream& stream, int32_t frames) {
    if (frames <= 0) return 0;
    const int64_t present = std::max<int64_t>(0, (stream.Size() - stream.Position()) / 4);
    int64_t left = std::min<int64_t>(frames, present);
    std::vector<uint8_t> piece(static_cast<size_t>(std::min<int64_t>(left, 16384)) * 4);
    int32_t sum = 0;
    while (left > 0) {
        const int64_t want = std::min<int64_t>(left, static_cast<int64_t>(piece.size() / 4));
        const int64_t got = stream.Read(piece.data(), want * 4) / 4;
        for (int64_t i = 0; i < got; ++i)
            sum = WrapAdd(sum, static_cast<int32_t>(GetU32LE(piece, static_cast<size_t>(i) * 4) & ~3u));
        if (got < want) break;  // the values that do not arrive count as 0
        left -= got;
    }
    return sum;
}

}  // namespace

int32_t VideoSize(TStream& stream, TKtVariant variant) {
    std::array<uint8_t, kHeaderRead> header{};
    ReadOrFail(variant, stream, header.data(), kHeaderRead);
    if (header[0] == 'S') {
        stream.Seek(kSmackerHeaderSize - kHeaderRead, TSeekOrigin::Current);
        int32_t frames = GetI32LE(header, kSmackerFramesAt);
        if (GetI32LE(header, kSmackerFlagsAt) & 1) frames = WrapAdd(frames, 1);  // the ring frame
        const int32_t size = WrapAdd(WrapAdd(kSmackerHeaderSize, WrapMul(5, frames)), GetI32LE(header, kSmackerTreesSizeAt));
        return WrapAdd(size, SumFrameSizes(stream, frames));
    }
    if (header[0] == 'B') return WrapAdd(GetI32LE(header, kBinkSizeAt), 8);
    return 0;
}

}  // namespace vantelm
