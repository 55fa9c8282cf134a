// Entry names between the archive and the terminal: how a command shows a
// stored name, and how the names a user types find entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm::cli {

// A stored name as the commands print it: escaped as ShowName shows it.
std::string ShownName(std::string_view bytes);

// The entries of the typed names (escapes as ParseNameArgument reads them),
// in the order typed, every entry of a name that several have (in table
// order), each entry once. Whole names are compared as FindByName compares
// them (ASCII letters folded, no wildcards). Fails, naming them, when any
// typed name is not in the archive, the empty name included.
std::vector<int32_t> FindEntries(TKtQvArchive& archive, const std::vector<std::string>& typed);

// Names not found, for "Not in the archive: ...": escaped, an empty one as "".
std::string MissingNames(const std::vector<std::string>& names);

}  // namespace vantelm::cli
