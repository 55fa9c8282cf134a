/*
 * Makes long runs of bytes in 64 KiB pieces and packs them without holding them unpacked.
 * EachPiece owns the one buffer and calls fill and then take for each piece. PackedPieces takes
 * the pieces into a single zlib stream, and PackedDataRecord puts a header before the packed
 * result.
 */
#include "tests/kit/PackedPieces.h"

#include <zlib.h>

#include <algorithm>

namespace vantelm::test {

namespace {

constexpr int64_t kPiece = 64 * 1024;

}  // namespace

void EachPiece(int64_t size, const PieceFill& fill, const std::function<void(std::span<const uint8_t>)>& take) {
    Bytes piece(kPiece);
    for (int64_t at = 0; at < size; at += kPiece) {
        // The last piece may be short: for size 65636 the second starts at 65536 and has 100
        // bytes.
        const auto length = static_cast<size_t>(std::min(kPiece, size - at));
        // The buffer is reused, so a fill that writes only some bytes would otherwise leave the
        // last piece's in between.
        std::fill(piece.begin(), piece.end(), uint8_t{0});
        fill(at, std::span(piece).first(length));
        take(std::span(piece).first(length));
    }
}

Bytes PackedPieces(int64_t size, const PieceFill& fill, int level) {
    z_stream z{};
    deflateInit(&z, level);
    Bytes packed;
    Bytes out(kPiece);
    const auto drain = [&](int flush) {
        // A full out may mean that deflate has more to give. Once room is left, the input is used
        // up too, so the next piece may overwrite it.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            packed.insert(packed.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    EachPiece(size, fill, [&](std::span<const uint8_t> piece) {
        z.next_in = const_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        drain(Z_NO_FLUSH);
    });
    drain(Z_FINISH);
    deflateEnd(&z);
    return packed;
}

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
