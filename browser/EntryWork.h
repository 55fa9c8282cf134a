// The browser's archive-manager actions over the library, each opening the
// archive for its run and closing it again: renaming an entry (the command
// line's rename), an entry's facts (as the command line's show tells them)
// and testing the whole archive (its check).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "archive/kinds/ArchiveCheck.h"
#include "archive/kinds/RenameEntry.h"
#include "browser/ArchiveWork.h"

namespace vantelm {

// The entry of ref given newName, as RenameEntry does it.
TKtRenameResult RenameArchiveEntry(const std::string& path, const TEntryRef& ref, const std::string& newName,
                                   const TKtRenameRules& rules);

// One fact a line: what it is ("offset") and its value, in show's order.
using TEntryFacts = std::vector<std::pair<std::string, std::string>>;

// The entry of ref: its table entry (index, offset, sizes, packing), the
// names it shares, and what its record says (kind, sides, levels, palette,
// the record's own packing). Raises, naming the entry, when it cannot be read.
TEntryFacts EntryFactsOf(const std::string& path, const TEntryRef& ref);

// Every entry of the archive read and decoded as check reads them.
TKtCheckReport TestArchive(const std::string& path, const TKtCheckProgress& checked);

}  // namespace vantelm
