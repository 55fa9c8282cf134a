// The other side of a comparison: what the modified archive no longer has.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

// The indices, in table order, of the files of original whose names no file
// of modified bears (names compared as FindByName compares them). A mod
// archive can only add and replace, so these are for information. Files
// marked in matched (one flag per file of original, as a comparison met
// them) are known to be there and are not looked up.
std::vector<int32_t> FilesGoneFrom(const TKtQvArchive& original, const TKtQvArchive& modified,
                                   const std::vector<bool>& matched);

}  // namespace vantelm
