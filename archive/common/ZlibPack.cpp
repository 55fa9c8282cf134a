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

// A deflate state sets up and clears some 256 KB: more than packing a
// record of a few KB costs. Each thread keeps one between its records and
// resets it, which gives the same bytes as a state of its own (zlib's
// deflateReset keeps the level and the window). A packer made while the
// thread's state is in use, or for another level, has a state of its own.
class TKtZlibPackStream::State {
public:
    explicit State(int level) : FLevel(level) {
        if (const int status = deflateInit(&z, level); status != Z_OK) {
            deflateEnd(&z);
            RaiseZlibError(z, status);
        }
    }
    ~State() { deflateEnd(&z); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    int Level() const { return FLevel; }

    z_stream z{};

private:
    int FLevel;
};

namespace {

struct TThreadDeflate {
    std::unique_ptr<TKtZlibPackStream::State> Kept;  // none while a packer of this thread holds it
};

thread_local TThreadDeflate tDeflate;

}  // namespace

std::unique_ptr<TKtZlibPackStream::State> TKtZlibPackStream::TakeState(int zlibLevel) {
    std::unique_ptr<State> state = std::move(tDeflate.Kept);
    if (state != nullptr && state->Level() == zlibLevel) {
        if (const int status = deflateReset(&state->z); status == Z_OK) return state;
    }
    return std::make_unique<State>(zlibLevel);
}

TKtZlibPackStream::TKtZlibPackStream(TStream& dest, int zlibLevel) : FState(TakeState(zlibLevel)), FDest(dest) {}

TKtZlibPackStream::~TKtZlibPackStream() {
    // The thread keeps the latest state; a nested packer's goes.
    if (tDeflate.Kept == nullptr) tDeflate.Kept = std::move(FState);
}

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
