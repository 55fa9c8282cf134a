/*
 * Builds archives in memory whose single entry is small as stored and, when large is set, huge
 * once unpacked. MakePreviewBomb picks a builder by kind, and the builder derives its sides or
 * size from large. Most of them let PackedPieces produce the content a piece at a time; the sprite
 * instead points all its rows at one packed run. The result carries the archive's bytes together
 * with the names and the unpacked size a test needs.
 */
#include "tests/kit/PreviewBombs.h"

#include <algorithm>
#include <string_view>

#include "tests/kit/Archives.h"
#include "tests/kit/PackedPieces.h"

namespace vantelm::test {

namespace {

constexpr int64_t kMiB = 1024 * 1024;
// Has to equal the piece size in PackedPieces.cpp, so that at / kPiece in RawBytes counts the
// pieces 0, 1, 2 and on.
constexpr uint32_t kPiece = 64 * 1024;

// Writes nothing, because EachPiece has already cleared the piece.
void Zeros(int64_t, std::span<uint8_t>) {}

// bytes placed at offset at of the whole, as far as piece (from start on) holds them.
void Place(std::span<uint8_t> piece, int64_t start, int64_t at, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where byte i falls in this piece; outside it, the byte belongs to another piece. With at
        // 0 and start 65536, byte 5 gives -65531 and is skipped.
        const int64_t offset = at + static_cast<int64_t>(i) - start;
        if (offset >= 0 && offset < static_cast<int64_t>(piece.size())) piece[static_cast<size_t>(offset)] = bytes[i];
    }
}

PreviewBomb Bitmap(bool large) {
    // 32767 squared is 1073676289, which still fits the int32_t size given to the record.
    const uint16_t side = large ? 32767 : 64;
    const int64_t pixels = int64_t{side} * side;
    return {"bitmap", "icons.lod", "bomb",
            NewLod("QVVI", "icons",
                   {{"bomb", BitmapRecordOfPixels("bomb", side, side, PackedPieces(pixels, Zeros), 1,
                                                  static_cast<int32_t>(pixels))}}),
            pixels};
}

PreviewBomb Sprite(bool large) {
    const uint16_t width = large ? 8192 : 64, height = large ? 32767 : 64;
    ByteBuilder record;
    record.Name("bomb", 16).U16(width).U16(height).I32(1).U16(0).U16(1).U32(width);  // runs: one row's worth
    // Each row costs 8 bytes, 262136 for the large sprite, while width times height comes to
    // 268427264 pixels.
    for (int y = 0; y < height; ++y) record.U16(0).U16(width - 1).U32(0);            // every row the same run
    record.Raw(Compress(NoiseBytes(width, 7)));
    return {"sprite", "sprites.lod", "bomb", NewLod("QVVI", "sprites", {{"bomb", record.Build()}}),
            int64_t{width} * height};
}

PreviewBomb Text(bool large) {
    const int64_t size = large ? 256 * kMiB : 4096;
    const std::string_view line = "A line of a long text, the same as the one before it and after it.\r\n";
    // The line is indexed by the offset in the whole text, not in the piece, so it runs on across
    // pieces. It is 68 bytes long and 65536 % 68 is 52, so the second piece starts in the middle
    // of a line.
    const Bytes packed = PackedPieces(size, [&](int64_t at, std::span<uint8_t> piece) {
        for (size_t i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<uint8_t>(line[static_cast<size_t>((at + static_cast<int64_t>(i)) % line.size())]);
    });
    return {"text", "bitmaps.lod", "bomb.txt",
            NewLod("QVVI", "bitmaps", {{"bomb.txt", PackedDataRecord("bomb.txt", packed, size)}}), size};
}

PreviewBomb RawBytes(bool large) {
    const int64_t size = large ? 1024 * kMiB : 4096;
    const Bytes packed = PackedPieces(size, [](int64_t at, std::span<uint8_t> piece) {
        const Bytes noise = NoiseBytes(16, static_cast<uint32_t>(at / kPiece));
        // Only the first 16 bytes of a piece are noise and the rest stays zero; the min keeps the
        // copy inside a shorter piece.
        std::copy_n(noise.begin(), std::min(noise.size(), piece.size()), piece.begin());
    });
    return {"bytes", "data.lod", "bomb.bin", OldLod({{"bomb.bin", packed, static_cast<int32_t>(size), true}}), size};
}

PreviewBomb Sound(bool large) {
    const int64_t size = large ? 1024 * kMiB : 4096;
    // The header is 44 bytes long. The RIFF length leaves out its own first 8 bytes and the data
    // length the whole header: 4088 and 4052 for a size of 4096.
    const Bytes header = ByteBuilder()
                             .Text("RIFF")
                             .I32(static_cast<int32_t>(size - 8))
                             .Text("WAVEfmt ")
                             .I32(16)
                             .U16(1)      // PCM
                             .U16(1)      // mono
                             .I32(22050)  // samples a second
                             .I32(22050)  // bytes a second
                             .U16(1)
                             .U16(8)
                             .Text("data")
                             .I32(static_cast<int32_t>(size - 44))
                             .Build();
    const Bytes packed = PackedPieces(
        size,
        [&](int64_t at, std::span<uint8_t> piece) {
            // Silence goes in first, since the header must overwrite it in the first piece. In
            // later pieces Place finds nothing to write.
            std::fill(piece.begin(), piece.end(), uint8_t{0x80});  // silence
            Place(piece, at, 0, header);
        },
        -1);  // the SND kind knows packed sounds by the default level's header
    return {"sound", "sounds.snd", "bomb", Snd({{"bomb", packed, static_cast<int32_t>(size)}}, true), size};
}

PreviewBomb OldImage(bool large) {
    const int32_t side = large ? 32768 : 64;
    const int64_t pixels = int64_t{side} * side;
    // Three 4-byte header fields, the pixels and 768 zero bytes: 1073742604 for the large image,
    // still within int32_t. The unpacked size returned below counts the pixels alone.
    const int64_t size = 12 + pixels + 768;
    const Bytes header = ByteBuilder().I32(static_cast<int32_t>(pixels)).I32(side).I32(side).Build();
    const Bytes packed = PackedPieces(size, [&](int64_t at, std::span<uint8_t> piece) { Place(piece, at, 0, header); });
    return {"old_image", "old.lod", "bomb.pcx", OldLod({{"bomb.pcx", packed, static_cast<int32_t>(size), true}}),
            pixels};
}

}  // namespace

PreviewBomb MakePreviewBomb(PreviewKind kind, bool large) {
    switch (kind) {
        case PreviewKind::Bitmap: return Bitmap(large);
        case PreviewKind::Sprite: return Sprite(large);
        case PreviewKind::Text: return Text(large);
        case PreviewKind::Bytes: return RawBytes(large);
        case PreviewKind::Sound: return Sound(large);
        case PreviewKind::OldImage: return OldImage(large);
    }
    return {};
}

}  // namespace vantelm::test
