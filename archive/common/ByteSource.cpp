/*
 * Moves bytes in bounded pieces: a source hands out what it has left and moves past it, and a
 * return of 0 is what stops CopyAll. Sources nest, so SkipBytes is a copy through a limited source
 * into a sink that drops everything.
 */
#include "archive/common/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/common/ReadExactly.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vantelm {

namespace {

constexpr size_t kPiece = 1024 * 1024;

}  // namespace

size_t TKtSpanSource::Read(std::span<uint8_t> into) {
    const size_t count = std::min(into.size(), FBytes.size());
    if (count > 0) std::memcpy(into.data(), FBytes.data(), count);
    FBytes = FBytes.subspan(count);
    return count;
}

size_t TKtStreamRange::Read(std::span<uint8_t> into) {
    // A negative FLeft is raised to 0 before the unsigned comparison, where it would otherwise
    // count as a huge number.
    const auto count =
        static_cast<int64_t>(std::min<uint64_t>(into.size(), static_cast<uint64_t>(std::max<int64_t>(FLeft, 0))));
    if (count == 0) return 0;
    FStream.SetPosition(FPosition);
    // The failure reports all the bytes still owed, not just this piece.
    if (FStream.Read(into.data(), count) != count) RaiseShortRead(FVariant, FLeft, FPosition);
    FPosition += count;
    FLeft -= count;
    return static_cast<size_t>(count);
}

size_t TKtLimitedSource::Read(std::span<uint8_t> into) {
    const auto count =
        static_cast<size_t>(std::min<uint64_t>(into.size(), static_cast<uint64_t>(std::max<int64_t>(FLeft, 0))));
    if (count == 0) return 0;
    const size_t got = FSource.Read(into.first(count));
    if (got == 0) throw EAssertionFailed();  // the caller made sure the bytes are there
    // Counts what came, not what was asked for: with 10 left and 4 delivered, the next call may
    // still give 6.
    FLeft -= static_cast<int64_t>(got);
    return got;
}

int64_t CopyAll(TKtByteSource& source, const TKtByteSink& sink) {
    const auto piece = std::make_unique_for_overwrite<uint8_t[]>(kPiece);
    int64_t total = 0;
    for (;;) {
        const size_t got = source.Read({piece.get(), kPiece});
        if (got == 0) return total;
        sink({piece.get(), got});
        total += static_cast<int64_t>(got);
    }
}

void SkipBytes(TKtByteSource& source, int64_t count) {
    TKtLimitedSource skipped(source, count);
    CopyAll(skipped, [](std::span<const uint8_t>) {});
}

}  // namespace vantelm
