// The other side of a comparison: what the modified archive no longer has.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

// The indices, in table order, of the files of original whose names no file
// of modified bears (names compared as FindByName compares them). A mod
// archive can only add and replace, so these are for information.
std::vector<int32_t> FilesGoneFrom(const TKtQvArchive& original, const TKtQvArchive& modified);

}  // namespace vantelm
