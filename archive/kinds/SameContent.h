// Whether two records hold the same thing for the game, whatever their
// stored form: the rule by which an add keeps a record it would only make
// anew, and by which mods that hold the same name are told apart.
//
// By the record's kind: bitmaps (icons too) by their sides, level-0 pixels
// and palette, not by their smaller levels or their packing; old-style
// bitmaps by their sides, pixels and palette; sprites by their pixels and
// palette number; palettes by their 768 bytes; data and map records by
// what they unpack to; anything else (sounds, videos, files stored as they
// are) by its bytes, with the table's packing undone. Records of different
// kinds differ.
#pragma once

#include <cstdint>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/PreparedAdd.h"

namespace vantelm {

// Entry index of one archive against entry otherIndex of another (or the
// same), each kind decided by what the stored bytes hold. Fails as the
// readers do for entries that cannot be read or decoded.
bool SameContent(TKtEntryReader& reader, int32_t index, TKtEntryReader& otherReader, int32_t otherIndex);

// Entry index of reader's archive against what archive would store for a
// prepared add: the add's kind decides (a file stored as it is compares by
// its bytes, whatever record they happen to hold); a built record that the
// readers do not take back counts as different. Reads the add's source
// stream, which StoreAdd puts back where it was.
bool SameContent(TKtEntryReader& reader, int32_t index, const TKtQvArchive& archive, const TKtPreparedAdd& add);

}  // namespace vantelm
