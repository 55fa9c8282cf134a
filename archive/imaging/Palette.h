// Palettes: the 768-byte form the game's records store, and finding the
// palette entry nearest to a colour.
#pragma once

#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/records/RgbPalette.h"

namespace vantelm {

// A bitmap's palette as the span the palette helpers take.
inline std::span<const QRgb> EntriesOf(const QList<QRgb>& palette) {
    return {palette.constData(), static_cast<size_t>(palette.size())};
}

// 256 entries as red, green, blue bytes; entries the palette does not have
// are zeros, entries beyond 256 are left out. destination must hold 768 bytes.
void PaletteToRgb(std::span<uint8_t> destination, std::span<const QRgb> palette);

// The index of the palette entry nearest to a colour by squared RGB
// distance, the lowest index among equals.
//
// The colour cube is cut into cells 32 levels wide, those into cells 16
// wide, those into cells 8 wide. Each cell lists the entries that can be
// nearest to a colour in it: some entry lies within `bound` of every colour
// of the cell (bound: the least, over the entries, of their greatest
// distance to the cell), so an entry farther than bound from all of the
// cell is always farther than that one and can neither be nearest nor tie.
// A cell inside another looks only among the outer cell's list, and a list
// is made when a colour first falls into its cell: a look-up compares a
// handful of entries, and a palette costs only the cells its colours use.
// Recent answers are kept, as averages of neighbouring blocks often repeat.
class TKtNearestColour {
public:
    explicit TKtNearestColour(std::span<const QRgb> palette);
    uint8_t IndexOf(QRgb colour);

private:
    struct TList {
        uint32_t First = 0;  // into the candidate columns
        uint16_t Count = 0;
        bool Made = false;
    };
    static constexpr int kLayers = 3;
    static constexpr int kWidestCellBits = 5;  // 32 levels

    const TList& ListOf(int layer, int red, int green, int blue);
    void MakeList(TList& list, int layer, int red, int green, int blue);
    uint8_t Search(int red, int green, int blue);
    void Append(int32_t red, int32_t green, int32_t blue, uint8_t index);

    TList FAll;
    std::array<std::vector<TList>, kLayers> FCells;
    // The lists' entries, a column a channel so that the loops over a list
    // run over plain arrays; within a list in palette index order.
    std::vector<int32_t> FRed, FGreen, FBlue;
    std::vector<uint8_t> FIndex;

    static constexpr int kCacheBits = 12;
    static constexpr uint32_t kNoColour = 0xFF000000u;  // no 24-bit colour has these bits
    std::vector<uint32_t> FCachedColour = std::vector<uint32_t>(size_t{1} << kCacheBits, kNoColour);
    std::vector<uint8_t> FCachedIndex = std::vector<uint8_t>(size_t{1} << kCacheBits);
};

}  // namespace vantelm
