/*
 * Works out a video's length from its first 56 bytes, choosing the rule by the first letter. A
 * Smacker length is added up from the header, tables, trees and frames; a Bink length comes from
 * one field. The arithmetic wraps at 32 bits.
 */
#include "archive/kinds/VideoSize.h"

#include <array>

#include "archive/common/ByteOrder.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "archive/kinds/FrameSizeSums.h"
#include "platform/Stream.h"

namespace vantelm {

namespace {

constexpr int64_t kHeaderRead = 56;
constexpr int32_t kSmackerHeaderSize = 104;
constexpr size_t kSmackerFramesAt = 12;
constexpr size_t kSmackerFlagsAt = 20;
constexpr size_t kSmackerTreesSizeAt = 52;
constexpr size_t kBinkSizeAt = 4;

}  // namespace

int32_t VideoSize(TStream& stream, TKtVariant variant) {
    TFrameSizeSums sums;
    return VideoSize(stream, variant, sums);
}

int32_t VideoSize(TStream& stream, TKtVariant variant, TFrameSizeSums& sums) {
    std::array<uint8_t, kHeaderRead> header{};
    ReadOrFail(variant, stream, header.data(), kHeaderRead);
    if (header[0] == 'S') {
        // Skips the other 48 bytes of the header, so that the stream stands at the table of frame
        // sizes when Sum is given its position.
        stream.Seek(kSmackerHeaderSize - kHeaderRead, TSeekOrigin::Current);
        int32_t frames = GetI32LE(header, kSmackerFramesAt);
        if (GetI32LE(header, kSmackerFlagsAt) & 1) frames = WrapAdd(frames, 1);  // the ring frame
        // Each frame has a 4-byte size and a 1-byte type: 10 frames and 1000 bytes of trees give
        // 104 + 50 + 1000 = 1154 before the frame data.
        const int32_t size =
            WrapAdd(WrapAdd(kSmackerHeaderSize, WrapMul(5, frames)), GetI32LE(header, kSmackerTreesSizeAt));
        return WrapAdd(size, sums.Sum(stream, stream.Position(), frames));
    }
    // The field leaves out the file's first 8 bytes, the signature and the field itself.
    if (header[0] == 'B') return WrapAdd(GetI32LE(header, kBinkSizeAt), 8);
    return 0;
}

}  // namespace vantelm
