// Little-endian integers in byte spans, bounds-checked. Every archive format
// of the games stores its integers this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Exceptions.h"

namespace vantelm {

namespace byte_order_detail {
inline void CheckRoom(size_t size, size_t at, size_t width) {
    if (at > size || size - at < width) throw ERangeError();
}
}  // namespace byte_order_detail

inline uint32_t GetU32LE(std::span<const uint8_t> bytes, size_t at) {
    byte_order_detail::CheckRoom(bytes.size(), at, 4);
    // Through a pointer once checked: the compiler then makes one load of
    // the four bytes, where indexing the span keeps four.
    const uint8_t* p = bytes.data() + at;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t GetI32LE(std::span<const uint8_t> bytes, size_t at) { return static_cast<int32_t>(GetU32LE(bytes, at)); }

inline uint16_t GetU16LE(std::span<const uint8_t> bytes, size_t at) {
    byte_order_detail::CheckRoom(bytes.size(), at, 2);
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline int16_t GetI16LE(std::span<const uint8_t> bytes, size_t at) { return static_cast<int16_t>(GetU16LE(bytes, at)); }

inline void PutU32LE(std::span<uint8_t> bytes, size_t at, uint32_t value) {
    byte_order_detail::CheckRoom(bytes.size(), at, 4);
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    bytes[at + 2] = static_cast<uint8_t>(value >> 16);
    bytes[at + 3] = static_cast<uint8_t>(value >> 24);
}

inline void PutI32LE(std::span<uint8_t> bytes, size_t at, int32_t value) {
    PutU32LE(bytes, at, static_cast<uint32_t>(value));
}

inline void PutU16LE(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    byte_order_detail::CheckRoom(bytes.size(), at, 2);
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutI16LE(std::span<uint8_t> bytes, size_t at, int16_t value) {
    PutU16LE(bytes, at, static_cast<uint16_t>(value));
}

}  // namespace vantelm
