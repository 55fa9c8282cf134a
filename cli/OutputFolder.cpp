#include "cli/OutputFolder.h"

#include <fcntl.h>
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

// A file this run made, written and closed; removed again unless Keep is
// called, so a failed write leaves nothing behind.
class NewFile {
public:
    NewFile(int folder, std::string name, int fd) : FFolder(folder), FName(std::move(name)), FFd(fd) {}
    ~NewFile() {
        if (FFd >= 0) close(FFd);
        if (!FKept) unlinkat(FFolder, FName.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void Fill(const std::string& shown, std::span<const uint8_t> bytes) {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::write(FFd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) RaiseFor(shown, written < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(written);
        }
        const int fd = FFd;
        FFd = -1;
        if (close(fd) != 0) RaiseFor(shown, errno);
    }
    const std::string& Name() const { return FName; }
    void Keep() { FKept = true; }

private:
    int FFolder;
    std::string FName;
    int FFd;
    bool FKept = false;
};

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A new file beside name, which then replaces name in one step.
NewFile PartFileFor(int folder, const std::string& name, const std::string& shown) {
    static const int pid = static_cast<int>(getpid());
    for (int attempt = 0;; ++attempt) {
        std::string part = "." + name + FormatText(".part%d-%d", pid, attempt);
        const int fd = openat(folder, part.c_str(), kCreateFlags, 0644);
        if (fd >= 0) return NewFile(folder, std::move(part), fd);
        if (errno != EEXIST || attempt > 100) RaiseFor(shown, errno);
    }
}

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
    if (!overwrite) {
        // O_EXCL: any existing entry of the name, a link included, is an error.
        const int fd = openat(FFd, name.c_str(), kCreateFlags, 0644);
        if (fd < 0 && errno == EEXIST) RaiseExists(shown);
        if (fd < 0) RaiseFor(shown, errno);
        NewFile file(FFd, name, fd);
        file.Fill(shown, bytes);
        file.Keep();
        return;
    }
    NewFile part = PartFileFor(FFd, name, shown);
    part.Fill(shown, bytes);
    // Replaces the name itself: a link's target stays untouched, and a
    // folder of that name makes it fail.
    if (renameat(FFd, part.Name().c_str(), FFd, name.c_str()) != 0) RaiseFor(shown, errno);
    part.Keep();
}

}  // namespace vantelm::cli
