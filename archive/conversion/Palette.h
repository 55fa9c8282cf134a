// Palettes: the 768-byte form the game's records store, and finding the
// palette entry nearest to a colour.
#pragma once

#include <QRgb>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vantelm {

inline constexpr size_t kPaletteEntries = 256;
inline constexpr size_t kRgbPaletteSize = 3 * kPaletteEntries;

// 256 entries as red, green, blue bytes; entries the palette does not have
// are zeros, entries beyond 256 are left out. destination must hold 768 bytes.
void PaletteToRgb(std::span<uint8_t> destination, std::span<const QRgb> palette);

// The index of the palette entry nearest to a colour by squared RGB
// distance, the lowest index among equals. Entries are searched in order
// of green so that most are never looked at, and recent answers are kept.
class TKtNearestColour {
public:
    explicit TKtNearestColour(std::span<const QRgb> palette);
    uint8_t IndexOf(QRgb colour);

private:
    uint8_t Search(int red, int green, int blue) const;

    struct TEntry {
        int Red, Green, Blue;
        int Index;
    };
    std::vector<TEntry> FByGreen;
    // A small direct-mapped cache: neighbouring pixels repeat colours.
    static constexpr int kCacheBits = 12;
    static constexpr size_t kCacheSize = size_t{1} << kCacheBits;
    static size_t CacheSlot(uint32_t rgb) { return (rgb * 2654435761u) >> (32 - kCacheBits); }
    std::array<uint32_t, kCacheSize> FCachedColour;
    std::array<uint8_t, kCacheSize> FCachedIndex{};
};

}  // namespace vantelm
