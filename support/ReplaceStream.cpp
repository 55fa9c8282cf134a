/*
 * Serves reads from a base stream, except for one range that comes from a memory block of the same
 * length. CurrentPos is the position in the combined view, and both streams are kept in step with
 * it, so nothing else may move them between calls.
 */
#include "support/ReplaceStream.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace vantelm {

TKtReplaceStream::TKtReplaceStream(TKtHeldStream<TStream> base, TKtHeldStream<TMemoryStream> replacement,
                                   int64_t replaceStart)
    : Replacement(std::move(replacement)),
      Base(std::move(base)),
      ReplaceStart(replaceStart),
      ReplaceEnd(replaceStart + Replacement->Size()),
      CurrentPos(Base->Position()) {}

int64_t TKtReplaceStream::Read(void* buffer, int64_t count) {
    if (count < 1) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t delivered = 0;

    // One call can cross all three parts: with a range of 100 to 120, reading 150 bytes from 0
    // takes 100 from the base, 20 from the block and 30 from the base again.
    if (CurrentPos < ReplaceStart) {
        const int64_t got = Base->Read(out, std::min(count, ReplaceStart - CurrentPos));
        CurrentPos += got;
        delivered += got;
        if (CurrentPos == ReplaceStart) Replacement->SetPosition(0);
    }
    if (delivered < count && InsideRange()) {
        const int64_t got = Replacement->Read(out + delivered, std::min(count - delivered, ReplaceEnd - CurrentPos));
        CurrentPos += got;
        delivered += got;
        // The base skips the bytes the block covered, so that it stands at CurrentPos when the
        // range ends.
        Base->Seek(got, TSeekOrigin::Current);
    }
    if (delivered < count && CurrentPos >= ReplaceEnd) {
        const int64_t got = Base->Read(out + delivered, count - delivered);
        CurrentPos += got;
        delivered += got;
    }
    return delivered;
}

int64_t TKtReplaceStream::Write(const void*, int64_t) {
    throw EAssertionFailed("Assertion failure", "KtSysUtils", 686);
}

int64_t TKtReplaceStream::Seek(int64_t offset, TSeekOrigin origin) {
    CurrentPos = Base->Seek(offset, origin);
    // Before the range nothing is set here: Read rewinds the block on reaching ReplaceStart.
    if (InsideRange()) Replacement->SetPosition(CurrentPos - ReplaceStart);
    return CurrentPos;
}

}  // namespace vantelm
