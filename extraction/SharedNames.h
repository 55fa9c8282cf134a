// Entries that share a stored name, as the two header.bin of every
// savegame: extract writes each of them, under names that cannot clash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantelm {

// One file of a run: the entry, and the name it is written under (before
// escaping, as SafeFileName then makes it one path component).
struct WrittenName {
    int32_t index;
    std::string stored;
    std::string name;
};

// Where two or more entries share a stored name (byte for byte), the first
// in table order keeps its name and each later one is written as the name's
// stem, "~N" and its extension (header~2.bin), N from 2 up, skipping any
// name that another file of the run has once escaped. Answers one line per
// such group for the user: the entries by index and the files they became.
std::vector<std::string> NameSharedEntries(std::vector<WrittenName>& files);

}  // namespace vantelm
