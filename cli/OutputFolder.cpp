#include "cli/OutputFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Exceptions.h"

namespace vantelm::cli {

namespace {

[[noreturn]] void RaiseFor(const std::string& what, int error) {
    throw Exception(FormatText("Cannot write \"%s\": %s", what.c_str(), std::strerror(error)));
}

// The new file before it takes its name; removed unless it did.
class PartFile {
public:
    PartFile(int folder, const std::string& name) : FFolder(folder) {
        for (int attempt = 0; FFd < 0; ++attempt) {
            FName = "." + name + FormatText(".part%d-%d", static_cast<int>(getpid()), attempt);
            FFd = openat(folder, FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (FFd < 0 && (errno != EEXIST || attempt > 100)) RaiseFor(name, errno);
        }
    }
    ~PartFile() {
        if (FFd >= 0) close(FFd);
        if (!FNamed) unlinkat(FFolder, FName.c_str(), 0);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void Fill(const std::string& name, std::span<const uint8_t> bytes) {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::write(FFd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) RaiseFor(name, written < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(written);
        }
        const int fd = FFd;
        FFd = -1;
        if (close(fd) != 0) RaiseFor(name, errno);
    }
    const std::string& Name() const { return FName; }
    void Named() { FNamed = true; }

private:
    int FFolder;
    int FFd = -1;
    std::string FName;
    bool FNamed = false;
};

[[noreturn]] void RaiseExists(const std::string& path) {
    throw Exception(FormatText("\"%s\" exists; give --overwrite to replace it", path.c_str()));
}

}  // namespace

OutputFolder::OutputFolder(const std::string& path) : FPath(path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw Exception(FormatText("Cannot make the folder \"%s\": %s", path.c_str(), error.message().c_str()));
    FFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) throw Exception(FormatText("Cannot open the folder \"%s\": %s", path.c_str(), std::strerror(errno)));
}

OutputFolder::~OutputFolder() {
    if (FFd >= 0) close(FFd);
}

void OutputFolder::Write(const std::string& name, std::span<const uint8_t> bytes, bool overwrite) {
    const std::string shown = FPath + "/" + name;
    struct stat existing {};
    const bool exists = fstatat(FFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !overwrite) RaiseExists(shown);
    if (exists && S_ISDIR(existing.st_mode)) throw Exception(FormatText("\"%s\" is a folder", shown.c_str()));

    PartFile part(FFd, name);
    part.Fill(shown, bytes);
    if (overwrite) {
        // Replaces the name itself: a link's target stays untouched.
        if (renameat(FFd, part.Name().c_str(), FFd, name.c_str()) != 0) RaiseFor(shown, errno);
    } else if (renameat2(FFd, part.Name().c_str(), FFd, name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) RaiseExists(shown);
        if (errno != EINVAL && errno != ENOSYS) RaiseFor(shown, errno);
        // A file system without the no-replace rename: a hard link fails just as well on an existing name.
        if (linkat(FFd, part.Name().c_str(), FFd, name.c_str(), 0) != 0) {
            if (errno == EEXIST) RaiseExists(shown);
            RaiseFor(shown, errno);
        }
        unlinkat(FFd, part.Name().c_str(), 0);
    }
    part.Named();
}

}  // namespace vantelm::cli
