// Packing with zlib's own deflate: the games' packed records are exactly
// what zlib produces for the whole input at the chosen level.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace vantelm {

inline constexpr int kZlibDefaultLevel = -1;  // Z_DEFAULT_COMPRESSION

// A write-only stream: every byte written to it is deflated into the
// destination stream; Finish ends the zlib stream. Bytes can be fed in any
// pieces; the output is what one deflate of the whole input gives.
class TKtZlibPackStream : public TStream {
public:
    TKtZlibPackStream(TStream& dest, int zlibLevel);
    ~TKtZlibPackStream() override;

    int64_t Write(const void* buffer, int64_t count) override;
    // Ends the zlib stream; answers the number of bytes written to dest.
    int64_t Finish();

    int64_t Read(void*, int64_t) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t) override;

    class State;

private:
    // The calling thread's kept state for zlibLevel, reset, or a new one.
    static std::unique_ptr<State> TakeState(int zlibLevel);
    void Deflate(const uint8_t* input, int64_t count, int flush);

    std::unique_ptr<State> FState;
    TStream& FDest;
    int64_t FIn = 0;
    int64_t FOut = 0;
    bool FFinished = false;
};

// Packs count bytes of source (fed with CopyStreamData) and appends the zlib
// stream to dest; answers the number of bytes appended.
int64_t ZlibPackInto(TStream& dest, TStream& source, int64_t count, int zlibLevel);
int64_t ZlibPackInto(TStream& dest, std::span<const uint8_t> bytes, int zlibLevel);

}  // namespace vantelm
