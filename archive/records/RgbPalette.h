// The palette the game's records store: 256 entries of red, green, blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantelm {

inline constexpr size_t kPaletteEntries = 256;
inline constexpr size_t kRgbPaletteSize = 3 * kPaletteEntries;

using TKtRgbPalette = std::array<uint8_t, kRgbPaletteSize>;  // 256 x (red, green, blue)

}  // namespace vantelm
