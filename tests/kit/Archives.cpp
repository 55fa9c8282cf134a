#include "tests/kit/Archives.h"

#include <algorithm>
#include <functional>

namespace vantelm::test {

namespace {

struct TableShape {
    size_t tableStart;
    size_t entrySize;
    size_t nameWidth;    // the data position follows the name directly in every kind
    int32_t offsetBase;  // subtracted from a file position to give the stored one
};

using SizeFields = std::function<void(ByteBuilder& file, size_t entryAt, const StoredFile& stored)>;

// Appends table and data to a header that already holds everything before
// the table.
Bytes WithTable(ByteBuilder file, const TableShape& shape, const std::vector<StoredFile>& files, size_t dataStart,
                const SizeFields& sizeFields) {
    // Data begins behind the table or at dataStart, whichever is later, so 0 means no gap. For two
    // SND files with 52-byte entries the table ends at 4 + 2 * 52 = 108; if the first holds 74
    // bytes, the second starts at 182.
    const size_t tableEnd = shape.tableStart + files.size() * shape.entrySize;
    file.PadTo(tableEnd);
    size_t at = std::max(tableEnd, dataStart);
    for (size_t i = 0; i < files.size(); ++i) {
        const size_t entryAt = shape.tableStart + i * shape.entrySize;
        file.PatchBytes(entryAt, ByteBuilder().Name(files[i].name, shape.nameWidth).Build());
        // The subtraction turns a file position into the stored one: a new-style LOD counts from
        // its table, the other kinds from the start of the file.
        file.PatchI32(entryAt + shape.nameWidth, static_cast<int32_t>(at) - shape.offsetBase);
        sizeFields(file, entryAt, files[i]);
        file.PatchBytes(at, files[i].data);
        at += files[i].data.size();
    }
    return file.Build();
}

int32_t SizeOf(const Bytes& data) { return static_cast<int32_t>(data.size()); }
// A negative unpacked size means none was given, and the stored length stands in for it. An
// explicit 0 is kept.
int32_t UnpackedOf(const StoredFile& stored) { return stored.unpacked >= 0 ? stored.unpacked : SizeOf(stored.data); }

}  // namespace

// The fixed seed gives equal bytes for equal counts, so header fields without a set value hold
// recognisable content that a save can be checked for keeping.
Bytes HeaderPattern(size_t count) { return PatternBytes(count, 77); }

Bytes OldLod(const std::vector<StoredFile>& files, uint32_t marker, int32_t dataStart) {
    ByteBuilder header;
    // 4 + 4 + 4 + 80 bytes bring the header to 92, where the table starts; the count sits at
    // offset 8.
    header.Raw(HeaderPattern(4)).U32(marker).I32(static_cast<int32_t>(files.size())).Raw(HeaderPattern(80));
    return WithTable(header, {92, 32, 16, 0}, files, static_cast<size_t>(dataStart),
                     [](ByteBuilder& file, size_t entryAt, const StoredFile& stored) {
                         // The unpacked length is written for every file, while the packed length
                         // at 28 is 0 for a file stored plain. A plain 30-byte file thus has 30 at
                         // offset 20 and 0 at 28.
                         file.PatchI32(entryAt + 20, UnpackedOf(stored));
                         file.PatchI32(entryAt + 28, stored.packed ? SizeOf(stored.data) : 0);
                     });
}

Bytes NewLod(std::string_view version, std::string_view dirName, const std::vector<StoredFile>& files,
             const Bytes& extra) {
    const bool language = dirName == "language";
    const size_t tableAt = kNewLodHeaderSize + extra.size();
    const TableShape shape{tableAt, language ? 76u : 32u, language ? 64u : 16u, static_cast<int32_t>(tableAt)};
    size_t dataSize = 0;
    for (const StoredFile& stored : files) dataSize += stored.data.size();

    ByteBuilder header;
    header.Raw(HeaderPattern(4))
        .Name(version, 80)
        .Raw(HeaderPattern(172))
        .Name(dirName, 16)
        .I32(static_cast<int32_t>(tableAt))
        .I32(static_cast<int32_t>(files.size() * shape.entrySize + dataSize))  // end of data minus T
        .Raw(HeaderPattern(4))
        .I32(static_cast<int32_t>(files.size()))
        .Raw(extra);
    return WithTable(header, shape, files, 0, [&](ByteBuilder& file, size_t entryAt, const StoredFile& stored) {
        file.PatchI32(entryAt + shape.nameWidth + 4, SizeOf(stored.data));
    });
}

// Puts a 48-byte header before the content. Level 0 stores the content as it is and leaves the
// unpacked length 0, which marks it as not packed.
Bytes DataRecord(std::string_view name, const Bytes& content, int level) {
    const Bytes stored = level != 0 ? Compress(content, level) : content;
    return ByteBuilder()
        .Name(name, 16)
        .Zeros(4)
        .I32(static_cast<int32_t>(stored.size()))  // stored length
        .Zeros(16)
        .I32(level != 0 ? static_cast<int32_t>(content.size()) : 0)  // unpacked length when packed
        .Zeros(4)
        .Raw(stored)
        .Build();
}

Bytes BitmapRecord(std::string_view name, int16_t side, const Bytes& level0, const Bytes& smaller, const Bytes& palette,
                   int level) {
    // All levels are compressed as one block, largest first, while the palette follows
    // uncompressed and is not counted in the stored length.
    Bytes pixels = level0;
    pixels.insert(pixels.end(), smaller.begin(), smaller.end());
    const Bytes stored = level != 0 ? Compress(pixels, level) : pixels;
    return ByteBuilder()
        .Name(name, 16)
        .I32(side * side)                          // pixels of level 0
        .I32(static_cast<int32_t>(stored.size()))  // stored length
        .U16(static_cast<uint16_t>(side))
        .U16(static_cast<uint16_t>(side))
        .Zeros(12)
        .I32(level != 0 ? static_cast<int32_t>(pixels.size()) : 0)  // unpacked length when packed
        .Zeros(4)
        .Raw(stored)
        .Raw(palette)
        .Build();
}

// Writes the pixels and the unpacked length exactly as given, so the caller may pass packed data
// or lengths that disagree. The palette is 3 + 1 + 764 = 768 zero bytes except for red, the first
// byte of the second colour.
Bytes BitmapRecordOfPixels(std::string_view name, uint16_t width, uint16_t height, const Bytes& pixels, uint8_t red,
                           int32_t unpacked) {
    return ByteBuilder()
        .Name(name, 16)
        .I32(width * height)
        .I32(static_cast<int32_t>(pixels.size()))
        .U16(width)
        .U16(height)
        .Zeros(12)
        .I32(unpacked)
        .I32(0)
        .Raw(pixels)
        .Zeros(3)
        .U8(red)
        .Zeros(764)
        .Build();
}

Bytes Snd(const std::vector<StoredFile>& files, bool unpackedSizes) {
    ByteBuilder header;
    header.I32(static_cast<int32_t>(files.size()));
    return WithTable(header, {4, unpackedSizes ? 52u : 48u, 40, 0}, files, 0,
                     [&](ByteBuilder& file, size_t entryAt, const StoredFile& stored) {
                         file.PatchI32(entryAt + 44, SizeOf(stored.data));
                         if (unpackedSizes) file.PatchI32(entryAt + 48, UnpackedOf(stored));
                     });
}

Bytes Vid(const std::vector<StoredFile>& files) {
    ByteBuilder header;
    header.I32(static_cast<int32_t>(files.size()));
    // VID entries end after the position, 40 + 4 = 44 bytes, so there is no size to fill in; a
    // reader must take it from the video itself.
    return WithTable(header, {4, 44, 40, 0}, files, 0, [](ByteBuilder&, size_t, const StoredFile&) {});
}

// Each entry's position points back at the entry, so its name doubles as the start of a Smacker
// header and the value at offset 12 is read as the frame count. Entry i lies at 4 + 44 * i.
Bytes SelfPointingVid(int32_t entries) {
    ByteBuilder file;
    file.I32(entries);
    for (int32_t i = 0; i < entries; ++i) {
        const size_t at = file.Size();
        std::string digits = std::to_string(i);
        // An int32_t has at most 10 digits, so the padding count cannot go below zero. The fixed
        // width keeps the frame count at offset 12.
        digits.insert(0, 11 - digits.size(), '0');
        file.Text("S" + digits).I32(0x7FFFFFFF);  // name "S" + 11 digits + the frame count
        file.PadTo(at + 40).I32(static_cast<int32_t>(at));
    }
    // The last entry is only 44 bytes long; without these zeros its 104-byte video header would
    // run past the end of the file.
    return file.Zeros(104).Build();
}

Bytes Wave(size_t samples, uint32_t seed) {
    ByteBuilder wave;
    // The RIFF length leaves out its own 8 leading bytes: the whole file is 44 + samples, the
    // field 36 + samples.
    wave.Text("RIFF").I32(static_cast<int32_t>(36 + samples)).Text("WAVEfmt ");
    wave.I32(16).U16(1).U16(1).I32(22050).I32(22050).U16(1).U16(8);  // PCM, mono, 8-bit
    wave.Text("data").I32(static_cast<int32_t>(samples)).Raw(PatternBytes(samples, seed));
    return wave.Build();
}

Bytes SmackerHeader(int32_t frames, uint32_t flags, int32_t treesSize) {
    ByteBuilder header;
    // The frame count lands at offset 12 and the flags at 20. Negative or huge counts are written
    // unchanged, and no frame table is added to match them.
    header.Text("SMK2").I32(64).I32(48).I32(frames).I32(-100000).U32(flags);
    header.PadTo(52).I32(treesSize).PadTo(104);
    return header.Build();
}

Bytes SmackerVideo(int32_t frames, uint32_t flags, int32_t treesSize, int32_t frameSize) {
    // Bit 0 of the flags adds a ring frame. With 10 frames, flag 1, trees of 500 and frame size
    // 1001, n is 11 and the video has 104 + 44 + 11 + 500 + 11 * 1000 = 11659 bytes.
    const int32_t n = frames + static_cast<int32_t>(flags & 1);
    ByteBuilder video;
    video.Raw(SmackerHeader(frames, flags, treesSize));
    for (int32_t i = 0; i < n; ++i) video.I32(frameSize);
    video.Zeros(static_cast<size_t>(n));  // frame types
    video.Zeros(static_cast<size_t>(treesSize));
    // The two low bits of a frame size are flags, not length: 1001 goes into the table but 1000
    // bytes of data are written.
    video.Raw(PatternBytes(static_cast<size_t>(n) * static_cast<size_t>(frameSize & ~3), 5));
    return video.Build();
}

// The length field leaves out the first 8 bytes, so 1000 is stored as 992. totalSize must be at
// least 8, the bytes written before padding.
Bytes BinkVideo(int32_t totalSize) {
    ByteBuilder video;
    video.Text("BIKi").I32(totalSize - 8).PadTo(static_cast<size_t>(totalSize));
    return video.Build();
}

}  // namespace vantelm::test
