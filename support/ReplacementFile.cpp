#include "support/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Paths.h"
#include "support/SystemError.h"

namespace vantelm {

namespace {

[[noreturn]] void RaiseErrno() {
    SetLastError(static_cast<uint32_t>(errno));
    RaiseSystemError();
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) RaiseErrno();
    FTarget = resolved;
    struct stat target {};
    if (stat(FTarget.c_str(), &target) != 0) RaiseErrno();

    const size_t slash = FTarget.rfind('/');
    std::string pattern = FTarget.substr(0, slash + 1) + "." + FTarget.substr(slash + 1) + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) RaiseErrno();
    FTemporary = pattern;
    // mkstemp made it private to us; it gets the bits the archive had.
    if (fchmod(fd, target.st_mode & 07777) != 0) {
        const int error = errno;
        close(fd);
        unlink(FTemporary.c_str());
        errno = error;
        RaiseErrno();
    }
    FStream = std::make_unique<TFileStream>(static_cast<THandle>(fd));
}

TReplacementFile::~TReplacementFile() {
    FStream.reset();
    if (!FCommitted) unlink(FTemporary.c_str());
}

void TReplacementFile::Commit() {
    if (fsync(static_cast<int>(FStream->Handle())) != 0) RaiseErrno();
    FStream.reset();
    if (rename(FTemporary.c_str(), FTarget.c_str()) != 0) RaiseErrno();
    FCommitted = true;
    // The rename itself lasts only once the folder is on disk too.
    const int folder = open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

}  // namespace vantelm
