/*
 * Holds FSize bytes of content in a block of FCapacity bytes. Write and SetSize call Reserve
 * before touching bytes past FSize, and zero whatever they expose without writing it, because a
 * new block starts uninitialised. Growing can move the block, so a pointer or span from Memory or
 * Bytes must not be kept across a Write, SetSize or Clear.
 */
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/Exceptions.h"

namespace vantelm {

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    const int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory.get() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0) return 0;
    const int64_t end = FPosition + count;
    if (end > FSize) {
        // Only a gap before the written bytes needs zeros.
        Reserve(end);
        // With FSize 4 and FPosition 10, bytes 4 to 9 become zero and the data starts at 10.
        if (FPosition > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory.get() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::Beginning: FPosition = offset; break;
        case TSeekOrigin::Current: FPosition += offset; break;
        case TSeekOrigin::End: FPosition = FSize + offset; break;
    }
    return FPosition;
}

void TMemoryStream::Reserve(int64_t capacity) {
    if (capacity <= FCapacity) return;
    // Grow geometrically so that appending record by record stays linear.
    const int64_t grown = std::max(capacity, FCapacity + FCapacity / 2);
    // From a capacity of 100, a request for 101 allocates 150 and one for 400 allocates 400. The
    // members change only after the allocation, so a failed one leaves the stream as it was.
    auto memory = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(grown));
    if (FSize > 0) std::memcpy(memory.get(), FMemory.get(), static_cast<size_t>(FSize));
    FMemory = std::move(memory);
    FCapacity = grown;
}

void TMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) throw ERangeError();
    Reserve(newSize);
    if (newSize > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(newSize - FSize));
    FSize = newSize;
    if (FPosition > FSize) FPosition = FSize;
}

void TMemoryStream::Clear() {
    FMemory.reset();
    FSize = FCapacity = FPosition = 0;
}

}  // namespace vantelm
