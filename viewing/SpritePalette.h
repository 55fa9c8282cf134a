// The palettes sprites are drawn with in the viewer. A sprites archive holds
// no palettes: a sprite names its palette by number, "palNNN" in a bitmaps
// archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/records/RecordDecode.h"

namespace vantelm {

struct TSpritePalette {
    TKtRgbPalette Colours{};
    // What the viewer says about it: where it came from, or why a grey ramp
    // stands in.
    std::string Note;
};

// The bitmaps archives in the folder of archivePath, sorted by path.
std::vector<std::string> BitmapsArchivesBeside(const std::string& archivePath);

// Palette number from the bitmaps archive at bitmapsPath (none when empty),
// which is opened and closed again here; a grey ramp when it is not there.
TSpritePalette ReadSpritePalette(const std::string& bitmapsPath, int32_t number);

// Where sprites take their palettes from for the rest of the run: the
// bitmaps archive the user picked in any viewer, else the one bitmaps
// archive beside the viewed archive, else none. The main window owns it and
// hands it to every viewer it opens.
class TSpritePaletteChoice {
public:
    std::string ArchiveFor(const std::string& viewedPath) const;
    void Pick(std::string bitmapsPath) { FPicked = std::move(bitmapsPath); }

private:
    std::string FPicked;
};

// Palette number from the bitmaps archive at bitmapsPath, or a grey ramp
// when it cannot be read; notes says so, and where the palette came from,
// once per distinct note.
TKtRgbPalette NotedSpritePalette(const std::string& bitmapsPath, int32_t number, std::vector<std::string>& notes);

}  // namespace vantelm
