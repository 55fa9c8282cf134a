/*
 * Compares two versions of one record and builds the view that shows where they differ.
 * CompareRecordSides picks the view's kind from what both sides decoded to, then fills the
 * matching marks: pixels and palette entries, text lines, or runs of bytes. Text goes through
 * DiffLines, which strips the equal head and tail and leaves the rest to DiffMiddle.
 * WithSpritePalettes puts other palettes into the sprites and runs the whole comparison again,
 * because the pixel marks depend on colours.
 */
#include "comparison/RecordView.h"

#include <algorithm>

namespace vantelm {

namespace {

// Beyond this many cells the middle of two texts is shown as removed, then
// added, instead of being matched line by line.
constexpr size_t kMaxDiffCells = 4'000'000;

// Appends the changes between two half-open line ranges to out. The table takes (n + 1) * (m + 1)
// counts of four bytes, about 16 MB for 2000 by 2000 lines, which is exactly the largest square
// still matched line by line.
void DiffMiddle(const std::vector<std::string>& a, size_t aBegin, size_t aEnd, const std::vector<std::string>& b,
                size_t bBegin, size_t bEnd, std::vector<TTextDiffLine>& out) {
    using TChange = TTextDiffLine::TChange;
    const size_t n = aEnd - aBegin;
    const size_t m = bEnd - bBegin;
    if (n == 0 || m == 0 || n * m > kMaxDiffCells) {
        for (size_t i = aBegin; i < aEnd; ++i) out.push_back({TChange::Removed, a[i]});
        for (size_t j = bBegin; j < bEnd; ++j) out.push_back({TChange::Added, b[j]});
        return;
    }
    // Longest common subsequence of the remaining lines, from the end.
    std::vector<uint32_t> common((n + 1) * (m + 1), 0);
    // Row i, column j holds the length of the longest common subsequence of a from i and b from j.
    // The extra last row and column stay 0 and stand for a side that has run out.
    const auto at = [&](size_t i, size_t j) -> uint32_t& { return common[i * (m + 1) + j]; };
    // Runs backwards because each cell reads the row below and the column to its right.
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[aBegin + i] == b[bBegin + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    // Follows the table forwards, dropping the line whose loss keeps the longer match; a tie
    // removes first, so a replaced line shows as removed, then added. For a = x, y and b = y, z,
    // dropping x leaves a match of 1 and dropping y leaves 0, so the result is x removed, y same,
    // z added.
    while (i < n && j < m) {
        if (a[aBegin + i] == b[bBegin + j]) {
            out.push_back({TChange::Same, a[aBegin + i]});
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            out.push_back({TChange::Removed, a[aBegin + i++]});
        } else {
            out.push_back({TChange::Added, b[bBegin + j++]});
        }
    }
    for (; i < n; ++i) out.push_back({TChange::Removed, a[aBegin + i]});
    for (; j < m; ++j) out.push_back({TChange::Added, b[bBegin + j]});
}

// Each palette entry is three consecutive bytes, so entry 2 is bytes 6 to 8; one differing byte
// marks the entry.
std::array<bool, 256> PaletteMarks(const TKtRgbPalette& a, const TKtRgbPalette& b) {
    std::array<bool, 256> marks{};
    for (size_t i = 0; i < 256; ++i)
        marks[i] = !std::equal(a.begin() + i * 3, a.begin() + i * 3 + 3, b.begin() + i * 3);
    return marks;
}

// A pixel's colour as the game draws it: a sprite's index 0 is no colour
// at all but transparent.
uint32_t PixelColour(const TKtDecodedImage& image, const uint8_t* pixel, bool sprite) {
    if (image.BytesPerPixel != 1) return uint32_t{pixel[0]} | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
    // The colours built here use only the low 24 bits, so this value equals none of them, and a
    // transparent pixel differs even from a black one.
    if (sprite && *pixel == 0) return 0xFF000000u;
    const size_t at = size_t{*pixel} * 3;
    return uint32_t{image.Palette[at]} | uint32_t{image.Palette[at + 1]} << 8 | uint32_t{image.Palette[at + 2]} << 16;
}

// Marks the pixels whose colours differ: an image editor that reorders the
// palette changes nearly every index and no colour.
void MarkPixels(TRecordView& view) {
    const TKtDecodedImage& a = view.Original.Image;
    const TKtDecodedImage& b = view.Modified.Image;
    // Without the same size and depth pixels cannot be paired, so none are marked at all.
    if (a.Width != b.Width || a.Height != b.Height || a.BytesPerPixel != b.BytesPerPixel) return;
    const bool spriteA = view.Original.Info.Kind == TKtRecordKind::Sprite;
    const bool spriteB = view.Modified.Info.Kind == TKtRecordKind::Sprite;
    const size_t count = static_cast<size_t>(a.Width) * static_cast<size_t>(a.Height);
    const auto step = static_cast<size_t>(a.BytesPerPixel);
    view.DifferentPixels.assign(count, false);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* x = a.Pixels.data() + p * step;
        const uint8_t* y = b.Pixels.data() + p * step;
        const bool differs = PixelColour(a, x, spriteA) != PixelColour(b, y, spriteB);
        view.DifferentPixels[p] = differs;
        // Same colour through another index: counted, but not marked as different.
        if (!differs && step == 1 && *x != *y) ++view.ReorderedPixels;
    }
}

// Gives the index of the first line of each unbroken stretch of changes. Removed lines followed
// directly by added ones are one change: same, removed, added, same, added gives 1 and 4.
std::vector<size_t> ChangeStarts(const std::vector<TTextDiffLine>& lines) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Change != TTextDiffLine::TChange::Same &&
            (i == 0 || lines[i - 1].Change == TTextDiffLine::TChange::Same))
            starts.push_back(i);
    return starts;
}

