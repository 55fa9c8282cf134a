// Mods that fight over a file: the names that two or more archives of one
// kind hold, loaded in a given order with the last one winning, and
// whether what they hold differs (by the content rule of
// archive/kinds/SameContent.h, so that a bitmap stored another way but
// showing the same picture does not count as a fight).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/kinds/KindMatch.h"
#include "comparison/ArchiveComparer.h"
#include "platform/RunProgress.h"

namespace vantelm {

class TKtQvArchive;

// One entry that holds a contested name.
struct TConflictHolder {
    size_t Archive = 0;  // the archive's place in the load order
    int32_t Index = 0;   // the entry in that archive's table
    bool SameAsWinner = true;
};

struct TNameConflict {
    std::string Name;  // as the winning entry stores it
    // Every entry of the name, archives in load order, each one's entries
    // in table order. Two entries of one archive count as a conflict too.
    std::vector<TConflictHolder> Holders;
    // The entry the game gets: in the last archive that holds the name, the
    // one its lookup finds.
    size_t Winner = 0;  // in Holders
    bool Differ() const;
};

// The names two or more entries of the archives hold, in the order they
// first appear (archives in load order, each in table order). The archives
// are read through the handles their tables were read through (OpenToRead).
// Fails with ECompareError for archives of different kinds, and as the
// entry readers do for records that cannot be read or decoded. The
// progress counts the contested names as their contents are compared.
std::vector<TNameConflict> FindConflicts(const std::vector<TKtQvArchive*>& archives, TRunProgress& progress);

}  // namespace vantelm
