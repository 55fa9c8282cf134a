#include "platform/WinFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vantelm {

namespace {

thread_local uint32_t tLastError = 0;

// Sharing is kept with open-file-description locks on four bytes far past
// any real data: one byte per right that an open uses (read, write) and one
// per right that it refuses to share. Every open announces itself with
// shared locks first and then looks for a conflicting announcement, so two
// racing opens can both be refused but never both admitted.
constexpr off_t kLockBase = INT64_MAX - 16;
enum LockByte : off_t { UsesRead = 0, UsesWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

bool SetSharedLock(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open holds the byte.
bool HeldByOther(int fd, off_t byte) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + byte;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return true;
    return lock.l_type != F_UNLCK;
}

bool AdmitSharing(int fd, uint32_t access, uint32_t shareMode) {
    const bool usesRead = (access & GENERIC_READ) != 0;
    const bool usesWrite = (access & GENERIC_WRITE) != 0;
    const bool deniesRead = (shareMode & FILE_SHARE_READ) == 0;
    const bool deniesWrite = (shareMode & FILE_SHARE_WRITE) == 0;

    if ((usesRead && !SetSharedLock(fd, UsesRead)) || (usesWrite && !SetSharedLock(fd, UsesWrite)) ||
        (deniesRead && !SetSharedLock(fd, DeniesRead)) || (deniesWrite && !SetSharedLock(fd, DeniesWrite)))
        return false;

    if (usesRead && HeldByOther(fd, DeniesRead)) return false;
    if (usesWrite && HeldByOther(fd, DeniesWrite)) return false;
    if (deniesRead && HeldByOther(fd, UsesRead)) return false;
    if (deniesWrite && HeldByOther(fd, UsesWrite)) return false;
    return true;
}

THandle Fail(uint32_t code) {
    tLastError = code;
    return INVALID_HANDLE_VALUE;
}

// True when the name no longer leads to the file fd has open: another
// program put a new file in its place (a compact does) between the open
// and the admission. Sharing is decided per file, so an open admitted to
// the file just replaced would read or write bytes nobody will see again.
bool ReplacedMeanwhile(const char* fileName, const struct stat& opened) {
    struct stat now {};
    if (stat(fileName, &now) != 0) return false;  // gone: the open file is all there is
    return now.st_dev != opened.st_dev || now.st_ino != opened.st_ino;
}

THandle OpenOnce(const char* fileName, uint32_t desiredAccess, uint32_t shareMode, uint32_t creationDisposition,
                 bool& replaced) {
    if (fileName == nullptr || *fileName == '\0') return Fail(ENOENT);

    int flags = O_CLOEXEC;
    flags |= (desiredAccess & GENERIC_WRITE) ? O_RDWR : O_RDONLY;
    bool truncate = false;
    switch (creationDisposition) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS:
            flags |= O_CREAT;
            truncate = true;
            break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING: truncate = true; break;
        default: return Fail(EINVAL);
    }

    const int fd = ::open(fileName, flags, 0666);
    if (fd < 0) return Fail(static_cast<uint32_t>(errno));

    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const uint32_t code = S_ISDIR(info.st_mode) ? EISDIR : static_cast<uint32_t>(errno);
        ::close(fd);
        return Fail(code);
    }
    if (!AdmitSharing(fd, desiredAccess, shareMode)) {
        ::close(fd);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (ReplacedMeanwhile(fileName, info)) {
        ::close(fd);
        replaced = true;
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // Truncate only once the open is admitted, so a refused open never
    // damages a file that someone else holds. An empty file is left alone:
    // ext4 flushes a truncated file in full when it is closed (its guard
    // for files rewritten in place), which stalls the close of a new
    // 200 MB archive for tens of milliseconds.
    struct stat admitted {};
    if (truncate && (fstat(fd, &admitted) != 0 || admitted.st_size > 0) && ftruncate(fd, 0) != 0) {
        const uint32_t code = static_cast<uint32_t>(errno);
        ::close(fd);
        return Fail(code);
    }
    tLastError = ERROR_SUCCESS;
    return fd;
}

}  // namespace

THandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t shareMode, SECURITY_ATTRIBUTES*,
                    uint32_t creationDisposition, uint32_t, THandle) {
    // A replacement is one rename: the next attempt opens the new file.
    constexpr int kAttempts = 16;
    THandle handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool replaced = false;
        handle = OpenOnce(fileName, desiredAccess, shareMode, creationDisposition, replaced);
        if (!replaced) return handle;
    }
    return handle;
}

