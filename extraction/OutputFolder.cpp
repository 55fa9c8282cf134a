#include "extraction/OutputFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Not about the archive: a failure of the folder or the disk.
[[noreturn]] void RaiseFor(const std::string& what, int error) {
    throw EExtractOutput(FormatText("Cannot write \"%s\": %s", what.c_str(), std::strerror(error)));
}

[[noreturn]] void RaiseExists(const std::string& path) {
    throw EOutputExists(FormatText("\"%s\" exists", path.c_str()));
}

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Gives temporary the name unless something has it: in one step where the
// file system can, else by a second link to the file. Answers 0 or the error.
int RenameUnlessTaken(int folder, const std::string& temporary, const std::string& name) {
    if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return errno;
    unlinkat(folder, temporary.c_str(), 0);
    return 0;
}

}  // namespace

OutputFolder::File::File(int folder, std::string name, std::string temporary, std::string shown, int fd, bool overwrite,
                         std::unique_ptr<TRemoveIfKilled> removal)
    : FFolder(folder),
      FName(std::move(name)),
      FTemporary(std::move(temporary)),
      FShown(std::move(shown)),
      FFd(fd),
      FOverwrite(overwrite),
      FRemoval(std::move(removal)) {}

OutputFolder::File::File(File&& other) noexcept
    : FFolder(other.FFolder),
      FName(std::move(other.FName)),
      FTemporary(std::move(other.FTemporary)),
      FShown(std::move(other.FShown)),
      FFd(other.FFd),
      FOverwrite(other.FOverwrite),
      FCommitted(other.FCommitted),
      FRemoval(std::move(other.FRemoval)) {
    other.FFd = -1;
    other.FCommitted = true;  // nothing left for it to remove
}

OutputFolder::File::~File() {
    if (FFd >= 0) close(FFd);
    if (!FCommitted) unlinkat(FFolder, FTemporary.c_str(), 0);
}

void OutputFolder::File::Write(std::span<const uint8_t> bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(FFd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) RaiseFor(FShown, written < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(written);
    }
}

void OutputFolder::File::Close() {
    const int fd = FFd;
    FFd = -1;
    if (close(fd) != 0) RaiseFor(FShown, errno);
}

void OutputFolder::File::Commit() {
    Close();
    // Replaces the name itself: a link's target stays untouched, and a
    // folder of that name makes it fail.
    if (FOverwrite) {
        if (renameat(FFolder, FTemporary.c_str(), FFolder, FName.c_str()) != 0) RaiseFor(FShown, errno);
    } else if (const int error = RenameUnlessTaken(FFolder, FTemporary, FName); error != 0) {
        if (error == EEXIST) RaiseExists(FShown);
        RaiseFor(FShown, error);
    }
    FCommitted = true;
    FRemoval.reset();
}

OutputFolder::OutputFolder(const std::string& path) : FPath(path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw EExtractOutput(FormatText("Cannot make the folder \"%s\": %s", path.c_str(), error.message().c_str()));
    FFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0)
        throw EExtractOutput(FormatText("Cannot open the folder \"%s\": %s", path.c_str(), std::strerror(errno)));
}

OutputFolder::~OutputFolder() {
    if (FFd >= 0) close(FFd);
}

bool OutputFolder::Holds(const std::string& name) const {
    struct stat existing {};
    return fstatat(FFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
}

OutputFolder::File OutputFolder::Create(const std::string& name, bool overwrite) {
    const std::string shown = FPath + "/" + name;
    if (!overwrite && Holds(name)) RaiseExists(shown);
    static const int pid = static_cast<int>(getpid());
    for (int attempt = 0;; ++attempt) {
        std::string temporary = "." + name + FormatText(".part%d-%d", pid, attempt);
        // Registered before it exists, so that no signal finds the file
        // there and unregistered. A file of that name that is there already
        // can only be left from a run that was killed: the name holds this
        // process's number, and no running program has that.
        auto removal = std::make_unique<TRemoveIfKilled>(FPath + "/" + temporary);
        const int fd = openat(FFd, temporary.c_str(), kCreateFlags, 0644);
        if (fd >= 0) return File(FFd, name, std::move(temporary), shown, fd, overwrite, std::move(removal));
        const int error = errno;
        if (error != EEXIST || attempt > 100) RaiseFor(shown, error);
    }
}

void OutputFolder::Write(const std::string& name, std::span<const uint8_t> bytes, bool overwrite) {
    File file = Create(name, overwrite);
    file.Write(bytes);
    file.Commit();
}

}  // namespace vantelm
