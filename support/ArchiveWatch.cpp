#include "support/ArchiveWatch.h"

#include <sys/stat.h>

namespace vantelm {

void TArchiveWatch::Take(const std::string& path) {
    FPath = path;
    FStamp = StampOf(path);
}

bool TArchiveWatch::Changed() const { return !(StampOf(FPath) == FStamp); }

bool TArchiveWatch::Exists() const { return StampOf(FPath).Exists; }

// Device and inode catch a file renamed over the old one even when its size
// and time match; the time in nanoseconds catches a rewrite within a second.
TArchiveWatch::TStamp TArchiveWatch::StampOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace vantelm
