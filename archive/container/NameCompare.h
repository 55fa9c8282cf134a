// The order of names in archive tables: bytes compared one by one, with only
// the ASCII letters A to Z folded to lower case.
#pragma once

#include <string_view>

namespace vantelm {

// Negative, 0 or positive as a sorts before, equal to or after b.
int CompareNames(std::string_view a, std::string_view b);
// The same comparison; matched is the number of leading bytes of a that
// matched before it stopped (the length of a for equal names).
int ComparePrefix(std::string_view a, std::string_view b, size_t& matched);
// From the last dot, dot included; empty when there is no dot.
std::string_view ExtensionPart(std::string_view name);
// By extension first, then by the whole name.
int CompareByExtension(std::string_view a, std::string_view b);

}  // namespace vantelm
