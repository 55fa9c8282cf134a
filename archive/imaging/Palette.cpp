/*
 * Writes palettes out as bytes and answers nearest-entry look-ups from lists built on demand. A
 * look-up tries the cache of recent answers first, then scans the list of the narrowest cell
 * around the colour; a missing list is filtered from the next wider cell's, back to the list of
 * the whole palette. Look-ups change the cache and the shared columns, so threads cannot share one
 * object.
 */
#include "archive/imaging/Palette.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace vantelm {

void PaletteToRgb(std::span<uint8_t> destination, std::span<const QRgb> palette) {
    if (destination.size() < kRgbPaletteSize) throw EAssertionFailed();
    for (size_t i = 0; i < kPaletteEntries; ++i) {
        const QRgb entry = i < palette.size() ? palette[i] : 0;
        destination[3 * i] = static_cast<uint8_t>(qRed(entry));
        destination[3 * i + 1] = static_cast<uint8_t>(qGreen(entry));
        destination[3 * i + 2] = static_cast<uint8_t>(qBlue(entry));
    }
}

namespace {

int Square(int value) { return value * value; }

// The least and the greatest distance of a channel value from the levels low to high.
int NearestGap(int value, int low, int high) { return std::max(std::max(low - value, value - high), 0); }
int FarthestGap(int value, int low, int high) { return std::max(value - low, high - value); }

}  // namespace

TKtNearestColour::TKtNearestColour(std::span<const QRgb> palette) {
    const size_t count = std::min(palette.size(), kPaletteEntries);
    for (size_t i = 0; i < count; ++i)
        Append(qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), static_cast<uint8_t>(i));
    // The first count rows of the columns are the palette itself; this ready-made list over them
    // ends the recursion in ListOf.
    FAll = {0, static_cast<uint16_t>(count), true};
    for (int layer = 0; layer < kLayers; ++layer) {
        const size_t perChannel = size_t{256} >> (kWidestCellBits - layer);
        // Sized once, to 512, 4096 and 32768 lists, so a reference to one stays valid while others
        // are made.
        FCells[static_cast<size_t>(layer)].resize(perChannel * perChannel * perChannel);
    }
}

void TKtNearestColour::Append(int32_t red, int32_t green, int32_t blue, uint8_t index) {
    FRed.push_back(red);
    FGreen.push_back(green);
    FBlue.push_back(blue);
    FIndex.push_back(index);
}

const TKtNearestColour::TList& TKtNearestColour::ListOf(int layer, int red, int green, int blue) {
    if (layer < 0) return FAll;
    const int bits = kWidestCellBits - layer;
    const int perChannel = 256 >> bits;
    // In the narrowest layer, colour (100, 50, 200) falls into cell (12, 6, 25), which is list (12
    // * 32 + 6) * 32 + 25 = 12505.
    TList& list =
        FCells[static_cast<size_t>(layer)]
              [static_cast<size_t>(((red >> bits) * perChannel + (green >> bits)) * perChannel + (blue >> bits))];
    if (!list.Made) MakeList(list, layer, red, green, blue);
    return list;
}

void TKtNearestColour::MakeList(TList& list, int layer, int red, int green, int blue) {
    const TList outer = ListOf(layer - 1, red, green, blue);
    const int bits = kWidestCellBits - layer;
    const int last = (1 << bits) - 1;
    const int r0 = red >> bits << bits, g0 = green >> bits << bits, b0 = blue >> bits << bits;
    // Taken only after ListOf, which may itself append to the columns and move them.
    const int32_t* reds = FRed.data() + outer.First;
    const int32_t* greens = FGreen.data() + outer.First;
    const int32_t* blues = FBlue.data() + outer.First;
    std::array<int32_t, kPaletteEntries> nearest;
    int32_t bound = INT32_MAX;
    for (int k = 0; k < outer.Count; ++k) {
        // For a cell of reds 96 to 127, an entry's red of 140 has a nearest gap of 13 and a
        // farthest of 44.
        nearest[k] = Square(NearestGap(reds[k], r0, r0 + last)) + Square(NearestGap(greens[k], g0, g0 + last)) +
                     Square(NearestGap(blues[k], b0, b0 + last));
        bound = std::min(bound, Square(FarthestGap(reds[k], r0, r0 + last)) +
                                    Square(FarthestGap(greens[k], g0, g0 + last)) +
                                    Square(FarthestGap(blues[k], b0, b0 + last)));
    }
    // Copy every entry of the outer list and keep those within bound: no
    // branch to guess wrong in the loop.
    list.First = static_cast<uint32_t>(FIndex.size());
    // Growing may move the columns, so the pointers above must not be used from here on; nearest
    // already holds the distances the loop tests.
    const size_t capacity = FIndex.size() + outer.Count;
    FRed.resize(capacity);
    FGreen.resize(capacity);
    FBlue.resize(capacity);
    FIndex.resize(capacity);
    size_t kept = list.First;
    for (size_t k = 0; k < outer.Count; ++k) {
        const size_t from = outer.First + k;
        FRed[kept] = FRed[from];
        FGreen[kept] = FGreen[from];
        FBlue[kept] = FBlue[from];
        FIndex[kept] = FIndex[from];
        // A rejected entry stays in its slot until the next one overwrites it. The entry that set
        // bound passes its own test, so a list is empty only if the palette is.
        kept += nearest[k] <= bound ? 1 : 0;
    }
    FRed.resize(kept);
    FGreen.resize(kept);
    FBlue.resize(kept);
    FIndex.resize(kept);
    list.Count = static_cast<uint16_t>(kept - list.First);
    list.Made = true;
}

uint8_t TKtNearestColour::IndexOf(QRgb colour) {
    if (FIndex.empty()) return 0;
    const uint32_t rgb = colour & 0x00FFFFFFu;
    const size_t slot = (rgb * 2654435761u) >> (32 - kCacheBits);
    // Colours that share a slot replace each other; the whole colour is compared, so a clash costs
    // a search, not a wrong answer.
    if (FCachedColour[slot] != rgb) {
        FCachedIndex[slot] = Search(qRed(rgb), qGreen(rgb), qBlue(rgb));
        FCachedColour[slot] = rgb;
    }
    return FCachedIndex[slot];
}

uint8_t TKtNearestColour::Search(int red, int green, int blue) {
    const TList& list = ListOf(kLayers - 1, red, green, blue);
    int bestDistance = INT32_MAX;
    uint8_t best = 0;
    // Lists keep index order, so a later entry at the same distance never wins.
    for (size_t k = list.First; k < list.First + list.Count; ++k) {
        const int distance = Square(FRed[k] - red) + Square(FGreen[k] - green) + Square(FBlue[k] - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = FIndex[k];
        }
    }
    return best;
}

}  // namespace vantelm
