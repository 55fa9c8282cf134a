// The versions of the LOD format's newer header style.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantelm {

struct TLodType {
    std::string_view Version;  // the header's version text
    std::string_view DirName;  // the name in the header's directory record
};

// Row 0 stands for the old header style; rows 1 to 9 are the new style's
// versions. TypeIndex numbers archives by these rows.
inline constexpr std::array<TLodType, 10> LodTypes = {{
    {"", ""},
    {"QVVI", "bitmaps"},
    {"QVVI", "icons"},
    {"QVVI", "sprites"},
    {"QVVI", "sprites08"},
    {"QVVI", "maps"},
    {"GameQVVI", "maps"},
    {"QVVI", "chapter"},
    {"QVVII", "chapter"},
    {"QVVIII", "language"},
}};

inline constexpr std::array<std::string_view, 10> LodDescriptions = {
    "",
    "Bitmaps for QVVI.",
    "Icons for QVVI.",
    "Sprites for QVVI.",
    "Sprites for QVVI.",
    "Maps for QVVI",
    "Maps for QVVI",
    "newmaps for QVVI",
    "newmaps for QVVII",
    "Language for QVVIII.",
};

}  // namespace vantelm
