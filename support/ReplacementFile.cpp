#include "support/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "support/SystemError.h"

namespace vantelm {

namespace {

[[noreturn]] void RaiseErrno() {
    SetLastError(static_cast<uint32_t>(errno));
    RaiseSystemError();
}

// "/a/b" gives "/a", "/b" gives "/" and a bare name gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) RaiseErrno();
    return resolved;
}

// NAME.vantelm-PURPOSE-, the part of a replacement's name before its six random characters.
std::string TemporaryPrefix(const std::string& target, const std::string& purpose) {
    return target.substr(target.rfind('/') + 1) + ".vantelm-" + purpose + "-";
}

constexpr size_t kRandomPart = 6;

// Six letters and digits, as mkstemp would choose them.
std::string RandomPart() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // sizeof counts the closing zero, so the last valid index is 63 - 2 = 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string part;
    for (size_t i = 0; i < kRandomPart; ++i) part += kAlphabet[pick(random)];
    return part;
}

// The exact length matters as much as the prefix: "x.vantelm-compact-Ab3dE9" matches, while a
// longer or shorter ending is taken for somebody else's file.
bool IsLeftoverName(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kRandomPart && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The new file cannot be made: the cause lies with the folder, not with the
// file being replaced, which the system's text alone would suggest.
[[noreturn]] void RaiseFolderRefused(const std::string& folder, const std::string& target, int error) {
    std::string message = FormatText("Cannot create a file in the folder \"%s\" (%s)", folder.c_str(),
                                     SysErrorMessage(static_cast<uint32_t>(error)).c_str());
    if (error == EACCES || error == EPERM || error == EROFS)
        message += FormatText(
            ": the new \"%s\" is written in that folder first and takes the old one's place "
            "when complete; make the folder writable, or work on a copy in a folder you can write",
            target.substr(target.rfind('/') + 1).c_str());
    throw EOSError(message, static_cast<uint32_t>(error));
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& path, const std::string& purpose)
    : FTarget(ResolvedTarget(path)) {
    struct stat target {};
    if (stat(FTarget.c_str(), &target) != 0) RaiseErrno();

    // The name is registered for removal before the file exists: a signal
    // between creating and registering would leave it behind. Only names of
    // this pattern are ever registered, so removing one that another run
    // left is no loss.
    const std::string prefix = FolderOf(FTarget) + "/" + TemporaryPrefix(FTarget, purpose);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        FTemporary = prefix + RandomPart();
        FRemoveIfKilled = std::make_unique<TRemoveIfKilled>(FTemporary);
        // Private to us until it is complete; it gets the archive's bits below.
        fd = open(FTemporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            FRemoveIfKilled.reset();
            RaiseFolderRefused(FolderOf(FTarget), FTarget, error);
        }
    }
    if (fchmod(fd, target.st_mode & 07777) != 0) {
        const int error = errno;
        close(fd);
        unlink(FTemporary.c_str());
        errno = error;
        RaiseErrno();
    }
    FStream = std::make_unique<TFileStream>(static_cast<THandle>(fd), FTemporary);
}

TReplacementFile::~TReplacementFile() {
    // The registration is a member and is released after this body, so a signal before the unlink
    // still removes the file.
    FStream.reset();
    if (!FCommitted) unlink(FTemporary.c_str());
}

void TReplacementFile::Commit() {
    // The contents must be on disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (fsync(static_cast<int>(FStream->Handle())) != 0) RaiseErrno();
    // Stream and a second Commit would dereference null from here on, even if the rename fails.
    FStream.reset();
    // On failure FCommitted stays false and the destructor removes the new file.
    if (rename(FTemporary.c_str(), FTarget.c_str()) != 0) RaiseErrno();
    FCommitted = true;
    FRemoveIfKilled.reset();
    // The rename itself lasts only once the folder is on disk too.
    const int folder = open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced by now, so a folder that cannot be opened or synced is not
    // reported as a failure.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

std::vector<std::string> TReplacementFile::RemoveLeftovers(const std::string& path, const std::string& purpose) {
    const std::string target = ResolvedTarget(path);
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target, purpose);
    std::vector<std::string> leftovers;
    {
        // Names are collected first and removed after the listing is closed, because readdir gives
        // no firm promise about entries that change while it runs.
        const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
        if (listing == nullptr) RaiseErrno();
        while (const dirent* entry = readdir(listing.get())) {
            const std::string name = entry->d_name;
            struct stat status {};
            // lstat does not follow links, so a symbolic link with a matching name is left alone.
            if (IsLeftoverName(name, prefix) && lstat((folder + "/" + name).c_str(), &status) == 0 &&
                S_ISREG(status.st_mode))
                leftovers.push_back(folder + "/" + name);
        }
    }
    std::sort(leftovers.begin(), leftovers.end());
    std::vector<std::string> removed;
    for (const std::string& leftover : leftovers) {
        if (unlink(leftover.c_str()) != 0) {
            const int error = errno;
            // A file that vanished in the meantime is no error, but it is not reported as removed
            // either.
            if (error == ENOENT) continue;
            throw EOSError(FormatText("Cannot remove \"%s\": %s", leftover.c_str(), SysErrorMessage(error).c_str()),
                           static_cast<uint32_t>(error));
        }
        removed.push_back(leftover);
    }
    return removed;
}

}  // namespace vantelm
