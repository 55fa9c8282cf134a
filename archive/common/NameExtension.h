// The extension of a name inside an archive, as the adder and the record
// reader see it: either kind of path separator ends the search.
#pragma once

#include <string>

namespace vantelm {

// A name's extension: from the last dot after its last path separator, dot
// included; empty when there is none.
std::string NameExtension(const std::string& name);
std::string WithoutExtension(const std::string& name);

}  // namespace vantelm
