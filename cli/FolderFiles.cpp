/*
 * Expands the command line's arguments into a flat list of files, replacing each folder by the
 * regular files directly in it, sorted by name. What a folder holds besides is left out with a
 * note for the caller to show, while a folder that cannot be read throws.
 */
#include "cli/FolderFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// unique_ptr skips its deleter for null, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names in folder other than the hidden ones, in byte order.
std::vector<std::string> VisibleNames(const std::string& folder) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (dir == nullptr) throw CommandFailure(folder, std::strerror(errno));
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart; it is
    // cleared before each call so that an older value is not taken for a failure.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        errno = 0;
    }
    if (errno != 0) throw CommandFailure(folder, std::strerror(errno));
    // std::string compares as unsigned bytes.
    std::sort(names.begin(), names.end());
    return names;
}

void AddFolder(const std::string& folder, FilesToAdd& result) {
    const size_t before = result.files.size();
    for (const std::string& name : VisibleNames(folder)) {
        const std::string path = InFolder(folder, name);
        struct stat status {};
        // A link to a file is added under the link's own path; one whose target is gone fails here
        // and gets the "not a file" note.
        const bool found = stat(path.c_str(), &status) == 0;  // through links
        if (found && S_ISREG(status.st_mode)) {
            result.files.push_back(path);
        } else if (found && S_ISDIR(status.st_mode)) {
            result.notes.push_back(ShowPath(path) + " is a folder: add takes only the files directly in " +
                                   ShowPath(folder));
        } else {
            result.notes.push_back(ShowPath(path) + " is not a file and was left out");
        }
    }
    if (result.files.size() == before) result.notes.push_back(ShowPath(folder) + " holds no files to add");
}

}  // namespace

FilesToAdd ExpandFolders(const std::vector<std::string>& arguments) {
    FilesToAdd result;
    for (const std::string& argument : arguments) {
        // A path that does not exist is no folder either, so it is passed on as a file.
        if (IsFolder(argument))
            AddFolder(argument, result);
        else
            result.files.push_back(argument);
    }
    return result;
}

}  // namespace vantelm::cli
