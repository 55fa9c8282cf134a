/*
 * Writes a palette out as plain colour bytes and finds the palette entry closest to a given
 * colour. The finder sorts the entries by green once, when it is made; IndexOf then answers from a
 * cache keyed by colour and falls back to Search, which scans outwards from the wanted green.
 * Because IndexOf writes to the cache, one finder must not be shared between threads without
 * locking.
 */
#include "archive/conversion/Palette.h"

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

// No 24-bit colour has these bits set, so it marks an empty cache slot.
constexpr uint32_t kNoColour = 0xFF000000u;

}  // namespace

TKtNearestColour::TKtNearestColour(std::span<const QRgb> palette) {
    // Entries past 256 are ignored, so that an index fits the byte IndexOf returns.
    const size_t count = std::min(palette.size(), kPaletteEntries);
    FByGreen.reserve(count);
    for (size_t i = 0; i < count; ++i)
        FByGreen.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), static_cast<int>(i)});
    std::stable_sort(FByGreen.begin(), FByGreen.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Green < b.Green; });
    // Zeroed slots would pass for cached black, so each slot starts with a value no lookup can
    // match.
    FCachedColour.fill(kNoColour);
}

uint8_t TKtNearestColour::IndexOf(QRgb colour) {
    // Dropping the alpha byte lets colours that differ only in alpha share an answer, and keeps
    // the key from ever equalling kNoColour.
    const uint32_t rgb = colour & 0x00FFFFFFu;
    const size_t slot = CacheSlot(rgb);
    if (FCachedColour[slot] != rgb) {
        FCachedIndex[slot] = Search(qRed(rgb), qGreen(rgb), qBlue(rgb));
        FCachedColour[slot] = rgb;
    }
    return FCachedIndex[slot];
}

uint8_t TKtNearestColour::Search(int red, int green, int blue) const {
    if (FByGreen.empty()) return 0;
    // Larger than any real distance (at most 3 * 255 * 255 = 195075), so the first entry
    // considered always replaces it.
    int bestDistance = 1 << 30;
    int bestIndex = 0;
    auto consider = [&](const TEntry& entry) {
        const int dr = entry.Red - red, dg = entry.Green - green, db = entry.Blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance || (distance == bestDistance && entry.Index < bestIndex)) {
            bestDistance = distance;
            bestIndex = entry.Index;
        }
    };
    // Walk outwards from the entries of nearest green; once the green gap
    // alone exceeds the best distance, no entry further out can win or tie.
    const auto middle = std::lower_bound(FByGreen.begin(), FByGreen.end(), green,
                                         [](const TEntry& e, int g) { return e.Green < g; });
    // With greens 90, 98, 103, 140, a wanted green of 100 and equal red and blue, up takes 103
    // (distance 9) and down takes 98 (distance 4). Then 40 * 40 and 10 * 10 both exceed 4, which
    // ends both walks. The comparison is strict because an entry whose gap equals the best
    // distance may still tie with a lower index.
    auto up = middle;
    auto down = middle;
    while (up != FByGreen.end() || down != FByGreen.begin()) {
        if (up != FByGreen.end()) {
            const int gap = up->Green - green;
            if (gap * gap > bestDistance)
                up = FByGreen.end();
            else
                consider(*up++);
        }
        if (down != FByGreen.begin()) {
            const int gap = green - std::prev(down)->Green;
            if (gap * gap > bestDistance)
                down = FByGreen.begin();
            else
                consider(*--down);
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

}  // namespace vantelm
