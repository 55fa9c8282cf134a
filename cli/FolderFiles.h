// The files vantelm add takes from its arguments: a file as named, a folder
// as the files directly in it.
#pragma once

#include <string>
#include <vector>

namespace vantelm::cli {

struct FilesToAdd {
    std::vector<std::string> files;  // in the order to add them
    std::vector<std::string> notes;  // what a folder held that is not added, and why
};

// Each argument that is a folder (or a link to one) becomes the regular
// files directly in it, in byte order of their names: no subfolder is
// entered, names starting with "." are left out, and a link counts as what
// it points to (a link to a file is added as that file; links to folders,
// broken links and special files are left out with a note). Any other
// argument stays as it is. A folder that cannot be read fails, naming it.
FilesToAdd ExpandFolders(const std::vector<std::string>& arguments);

}  // namespace vantelm::cli
