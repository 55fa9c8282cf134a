// The records that the LOD archive kinds store for added files other than
// bitmaps (those are in archive/imaging/BitmapRecords.h). Every
// writer appends its bytes after the record's current content (for the
// new-style records the caller has put the name field there first, with
// WriteNameField) and leaves the record positioned at its end. Sizes and
// integers are little-endian, packed data is one zlib stream at zlib's
// default level.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace vantelm {

// Pixel data and file data of at most this many bytes are stored unpacked.
inline constexpr int64_t kMaxUnpackedRecordData = 256;

// The name field of a new-style record: the name's bytes, then zeros up to
// nameWidth. The name must be shorter than nameWidth (the container's
// CheckName makes sure of that before anything is built).
void WriteNameField(TMemoryStream& record, std::string_view name, int32_t nameWidth);

// The data record (LOD TypeIndex 1, 2, 9): name field, 32-byte header, then
// size bytes of source from its position, packed when more than 256.
// A negative size means up to the end of source.
void WriteDataRecord(std::string_view name, int32_t nameWidth, TStream& source, int64_t size, TMemoryStream& record);

// The palette record of an ".act" file (LOD TypeIndex 1, 2, 9): the name
// field holds the name without its last four characters (the extension),
// the header is zero, the 768 bytes follow unpacked. Any other size fails
// with EKtLodException ("ACT palette size must be 768 bytes") before
// anything is read or written.
void WritePaletteRecord(std::string_view name, int32_t nameWidth, TStream& source, int64_t size, TMemoryStream& record);

// The four bytes after 91969 that open a map record's 16-byte header. The
// games' archives carry tags of their own; a record added to one takes the
// tag its other map records carry, and this one only where none does.
using TKtMapTag = std::array<uint8_t, 4>;
inline constexpr TKtMapTag kOwnMapTag = {'w', 'y', 'r', 't'};

// The map record's header for an archive of TypeIndex: 16 bytes (6, 8),
// 8 bytes (5, 7), none for the other rows.
constexpr int64_t MapHeaderSize(uint8_t typeIndex) {
    if (typeIndex == 6 || typeIndex == 8) return 16;
    return typeIndex == 5 || typeIndex == 7 ? 8 : 0;
}

// The map record (LOD TypeIndex 5 to 8, the map files): an 8-byte header
// (TypeIndex 5, 7) or a 16-byte one with 91969 and tag first (6, 8),
// then size bytes of source packed. The stored length counts the zlib
// stream alone for maps (5, 6) and the whole record for chapters (7, 8).
void WriteMapRecord(uint8_t typeIndex, TStream& source, int64_t size, TMemoryStream& record,
                    const TKtMapTag& tag = kOwnMapTag);

}  // namespace vantelm
