// The desktop's colours by their Windows index (GetSysColor's numbering),
// read from a replaceable source: by default the application's palette.
#pragma once

#include <cstdint>
#include <functional>

namespace vantelm {

inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;

// Gives 0x00BBGGRR for an index; 0 (black) for an index it does not know,
// as Windows does.
using TSystemColorSource = std::function<uint32_t(int index)>;

// An empty source restores the palette.
void SetSystemColorSource(TSystemColorSource source);
uint32_t SystemColor(int index);

// The palette's colour for an index: COLOR_HIGHLIGHT is Highlight,
// COLOR_BTNFACE Button, COLOR_MENU Window and COLOR_BTNSHADOW Dark (the
// roles Qt's own Windows theme fills from those system colours), all from
// the active group.
uint32_t PaletteSystemColor(int index);

}  // namespace vantelm
