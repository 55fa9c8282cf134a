// Adding a file while keeping what the archive already holds: a file added
// back unchanged (after an extract, say) leaves its record as it is, even
// where the record would be made anew with other bytes, as a bitmap's
// smaller levels or another program's packing would be. A comparison of the
// archive with the original then lists only what was edited.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/kinds/KtArchive.h"
#include "archive/kinds/ReadyAdd.h"
#include "archive/kinds/SharedFileNames.h"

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

// What a file is prepared under: the name, and the palette a sprite gets
// (TKtQvArchive::PaletteForAdd). The preparation reads nothing else of the
// archive, so the same file prepared under the same plan gives the same add.
struct TKtPrepareAs {
    std::string FileName;
    int32_t Palette = 0;
    bool operator==(const TKtPrepareAs&) const = default;
};

// PrepareKeepingUnchanged in its two halves, for a run that prepares files
// ahead on other threads: what the add reads of the archive before the
// file is prepared (the entry it goes to where several share its name)...
struct TKtKeepingPlan {
    std::optional<TKtSharedEntry> Shared{};
    TKtPrepareAs As{};
};
TKtKeepingPlan PlanKeepingAdd(TKtQvArchive& archive, const std::string& name, int32_t paletteIndex,
                              const TKtAddRules& rules);
// ...and the rest, for prepared made as plan says, plan taken just before.
TKtReadyAdd ReadyKeepingUnchanged(TKtQvArchive& archive, const TKtKeepingPlan& plan, TKtPreparedAdd prepared,
                                  const TKtAddRules& rules);

// Whether entry index of archive holds the content the prepared add would
// store, with the failures counted as different as above.
bool HoldsPreparedContent(TKtQvArchive& archive, int32_t index, const TKtPreparedAdd& add);

}  // namespace vantelm
