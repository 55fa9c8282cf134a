// Renaming an archive's entries: the command line's rename and the
// browser's. The new name is checked as an add checks the names it stores,
// and a record that carries its name inside (the bitmap, palette, data and
// sprite records of new-style LOD archives) gets the new name there too, so
// that it stays what the game expects.
#pragma once

#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

struct TKtRenameRules {
    bool All = false;      // every entry of a name that several share
    bool Replace = false;  // take out the other entries that hold the new name, as delete does
};

struct TKtRenameResult {
    std::vector<std::string> Renamed;  // the renamed entries' names before, in table order
    std::vector<std::string> Taken;    // the entries Replace took out
    bool Unchanged = false;            // every entry had the new name already, byte for byte: nothing written
};

// Gives the entry of oldName (compared as names are looked up; every entry
// with All) the name newName, as stored. Raises EKtLodWrongFileName for a
// name an add could not store (empty, too long, or holding a zero byte or
// "/"), EKtSharedName and EKtNameTaken when the rules do not allow what
// the table holds, and "Not in the archive" when oldName is not there;
// nothing is written then. The write is one change of the archive, as an
// add is: under the same hold, undone when it fails, and a stop at any
// point leaves the archive as it was or renamed.
TKtRenameResult RenameEntry(TKtQvArchive& archive, const std::string& oldName, const std::string& newName,
                            const TKtRenameRules& rules);

}  // namespace vantelm
