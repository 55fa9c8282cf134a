/*
 * Builds large, well-packing content and its checksum without holding the unpacked bytes in
 * memory. PackedLargeContent and LargeContentCrc both draw on EachPiece, so for one size they
 * describe the same bytes, and FileCrc of an unpacked file can be compared with the second.
 */
#include "tests/cli/LargeContent.h"

#include <zlib.h>

#include <fstream>
#include <functional>

namespace vantelm::test {

namespace {

constexpr int64_t kPiece = 64 * 1024;

// Hands out whole pieces only: a size of 100000 would give two, 131072 bytes. The piece's index
// seeds its noise, so every run makes the same content.
void EachPiece(int64_t size, const std::function<void(const Bytes&)>& take) {
    for (int64_t done = 0; done < size; done += kPiece) {
        Bytes piece(kPiece, 0);
        const Bytes noise = NoiseBytes(16, static_cast<uint32_t>(done / kPiece));
        std::copy(noise.begin(), noise.end(), piece.begin());
        take(piece);
    }
}

}  // namespace

Bytes PackedLargeContent(int64_t size) {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    Bytes packed;
    Bytes out(kPiece);
    const auto drain = [&](int flush) {
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room. By then it has taken all the input, which matters because the piece is gone
        // after the callback.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            packed.insert(packed.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    EachPiece(size, [&](const Bytes& piece) {
        z.next_in = const_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        drain(Z_NO_FLUSH);
    });
    drain(Z_FINISH);
    deflateEnd(&z);
    return packed;
}

uint32_t LargeContentCrc(int64_t size) {
    uLong crc = crc32(0, nullptr, 0);
    EachPiece(size, [&](const Bytes& piece) { crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size())); });
    return static_cast<uint32_t>(crc);
}

uint32_t FileCrc(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uLong crc = crc32(0, nullptr, 0);
    Bytes piece(kPiece);
    // The last read usually falls short and fails, yet its bytes still count; the read after it
    // gets none and ends the loop.
    while (in.read(reinterpret_cast<char*>(piece.data()), kPiece) || in.gcount() > 0)
        crc = crc32(crc, piece.data(), static_cast<uInt>(in.gcount()));
    return static_cast<uint32_t>(crc);
}

// size must be the one packed was made from, and both lengths must fit in 32 bits.
Bytes PackedDataRecord(const std::string& name, const Bytes& packed, int64_t size) {
    return ByteBuilder()
        .Name(name, 16)
        .I32(0)                                    // no pixels
        .I32(static_cast<int32_t>(packed.size()))  // stored length
        .Zeros(16)                                 // no sides
        .I32(static_cast<int32_t>(size))           // unpacked length: packed
        .Zeros(4)
        .Raw(packed)
        .Build();
}

}  // namespace vantelm::test
