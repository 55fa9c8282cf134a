// Which row of the version table a new-style LOD header is. The games and
// their mods ship version texts that the table does not hold, so a header
// whose version text and directory name are no row's is read by its
// directory name alone. "maps" and "chapter" name two rows each, which
// differ only in the header of their map records (8 or 16 bytes): there the
// archive's own map records decide.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/container/TableLayout.h"
#include "archive/records/LodRecords.h"
#include "platform/Stream.h"

namespace vantelm {

class TKtLodBase;

// How TypeIndex was found.
enum class TKtLodRowChoice : uint8_t {
    Matched,       // the version text and the directory name are the row's (and the old style)
    ByDirectory,   // the version text is no row's; the directory name is this one row's
    ByMapRecords,  // the directory names two rows; the header of the first map record that fits one chose
    FirstOfTwo,    // the directory names two rows, and no map record fits either: the first of them
};

// The row whose version text and directory name these are; 0 for none.
uint8_t MatchingRow(std::string_view version, std::string_view dirName);
// The rows with this directory name, in table order: none, one or two.
std::vector<uint8_t> RowsOfDirectory(std::string_view dirName);
// "bitmaps, icons, sprites, sprites08, maps, chapter and language".
std::string KnownDirectories();

// What the map records of a maps or chapter archive say.
struct TKtMapRecordsFound {
    uint8_t Row = 0;               // of the candidates, the one the first fitting map record fits; 0: none fits
    std::optional<TKtMapTag> Tag;  // that record's tag, when its header is the 16-byte one
};

// Reads the table (count entries of layout) and the first bytes of its map
// files from stream, to find the first map record that fits a candidate
// row's map-record header, the 16-byte kind tried first. The candidates
// share layout. Reads only what lies within the file and fails on nothing:
// the container reads the table again and reports any damage.
TKtMapRecordsFound FindMapRecords(TStream& stream, const TKtQvTableLayout& layout, int32_t count,
                                  std::span<const uint8_t> candidates);

// For people: how the row of lod was chosen when its version text is no
// row's ("version MMVI is not in the version table: read as type 1 (QVVI
// bitmaps), by its directory"); empty when the header matched its row.
std::string RowChoiceNote(const TKtLodBase& lod);
// "type 6 (GameQVVI maps)"; "the old style" for row 0.
std::string RowText(uint8_t row);
// For scripts: "old_style", "version", "directory", "map_records" or "first_of_two".
const char* RowChoiceKey(const TKtLodBase& lod);

}  // namespace vantelm
