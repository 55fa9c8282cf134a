// A stream over a growable block of memory, with direct access to the block.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Stream.h"

namespace vantelm {

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }
    // Grows or shrinks the block; bytes gained by growing are zero.
    void SetSize(int64_t newSize) override;
    void Clear();

    uint8_t* Memory() { return FMemory.get(); }
    const uint8_t* Memory() const { return FMemory.get(); }
    std::span<uint8_t> Bytes() { return {FMemory.get(), static_cast<size_t>(FSize)}; }
    std::span<const uint8_t> Bytes() const { return {FMemory.get(), static_cast<size_t>(FSize)}; }

private:
    void Reserve(int64_t capacity);

    std::unique_ptr<uint8_t[]> FMemory;
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int64_t FPosition = 0;
};

}  // namespace vantelm
