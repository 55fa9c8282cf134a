// Small byte builders for archives and files made in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantelm::test {

using Bytes = std::vector<uint8_t>;

class ByteBuilder {
public:
    ByteBuilder& U8(uint8_t value);
    ByteBuilder& U16(uint16_t value);
    ByteBuilder& I32(int32_t value);
    ByteBuilder& U32(uint32_t value) { return I32(static_cast<int32_t>(value)); }
    // The text's bytes, zero-padded to width (or cut to it).
    ByteBuilder& Name(std::string_view text, size_t width);
    ByteBuilder& Text(std::string_view text);
    ByteBuilder& Raw(const Bytes& bytes);
    ByteBuilder& Zeros(size_t count);
    // Zero-pads up to an absolute size.
    ByteBuilder& PadTo(size_t size);
    // Overwrites a little-endian 32-bit value at an absolute position.
    ByteBuilder& PatchI32(size_t at, int32_t value);
    // Overwrites bytes at an absolute position, growing as needed.
    ByteBuilder& PatchBytes(size_t at, const Bytes& bytes);
    size_t Size() const { return FBytes.size(); }
    const Bytes& Build() const { return FBytes; }

private:
    Bytes FBytes;
};

Bytes TextBytes(std::string_view text);
// count bytes of a fixed pattern derived from seed: different seeds differ.
Bytes PatternBytes(size_t count, uint32_t seed);
// Bytes that zlib cannot make smaller.
Bytes NoiseBytes(size_t count, uint32_t seed);

void WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);
Bytes Slice(const Bytes& bytes, size_t at, size_t count);
int32_t I32At(const Bytes& bytes, size_t at);

// zlib's compress2 at the given level: what packed records must equal.
Bytes Compress(const Bytes& bytes, int level = -1);
// zlib's uncompress into exactly size bytes.
Bytes Uncompress(const Bytes& packed, size_t size);

}  // namespace vantelm::test
