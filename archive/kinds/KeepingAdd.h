// Adding a file while keeping what the archive already holds: a file added
// back unchanged (after an extract, say) leaves its record as it is, even
// where the record would be made anew with other bytes, as a bitmap's
// smaller levels or another program's packing would be. A comparison of the
// archive with the original then lists only what was edited.
#pragma once

#include <cstdint>
#include <string>

#include "archive/kinds/KtArchive.h"
#include "archive/kinds/ReadyAdd.h"

namespace vantelm {

struct TKtAddRules {
    // Replace an entry even when it holds the same content (SameContent.h).
    bool Force = false;
    // A palette file X.act goes to the palette record X when the archive
    // has one and no X.act. The game looks palettes up by the name without
    // ".act", and extract writes the record X as X.act; the adder's own
    // rule stores X.act beside X. With both there, X.act goes to the first
    // of them in table order, as extract names them (SharedFileNames.h).
    bool PaletteToBareName = false;
};

// Prepares the add (TKtQvArchive::PrepareAdd), and stores it unless the
// entry of that name holds the same content already. The entry of the
// name is the first in table order of the entries that have it; where
// several entries' files share a name, the file goes to the entry extract
// writes under that name (NAME~2.EXT the second, SharedFileNames.h). A stored record that
// cannot be read back (damaged, or lying outside the file) counts as
// different, so that the add replaces it as it always would. Fails as the
// add would; nothing is written when it fails before storing.
TKtAddResult AddKeepingUnchanged(TKtQvArchive& archive, const std::string& name, TStream& stream, int64_t size,
                                 int32_t paletteIndex, const TKtAddRules& rules);
// The same up to the store: the add made ready, with what it will become
// (Unchanged: nothing to store). It reads stream, which must stay as it is
// until the add is stored.
TKtReadyAdd PrepareKeepingUnchanged(TKtQvArchive& archive, const std::string& name, TStream& stream, int64_t size,
                                    int32_t paletteIndex, const TKtAddRules& rules);

// Whether entry index of archive holds the content the prepared add would
// store, with the failures counted as different as above.
bool HoldsPreparedContent(TKtQvArchive& archive, int32_t index, const TKtPreparedAdd& add);

}  // namespace vantelm
