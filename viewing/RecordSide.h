// One record of an archive as a viewer shows it: decoded as `vantelm
// extract` decodes it, no more of it held than a viewer should hold, and
// where it was read from. Built once when it is read; it holds no archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/common/Variant.h"
#include "archive/records/RecordDecode.h"
#include "archive/records/RecordKind.h"
#include "viewing/WaveFormat.h"

namespace vantelm {

// How much of a record a side holds, whatever the record unpacks to, so
// that the viewer and the browser's preview stay within a few hundred MB:
// the first bytes of its content and of the record as read; images of up
// to a few megapixels whole (the games' own are far smaller), larger ones
// every few pixels; and the lines of the first bytes of a text.
inline constexpr int64_t kHeldRecordBytes = 4 * 1024 * 1024;
inline constexpr int64_t kMostShownPixels = 8 * 1024 * 1024;
inline constexpr size_t kMostTextBytes = 1024 * 1024;
inline constexpr size_t kMostTextLines = 50'000;

// Where a side was read from: its archive and entry, to read the whole of
// what it holds only the first bytes of (a long sound to play).
struct TRecordPlace {
    std::string Path;
    TKtVariant Variant = TKtVariant::Adder;
    int32_t Index = -1;
    std::string Name;
};

// One record: absent (a new file has no original), decoded, or the reason
// it cannot be.
struct TRecordSide {
    bool Present = false;
    TKtRecordInfo Info;
    std::string Failure;  // why the record could not be decoded
    // Bitmaps, old-style bitmaps and sprites; an image of more than
    // kMostShownPixels every Step-th pixel of every Step-th row.
    TKtDecodedImage Image;
    TKtRgbPalette Palette{};           // palette records
    std::vector<uint8_t> Content;      // data, map and raw records, unpacked: the first bytes
    int64_t ContentSize = 0;           // of the whole content
    std::optional<TWaveFormat> Sound;  // content that is a RIFF wave
    std::vector<uint8_t> Stored;       // the record as read, shown when it does not decode: the first bytes
    int64_t StoredSize = 0;            // of the whole record
    TRecordPlace Place;

    bool Decoded() const { return Present && Failure.empty(); }
    bool ContentCut() const { return static_cast<int64_t>(Content.size()) < ContentSize; }
    bool StoredCut() const { return static_cast<int64_t>(Stored.size()) < StoredSize; }
};

// Which display shows a record.
enum class TRecordViewKind : uint8_t { Image, Palette, Text, Binary, Sound, Undecodable };

// Bytes a display marks (those that differ from another record's), from
// offset At.
struct TByteRun {
    int64_t At = 0;
    int64_t Length = 0;
    bool operator==(const TByteRun&) const = default;
};

// A line of text as a display shows it: kept, or removed or added against
// another text.
struct TTextDiffLine {
    enum class TChange : uint8_t { Same, Removed, Added };
    TChange Change = TChange::Same;
    std::string Text;
};

}  // namespace vantelm
