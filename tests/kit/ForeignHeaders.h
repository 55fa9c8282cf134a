// LOD archives as the games and their mods ship them: version texts that no
// row of the version table holds, with directory names that are the
// table's, and map records whose 16-byte header carries a tag of their own.
// One table of them, for every suite that reads, adds to, compares or
// exports such archives.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/kinds/LodRows.h"
#include "tests/kit/Archives.h"

namespace vantelm::test {

// A version text of no row, and a map tag other than the table's.
inline constexpr std::string_view kForeignVersion = "QVMod 2.1";
inline constexpr std::string_view kForeignMapTag = "tkqv";

// The map records an archive of a maps or chapter directory holds.
enum class MapRecords : uint8_t { None, Short, Long };

struct ForeignHeader {
    std::string_view dirName;
    MapRecords maps;
    uint8_t row;  // what it is read as
    TKtLodRowChoice choice;
};

// Each directory name, and "maps" and "chapter" with either kind of map
// record and with none.
const std::vector<ForeignHeader>& ForeignHeaders();

// "maps/long" and the like, for traces and test names.
std::string Label(const ForeignHeader& header);
// What GoogleTest prints of a parameter.
inline void PrintTo(const ForeignHeader& header, std::ostream* out) { *out << Label(header); }

// A map record: the header (8 bytes, or 16 with 91969 and tag first), then
// the content packed; the stored length counts the header for chapters.
Bytes MapRecordBytes(bool longHeader, bool chapter, const Bytes& content, std::string_view tag = kForeignMapTag);

// The content of the map file that every foreign archive with map records
// holds as "d01.blv", the record first in the table after "readme.txt".
Bytes ForeignMapContent();

// The archive of the header under kForeignVersion: "readme.txt" (a data
// record where the row holds records, else its bytes), then for maps and
// chapter the map record as MapRecords asks.
Bytes ForeignLod(const ForeignHeader& header);

}  // namespace vantelm::test
