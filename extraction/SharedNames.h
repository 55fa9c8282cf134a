// Entries whose files would have one name, as the two header.bin of every
// savegame, or X.TXT and x.txt: extract writes each of them, under names
// that cannot clash, on any disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

// One file of a run: the entry, and the name it is written under (before
// escaping, as SafeFileName then makes it one path component).
struct WrittenName {
    int32_t index;
    std::string stored;
    std::string name;
};

// Where two or more files' names are equal in the archive's comparison
// (ASCII letters in either case), the first in table order keeps its name
// and each later one is written as its name's stem, "~N" and its extension
// (header~2.bin), N from 2 up, skipping names that another file has and
// names adding would take to another entry of archive (decoded: whether the
// files are written decoded). Entries the run leaves out count as well, so
// that an entry gets the same name in every run. Answers one line per group
// the run writes of, for the user: the entries by index and the files they
// became.
std::vector<std::string> NameSharedEntries(TKtQvArchive& archive, bool decoded, std::vector<WrittenName>& files);

}  // namespace vantelm
