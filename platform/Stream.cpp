/*
 * Builds exact-count transfers on Read and Write, which may move fewer bytes than asked, by
 * repeating them until count is reached. A call that makes no progress raises; bytes already moved
 * stay moved, and the position is not restored.
 */
#include "platform/Stream.h"

#include "platform/Exceptions.h"

namespace vantelm {

// Measures by seeking to the end, then puts the position back.
int64_t TStream::Size() {
    const int64_t position = Seek(0, TSeekOrigin::Current);
    const int64_t size = Seek(0, TSeekOrigin::End);
    Seek(position, TSeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count == 0) return;
    if (count < 0) throw EReadError();
    auto* bytes = static_cast<uint8_t*>(buffer);
    int64_t total = 0;
    while (total < count) {
        const int64_t got = Read(bytes + total, count - total);
        if (got <= 0) throw EReadError();
        total += got;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count == 0) return;
    if (count < 0) RaiseWriteError();
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int64_t total = 0;
    while (total < count) {
        const int64_t put = Write(bytes + total, count - total);
        if (put <= 0) RaiseWriteError();
        total += put;
    }
}

void TStream::RaiseWriteError() { throw EWriteError(); }

}  // namespace vantelm
