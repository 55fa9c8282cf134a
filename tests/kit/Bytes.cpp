/*
 * Builds, reads and compares byte sequences for the test files. ByteBuilder appends to one growing
 * vector, least significant byte first for numbers, and its patch methods go back to fill in
 * positions known only later. The free functions make repeatable content, move bytes to and from
 * disk, and wrap zlib; failures come out as exceptions, so that a test stops instead of comparing
 * wrong data.
 */
#include "tests/kit/Bytes.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vantelm::test {

ByteBuilder& ByteBuilder::U8(uint8_t value) {
    FBytes.push_back(value);
    return *this;
}

ByteBuilder& ByteBuilder::U16(uint16_t value) {
    FBytes.push_back(static_cast<uint8_t>(value));
    FBytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

ByteBuilder& ByteBuilder::I32(int32_t value) {
    // Shifting the unsigned copy gives the two's complement bytes: -2 is written as FE FF FF FF.
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) FBytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
}

ByteBuilder& ByteBuilder::Name(std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) FBytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
}

ByteBuilder& ByteBuilder::Text(std::string_view text) {
    FBytes.insert(FBytes.end(), text.begin(), text.end());
    return *this;
}

ByteBuilder& ByteBuilder::Raw(const Bytes& bytes) {
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteBuilder& ByteBuilder::Zeros(size_t count) {
    FBytes.insert(FBytes.end(), count, 0);
    return *this;
}

ByteBuilder& ByteBuilder::PadTo(size_t size) {
    // A builder already past the size is left as it is, never cut.
    if (FBytes.size() < size) FBytes.resize(size, 0);
    return *this;
}

ByteBuilder& ByteBuilder::PatchI32(size_t at, int32_t value) {
    // Patching past the end grows the bytes with zeros first: position 4 of an empty builder makes
    // it 8 bytes long.
    if (FBytes.size() < at + 4) FBytes.resize(at + 4, 0);
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) FBytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return *this;
}

ByteBuilder& ByteBuilder::PatchBytes(size_t at, const Bytes& bytes) {
    if (FBytes.size() < at + bytes.size()) FBytes.resize(at + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), FBytes.begin() + static_cast<ptrdiff_t>(at));
    return *this;
}

Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes PatternBytes(size_t count, uint32_t seed) {
    Bytes bytes(count);
    // The i / 97 term shifts the pattern, which would otherwise repeat every 256 bytes. With seed
    // 1, byte 0 is 13 and byte 97 is (679 + 13 + 1) & 0xFF = 181.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + seed * 13 + (i / 97)) & 0xFF);
    return bytes;
}

Bytes NoiseBytes(size_t count, uint32_t seed) {
    Bytes bytes(count);
    // The + 1 gives seed 0 a usable start, as a zero state would stay zero through every shift and
    // xor.
    uint32_t state = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this check also covers that.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Slice(const Bytes& bytes, size_t at, size_t count) {
    // Subtracting after the first test avoids the wrap that at + count could have. An empty slice
    // at the very end is allowed.
    if (at > bytes.size() || bytes.size() - at < count) throw std::out_of_range("slice outside the bytes");
    return Bytes(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + count));
}

int32_t I32At(const Bytes& bytes, size_t at) {
    const Bytes b = Slice(bytes, at, 4);
    // The top byte is widened to unsigned before its shift, since it may reach the sign bit.
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

Bytes Compress(const Bytes& bytes, int level) {
    // compressBound gives the largest possible result; compress2 then sets size to the real
    // length, to which the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

Bytes Uncompress(const Bytes& packed, size_t size) {
    Bytes out(size);
    uLongf length = static_cast<uLongf>(size);
    // A stream that unpacks to fewer bytes than asked for is an error as well.
    if (uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || length != size)
        throw std::runtime_error("uncompress failed");
    return out;
}

}  // namespace vantelm::test
