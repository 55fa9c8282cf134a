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

// A typed name's bytes (escapes as ParseNameArgument reads them) and
// whether they are a pattern (archive/container/NamePattern.h); never one
// when exact.
struct TypedName {
    std::string bytes;
    bool pattern = false;
};
TypedName ParseTypedName(const std::string& typed, bool exact);

// The entries of the typed names, in the order typed, every entry of a
// name that several have (in table order), every entry a pattern matches
// (in table order), each entry once. Whole names are compared as
// FindByName compares them (ASCII letters folded); exact: no patterns.
// Fails, naming them, when any typed name or pattern finds no entry, the
// empty name included.
std::vector<int32_t> FindEntries(TKtQvArchive& archive, const std::vector<std::string>& typed, bool exact = false);

// Names not found, for "Not in the archive: ...": escaped, an empty one as "".
std::string MissingNames(const std::vector<std::string>& names);

}  // namespace vantelm::cli
