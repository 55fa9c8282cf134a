// Telling whether two paths lead to the same file.
#pragma once

#include <string>

namespace vantelm {

// Whether two paths name one file on disk, however each is spelled: relative
// or absolute, through "..", symbolic links or hard links. False when either
// names no existing file, since a file that does not exist yet cannot be one
// that does.
bool SameFileOnDisk(const std::string& a, const std::string& b);

}  // namespace vantelm
