// Testing an archive's soundness without changing it: its table (every
// entry's bytes inside the file and the 2 GB limit, clear of the header and
// table and of each other unless two entries share the very same bytes,
// and the old style's table inside its reserve), and every record read and
// decoded as its kind wants (packed data to exactly its stated length,
// images to their pixels, videos to the sizes their headers give). The
// command line's check and the browser's Test Archive run it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

struct TKtEntryDamage {
    int32_t Index = 0;
    std::string Name;                   // as stored
    std::vector<std::string> Problems;  // each a phrase; names they quote as stored
};

struct TKtCheckReport {
    int32_t Count = 0;                       // entries in the table
    std::vector<std::string> TableProblems;  // about the table as a whole
    std::vector<TKtEntryDamage> Damaged;     // in table order
    bool Sound() const { return TableProblems.empty() && Damaged.empty(); }
};

// checked(done) after each entry read, done of Count; answers false to stop
// there (the report then holds what was found so far).
using TKtCheckProgress = std::function<bool(int32_t done)>;

// The archive must keep its read handle (OpenToRead): the table and the
// data are read from the one file. Memory stays bounded whatever the sizes
// the file claims. Failures to read the file itself are raised, not
// reported as damage.
TKtCheckReport CheckArchive(TKtQvArchive& archive, const TKtCheckProgress& checked = {});

}  // namespace vantelm