void CompareBytes(TRecordView& view, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    view.DifferentBytes = DifferentByteRuns(a, b);
    if (!view.DifferentBytes.empty()) view.FirstDifference = view.DifferentBytes.front().At;
}

}  // namespace

std::vector<TTextDiffLine> DiffLines(std::span<const uint8_t> original, std::span<const uint8_t> modified) {
    const std::vector<std::string> a = SplitLines(original);
    const std::vector<std::string> b = SplitLines(modified);
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    // The tail stops where the head ended, so no line is counted in both. For a = x and b = x, x
    // the head takes one line, the tail none, and the second x comes out as added.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    std::vector<TTextDiffLine> lines;
    for (size_t i = 0; i < head; ++i) lines.push_back({TTextDiffLine::TChange::Same, a[i]});
    DiffMiddle(a, head, a.size() - tail, b, head, b.size() - tail, lines);
    for (size_t i = a.size() - tail; i < a.size(); ++i) lines.push_back({TTextDiffLine::TChange::Same, a[i]});
    return lines;
}

// Compares by offset, without realigning, so an inserted byte can make everything after it differ.
// For 1 2 3 4 against 1 9 3 5 6 the runs are one byte at 1 and two at 3, the second taking in the
// extra 6.
std::vector<TByteRun> DifferentByteRuns(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<TByteRun> runs;
    const size_t common = std::min(a.size(), b.size());
    for (size_t at = 0; at < common;) {
        if (a[at] == b[at]) {
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < common && a[at] != b[at]) ++at;
        runs.push_back({static_cast<int64_t>(start), static_cast<int64_t>(at - start)});
    }
    const size_t longer = std::max(a.size(), b.size());
    if (longer > common) {
        // The tail of the longer side joins a run that reaches it.
        if (!runs.empty() && runs.back().At + runs.back().Length == static_cast<int64_t>(common))
            runs.back().Length += static_cast<int64_t>(longer - common);
        else
            runs.push_back({static_cast<int64_t>(common), static_cast<int64_t>(longer - common)});
    }
    return runs;
}