bool CloseHandle(THandle handle) {
    if (handle < 0) {
        tLastError = EBADF;
        return false;
    }
    return ::close(static_cast<int>(handle)) == 0;
}

uint32_t GetLastError() { return tLastError; }
void SetLastError(uint32_t code) { tLastError = code; }

std::string SysErrorMessage(uint32_t code) {
    if (code == ERROR_SHARING_VIOLATION)
        return "The process cannot access the file because it is being used by another process";
    char buffer[256];
    return strerror_r(static_cast<int>(code), buffer, sizeof buffer);
}

int64_t FileReadAt(THandle handle, int64_t position, void* buffer, int64_t count) {
    if (position < 0) return 0;  // before the file: nothing there
    auto* bytes = static_cast<uint8_t*>(buffer);
    int64_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(static_cast<int>(handle), bytes + total,
                                    static_cast<size_t>(std::min<int64_t>(count - total, 1 << 30)), position + total);
        if (got < 0) {
            if (errno == EINTR) continue;
            tLastError = static_cast<uint32_t>(errno);
            return total > 0 ? total : -1;
        }
        if (got == 0) break;
        total += got;
    }
    return total;
}

int64_t FileWriteAt(THandle handle, int64_t position, const void* buffer, int64_t count) {
    if (position < 0) {
        tLastError = EINVAL;
        return -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int64_t total = 0;
    while (total < count) {
        const ssize_t put = ::pwrite(static_cast<int>(handle), bytes + total,
                                     static_cast<size_t>(std::min<int64_t>(count - total, 1 << 30)), position + total);
        if (put < 0) {
            if (errno == EINTR) continue;
            tLastError = static_cast<uint32_t>(errno);
            return total > 0 ? total : -1;
        }
        total += put;
    }
    return total;
}

int64_t FileCopyAt(THandle from, int64_t fromPosition, THandle to, int64_t toPosition, int64_t count) {
    if (fromPosition < 0 || toPosition < 0) return 0;
    auto in = static_cast<off_t>(fromPosition);
    auto out = static_cast<off_t>(toPosition);
    int64_t total = 0;
    while (total < count) {
        const ssize_t copied = ::copy_file_range(static_cast<int>(from), &in, static_cast<int>(to), &out,
                                                 static_cast<size_t>(std::min<int64_t>(count - total, 1 << 30)), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;
        total += copied;
    }
    return total;
}

int64_t FileSizeOf(THandle handle) {
    struct stat info {};
    if (fstat(static_cast<int>(handle), &info) != 0) {
        tLastError = static_cast<uint32_t>(errno);
        return -1;
    }
    return info.st_size;
}

bool FlushFileBuffers(THandle handle) {
    if (fsync(static_cast<int>(handle)) != 0) {
        tLastError = static_cast<uint32_t>(errno);
        return false;
    }
    return true;
}

void FileReserve(THandle handle, int64_t size) {
    if (size > 0) static_cast<void>(fallocate(static_cast<int>(handle), 0, 0, size));
}

bool FileSetSize(THandle handle, int64_t size) {
    if (ftruncate(static_cast<int>(handle), size) != 0) {
        tLastError = static_cast<uint32_t>(errno);
        return false;
    }
    return true;
}

bool CreateDirectoryA(const char* path) {
    if (::mkdir(path, 0777) != 0) {
        tLastError = static_cast<uint32_t>(errno);
        return false;
    }
    return true;
}

}  // namespace vantelm
