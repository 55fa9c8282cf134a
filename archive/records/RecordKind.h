// Reading the records the LOD kinds store: which record an entry holds and
// what its header says. The kind follows from the archive's kind and
// version, the entry's name where the adder decides by it, and the
// record's own header, which must agree with the record's length; anything
// that does not fit a record exactly is raw data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantelm {

enum class TKtArchiveFamily : uint8_t { Lod, Snd, Vid };

// What the decoders need to know about the archive an entry comes from.
struct TKtEntryContext {
    TKtArchiveFamily Family = TKtArchiveFamily::Lod;
    uint8_t TypeIndex = 0;   // LOD only: the row of LodTypes, 0 for the old style
    int32_t NameWidth = 16;  // the name field that opens new-style records
};

enum class TKtRecordKind : uint8_t { Bitmap, OldBitmap, Sprite, Palette, Data, Map, Raw };

// "bitmap", "old-bitmap", "sprite", "palette", "data", "map", "raw".
const char* RecordKindName(TKtRecordKind kind);

struct TKtRecordLevel {
    int32_t Width = 0;
    int32_t Height = 0;
    int64_t Size = 0;
};

// "WxH (N bytes)" for each level, joined by ", ": as show and the
// browser's properties tell them.
std::string RecordLevelsText(const std::vector<TKtRecordLevel>& levels);

struct TKtRecordInfo {
    TKtRecordKind Kind = TKtRecordKind::Raw;
    int32_t Width = 0;  // bitmaps, old-style bitmaps and sprites
    int32_t Height = 0;
    std::vector<TKtRecordLevel> Levels;   // bitmap records
    std::optional<int32_t> Palette;       // the sprite's palette number
    std::optional<int64_t> PackedSize;    // of the payload, when it is packed
    std::optional<int64_t> UnpackedSize;  // of the payload
    int BytesPerPixel = 1;                // old-style bitmaps: 1 (with a palette) or 3

    // Where the payload (pixels, runs, data, palette) lies in the record.
    size_t PayloadAt = 0;
    size_t PayloadLength = 0;
    bool Packed = false;
    size_t PaletteAt = 0;    // bitmaps and 8-bit old-style bitmaps: the 768-byte palette
    size_t LineTableAt = 0;  // sprites

    // VID entries: ".smk" or ".bik" when the video's own header says which.
    std::string VideoExtension;
};

// The record held by bytes, the entry's data with any packing of the
// table undone. Pure: reads nothing but its arguments, never fails.
TKtRecordInfo DetectRecord(const TKtEntryContext& context, std::string_view name, std::span<const uint8_t> bytes);
// The same from the entry's first bytes and its whole size, for entries
// too large to hold: head holds at least RecordHeadSize(context) bytes, or
// all size of them. Gives what the whole bytes give.
TKtRecordInfo DetectRecord(const TKtEntryContext& context, std::string_view name, std::span<const uint8_t> head,
                           int64_t size);
// How many first bytes of an entry DetectRecord looks at, at most.
size_t RecordHeadSize(const TKtEntryContext& context);

// The map files, whose records maps and chapter archives pack behind a header.
bool IsMapExtension(std::string_view lowerCaseExtension);

}  // namespace vantelm
