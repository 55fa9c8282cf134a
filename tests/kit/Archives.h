// Whole archive files of every kind, and the videos VID archives hold, built
// byte by byte. Free of GoogleTest, so that the fuzz target can make its
// seeds with them too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/Bytes.h"

namespace vantelm::test {

// One file of an archive being built; its data follows the table in order.
struct StoredFile {
    std::string name;
    Bytes data;
    int32_t unpacked = -1;  // the unpacked-size field where there is one; -1: the data's size
    bool packed = false;    // old LOD: the packed-size field holds the data's size
};

// The header bytes no kind interprets are filled with this pattern, so that
// a test sees whether they survive a save.
Bytes HeaderPattern(size_t count);

// Old-style LOD: 92-byte header (marker at 4, count at 8), 32-byte entries,
// data from dataStart on (0: right after the table).
Bytes OldLod(const std::vector<StoredFile>& files, uint32_t marker = 0x1234, int32_t dataStart = 0);

// New-style LOD: 288-byte header with the version text at 4 and the
// directory name at 256, then extra (T = 288 + its size), the table and the
// data. Entries are 76 bytes with 64-byte names for the "language"
// directory, 32 with 16-byte names otherwise. version is written as given: a text of 80
// bytes leaves no zero byte in its field.
Bytes NewLod(std::string_view version, std::string_view dirName, const std::vector<StoredFile>& files,
             const Bytes& extra = {});
inline constexpr size_t kNewLodHeaderSize = 288;

// Records of a new-style LOD archive with 16-byte name fields, as other
// programs may store them: packed at zlib's level (stored as they are when
// level is 0). A bitmap record of side x side pixels holds level 0, then
// the smaller levels, then the 768-byte palette.
Bytes DataRecord(std::string_view name, const Bytes& content, int level);
Bytes BitmapRecord(std::string_view name, int16_t side, const Bytes& level0, const Bytes& smaller, const Bytes& palette,
                   int level);
// A width x height bitmap record with the pixels stored as given and a
// palette black but for entry 1, (red, 0, 0); a non-zero unpacked size
// claims the pixels are packed.
Bytes BitmapRecordOfPixels(std::string_view name, uint16_t width, uint16_t height, const Bytes& pixels, uint8_t red,
                           int32_t unpacked = 0);

// SND: count, then 52-byte entries (with an unpacked size) or 48-byte ones.
Bytes Snd(const std::vector<StoredFile>& files, bool unpackedSizes);
// VID: count, then 44-byte entries holding only name and data position.
Bytes Vid(const std::vector<StoredFile>& files);

// A hostile VID: every entry points at itself, its name starting "S" and
// claiming 0x7FFFFFFF frames at byte 12, so that each video's frame-size
// table runs from inside the table to the end of the file. Padding after the
// table gives the last entry's header its 56 bytes.
Bytes SelfPointingVid(int32_t entries);

// A RIFF wave of the given number of sample bytes (starts "RI").
Bytes Wave(size_t samples, uint32_t seed = 1);

// A Smacker header of 104 bytes: frame count at 12, flags at 20, trees size at 52.
Bytes SmackerHeader(int32_t frames, uint32_t flags, int32_t treesSize);
// A whole Smacker file: header, frame sizes (each frameSize, flag bits
// included), one type byte per frame, the trees and the frames, with
// frames + 1 entries when flags has bit 0 (the ring frame).
Bytes SmackerVideo(int32_t frames, uint32_t flags, int32_t treesSize, int32_t frameSize);
// A Bink file of totalSize bytes, which stores totalSize - 8 at offset 4.
Bytes BinkVideo(int32_t totalSize);

}  // namespace vantelm::test
