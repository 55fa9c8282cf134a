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

#include "archive/records/RecordDecode.h"
#include "viewing/RecordSide.h"
#include "viewing/RecordText.h"

namespace vantelm {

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

// The view's sprites drawn with their palettes from bitmapsPath. A palette
// that cannot be read stands in as a grey ramp; notes says so, and where
// each palette came from, once per distinct note.
TRecordView WithSpritePalettesFrom(TRecordView view, const std::string& bitmapsPath, std::vector<std::string>& notes);

// Reads the entry name from both archives, each opened and closed again
// here; an entry missing from the original makes a new file. Of entries
// that share the name, the one at modifiedIndex (the listed one) and the
// original's at the same index, as the comparison held them; where that
// index has another name, the name's entry (the first in table order).
TRecordView ReadRecordView(const std::string& originalPath, const std::string& modifiedPath, const std::string& name,
                           int32_t modifiedIndex = -1);

// The lines of modified against original, unchanged lines shared.
std::vector<TTextDiffLine> DiffLines(std::span<const uint8_t> original, std::span<const uint8_t> modified);

// The runs of bytes that differ between a and b, in order.
std::vector<TByteRun> DifferentByteRuns(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace vantelm
