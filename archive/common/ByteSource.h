// Bytes read a piece at a time, so that a reader's memory stays bounded
// whatever the size of what it reads: an entry's stored bytes, the same
// bytes unpacked, a window of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "archive/common/Variant.h"

namespace vantelm {

class TStream;

class TKtByteSource {
public:
    virtual ~TKtByteSource() = default;
    // Up to into.size() bytes; 0 only when nothing is left.
    virtual size_t Read(std::span<uint8_t> into) = 0;
};

// Where read bytes go, a piece at a time.
using TKtByteSink = std::function<void(std::span<const uint8_t>)>;

// The bytes of a span.
class TKtSpanSource : public TKtByteSource {
public:
    explicit TKtSpanSource(std::span<const uint8_t> bytes) : FBytes(bytes) {}
    size_t Read(std::span<uint8_t> into) override;

private:
    std::span<const uint8_t> FBytes;
};

// size bytes of a stream from position on; the stream must hold them (the
// caller checked its size): a read that ends early is the variant's
// short-read failure.
class TKtStreamRange : public TKtByteSource {
public:
    TKtStreamRange(TKtVariant variant, TStream& stream, int64_t position, int64_t size)
        : FVariant(variant), FStream(stream), FPosition(position), FLeft(size) {}
    size_t Read(std::span<uint8_t> into) override;

private:
    TKtVariant FVariant;
    TStream& FStream;
    int64_t FPosition;  // the stream is positioned for every read: others may move it between reads
    int64_t FLeft;
};

// The next size bytes of another source, which must hold them.
class TKtLimitedSource : public TKtByteSource {
public:
    TKtLimitedSource(TKtByteSource& source, int64_t size) : FSource(source), FLeft(size) {}
    size_t Read(std::span<uint8_t> into) override;

private:
    TKtByteSource& FSource;
    int64_t FLeft;
};

// Everything left in source, to sink; answers how many bytes that was.
int64_t CopyAll(TKtByteSource& source, const TKtByteSink& sink);
// Reads and drops count bytes of source, which must hold them.
void SkipBytes(TKtByteSource& source, int64_t count);

}  // namespace vantelm