TRecordView CompareRecordSides(TRecordSide original, TRecordSide modified) {
    TRecordView view;
    view.Original = std::move(original);
    view.Modified = std::move(modified);
    // These refer into view, so changes made to its sides further down are seen through a and b.
    const TRecordSide& a = view.Original;
    const TRecordSide& b = view.Modified;
    // An absent original is no failure, but a present one that did not decode is. Only the stored
    // bytes are then left to compare.
    if (!b.Decoded() || (a.Present && !a.Decoded())) {
        view.Kind = TRecordViewKind::Undecodable;
        if (a.Present) CompareBytes(view, a.Stored, b.Stored);
        return view;
    }
    // A record that changed kind is compared as bytes only when both are content.
    const bool sameKind =
        !a.Present || a.Info.Kind == b.Info.Kind || (IsImageRecord(a.Info.Kind) && IsImageRecord(b.Info.Kind));
    // An absent original passes as the same kind, and so do two different image kinds, which are
    // still compared by pixels.
    if (IsImageRecord(b.Info.Kind) && sameKind) {
        view.Kind = TRecordViewKind::Image;
        if (a.Present) {
            MarkPixels(view);
            if (a.Image.BytesPerPixel == 1 && b.Image.BytesPerPixel == 1)
                view.DifferentPaletteEntries = PaletteMarks(a.Image.Palette, b.Image.Palette);
        }
    } else if (b.Info.Kind == TKtRecordKind::Palette && sameKind) {
        view.Kind = TRecordViewKind::Palette;
        if (a.Present) view.DifferentPaletteEntries = PaletteMarks(a.Palette, b.Palette);
    } else {
        const bool bothContent = !IsImageRecord(b.Info.Kind) && b.Info.Kind != TKtRecordKind::Palette &&
                                 (!a.Present || (!IsImageRecord(a.Info.Kind) && a.Info.Kind != TKtRecordKind::Palette));
        // The original is present here: without one, an image or palette would have taken a branch
        // above. That is why its stored bytes are compared unconditionally.
        if (!bothContent) {
            view.Kind = TRecordViewKind::Undecodable;
            view.Modified.Failure = "The record is of another kind than the original";
            CompareBytes(view, a.Stored, b.Stored);
            return view;
        }
        const bool text = LooksLikeText(b.Content) && (!a.Present || LooksLikeText(a.Content));
        const bool sound = b.Sound.has_value() && (!a.Present || a.Sound.has_value());
        // Both sides must qualify for text or sound, else the view falls back to binary; content
        // that passes as both is shown as text.
        view.Kind = text ? TRecordViewKind::Text : sound ? TRecordViewKind::Sound : TRecordViewKind::Binary;
        if (text) {
            // Cut before the diff, so that the lines and the content kept in the view cover the
            // same text.
            for (TRecordSide* side : {&view.Original, &view.Modified})
                side->Content.resize(ShownTextLength(side->Content));
            view.Lines = DiffLines(a.Content, b.Content);
            view.Changes = ChangeStarts(view.Lines);
        } else if (a.Present) {
            // Works on decoded content, so two records stored differently but equal once decoded
            // show no runs.
            CompareBytes(view, a.Content, b.Content);
        }
    }
    return view;
}

TRecordView WithSpritePalettes(TRecordView view, const std::function<TKtRgbPalette(int32_t)>& lookup) {
    // A sprite that names no palette is looked up under number 0. Sides that are not decoded
    // sprites keep what they have.
    for (TRecordSide* side : {&view.Original, &view.Modified})
        if (side->Decoded() && side->Info.Kind == TKtRecordKind::Sprite)
            side->Image.Palette = lookup(side->Info.Palette.value_or(0));
    // Builds a fresh view, so marks and counts made with the earlier palettes do not carry over.
    return CompareRecordSides(std::move(view.Original), std::move(view.Modified));
}

}  // namespace vantelm
