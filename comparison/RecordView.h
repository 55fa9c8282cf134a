// What the viewer of one listed file shows: the original and the modified
// record decoded as `vantelm extract` decodes them, and where they differ.
// Built once when the viewer opens; it holds no archive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/common/Variant.h"
#include "archive/records/RecordDecode.h"
#include "archive/records/RecordKind.h"
#include "comparison/WaveFormat.h"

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

// One side of the comparison: absent (a new file has no original), decoded,
// or the reason it cannot be.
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

enum class TRecordViewKind : uint8_t { Image, Palette, Text, Binary, Sound, Undecodable };

// Bytes that differ, at the same offset on both sides; bytes beyond the
// end of the shorter side differ too.
struct TByteRun {
    int64_t At = 0;
    int64_t Length = 0;
    bool operator==(const TByteRun&) const = default;
};

struct TTextDiffLine {
    enum class TChange : uint8_t { Same, Removed, Added };
    TChange Change = TChange::Same;
    std::string Text;
};

struct TRecordView {
    TRecordSide Original;
    TRecordSide Modified;
    TRecordViewKind Kind = TRecordViewKind::Binary;

    // Images of equal sides: one mark a pixel, top row first, where its
    // colour differs (a sprite's transparent pixels differ from every
    // colour). Empty when the sides differ.
    std::vector<bool> DifferentPixels;
    // Pixels of the same colour stored under another palette index: the
    // palette's order changed, not the picture.
    size_t ReorderedPixels = 0;
    // Palette records, and the palettes of indexed images.
    std::array<bool, 256> DifferentPaletteEntries{};
    // Both contents text: the modified side against the original, line by line.
    std::vector<TTextDiffLine> Lines;
    // The index in Lines of the first line of each run of changed lines.
    std::vector<size_t> Changes;
    // Otherwise: the first offset at which the contents differ (the shorter
    // length when one is the start of the other); none when equal.
    std::optional<int64_t> FirstDifference;
    // Every run of differing bytes in order: of the contents, or of the
    // stored records when they do not decode.
    std::vector<TByteRun> DifferentBytes;

    bool IsNew() const { return !Original.Present; }
};

// Both sides compared; original is absent for a new file.
TRecordView CompareRecordSides(TRecordSide original, TRecordSide modified);

// Sprite sides drawn with the palette lookup gives for their numbers; the
// marks follow the colours.
TRecordView WithSpritePalettes(TRecordView view, const std::function<TKtRgbPalette(int32_t)>& lookup);

// Text as the games' text files are: no control bytes but tab, line and
// page breaks, and an end-of-file mark as the last byte; any other byte
// (the code page's letters included) is allowed.
bool LooksLikeText(std::span<const uint8_t> bytes);

// The lines of modified against original, unchanged lines shared.
std::vector<TTextDiffLine> DiffLines(std::span<const uint8_t> original, std::span<const uint8_t> modified);

// The runs of bytes that differ between a and b, in order.
std::vector<TByteRun> DifferentByteRuns(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace vantelm
