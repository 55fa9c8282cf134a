/*
 * Takes write permission from a file and its folder, and root's rights from the process, until the
 * destructor gives them back.
 */
#include "tests/kit/ReadOnlyFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantelm::test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string path)
    : FPath(std::move(path)), FFolder(std::filesystem::path(FPath).parent_path().string()) {
    // Readable and searchable by everyone, writable by no one.
    chmod(FPath.c_str(), 0444);
    chmod(FFolder.c_str(), 0555);
    // The group goes first: without root as effective user, setegid would be refused.
    if (geteuid() == 0) FDroppedRoot = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    FHolds = geteuid() != 0;
}

ReadOnlyFile::~ReadOnlyFile() {
    // Root returns before the chmods, which need the file's owner or root.
    if (FDroppedRoot) {
        (void)seteuid(0);
        (void)setegid(0);
    }
    chmod(FFolder.c_str(), 0700);
    chmod(FPath.c_str(), 0644);
}

}  // namespace vantelm::test
