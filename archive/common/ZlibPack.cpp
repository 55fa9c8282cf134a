/*
 * Runs all written bytes through one deflate state and passes the output to the destination as it
 * appears. Write may be called many times; Finish then drains what deflate still holds back, and
 * later writes answer 0. ZlibPackInto wraps that order for a single input.
 */
#include "archive/common/ZlibPack.h"

#include <zlib.h>

#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "support/CopyStreamData.h"

namespace vantelm {

namespace {

[[noreturn]] void RaiseZlibError(const z_stream& z, int status) {
    // zlib fills msg for some failures only; zError has a general text for every status.
    const char* reason = z.msg != nullptr ? z.msg : zError(status);
    throw EKtLibraryError("Cannot pack the data", "zlib", reason);
}

}  // namespace

struct TKtZlibPackStream::State {
    z_stream z{};
};

TKtZlibPackStream::TKtZlibPackStream(TStream& dest, int zlibLevel) : FState(std::make_unique<State>()), FDest(dest) {
    if (const int status = deflateInit(&FState->z, zlibLevel); status != Z_OK) RaiseZlibError(FState->z, status);
}

TKtZlibPackStream::~TKtZlibPackStream() { deflateEnd(&FState->z); }

void TKtZlibPackStream::Deflate(const uint8_t* input, int64_t count, int flush) {
    uint8_t out[64 * 1024];
    z_stream& z = FState->z;
    z.next_in = const_cast<uint8_t*>(input);
    z.avail_in = static_cast<uInt>(count);
    int status;
    // A full output buffer means more may be waiting, so deflate is called again. When finishing,
    // the loop goes on until zlib reports the stream's end, since the trailer may need another
    // round.
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = deflate(&z, flush);
        // Z_BUF_ERROR passes: it just says that nothing more could be done, as when the round
        // before filled the buffer exactly.
        if (status == Z_STREAM_ERROR) RaiseZlibError(z, status);
        const int64_t produced = static_cast<int64_t>(sizeof out - z.avail_out);
        FDest.WriteBuffer(out, produced);
        FOut += produced;
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

int64_t TKtZlibPackStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || FFinished) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int64_t done = 0; done < count;) {
        // avail_in is an unsigned int, usually 32 bits wide, so a larger count would be cut off. A
        // write of 3 GiB goes in as three pieces.
        const int64_t piece = std::min<int64_t>(count - done, 1 << 30);
        Deflate(bytes + done, piece, Z_NO_FLUSH);
        done += piece;
    }
    FIn += count;
    return count;
}

int64_t TKtZlibPackStream::Finish() {
    if (!FFinished) {
        Deflate(nullptr, 0, Z_FINISH);
        // A second Finish skips deflate and answers the same total.
        FFinished = true;
    }
    return FOut;
}

int64_t TKtZlibPackStream::Read(void*, int64_t) { throw EAssertionFailed(); }
int64_t TKtZlibPackStream::Seek(int64_t offset, TSeekOrigin origin) {
    // The position counts bytes taken in, not packed bytes. Current and end are the same place,
    // since writes only append.
    if (offset == 0 && origin != TSeekOrigin::Beginning) return FIn;  // position queries only
    throw EAssertionFailed();
}
void TKtZlibPackStream::SetSize(int64_t) { throw EAssertionFailed(); }

int64_t ZlibPackInto(TStream& dest, TStream& source, int64_t count, int zlibLevel) {
    TKtZlibPackStream packer(dest, zlibLevel);
    CopyStreamData(packer, source, count);
    return packer.Finish();
}

int64_t ZlibPackInto(TStream& dest, std::span<const uint8_t> bytes, int zlibLevel) {
    TKtZlibPackStream packer(dest, zlibLevel);
    packer.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return packer.Finish();
}

}  // namespace vantelm
