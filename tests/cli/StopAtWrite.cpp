// Loaded into the program under test with LD_PRELOAD: watches the writes
// (pwrite, copy_file_range) and syncs of the file whose path ends in
// $VANTELM_WATCH_SUFFIX. Each is logged as a line, "write" or "sync", to
// $VANTELM_WATCH_LOG when that is set; and just before the write numbered
// $VANTELM_STOP_AT_WRITE (from 1) the program sends itself the signal
// $VANTELM_STOP_SIGNAL. SIGKILL then ends it with every earlier write made
// and none after; a signal it catches lets it go on as its handler decides.
// The interruption tests stop an add or a delete at each of its writes so.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool Watched(int fd) {
    const char* suffix = std::getenv("VANTELM_WATCH_SUFFIX");
    if (suffix == nullptr || *suffix == '\0') return false;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    const size_t suffixLength = std::strlen(suffix);
    return static_cast<size_t>(length) >= suffixLength && std::strcmp(path + length - suffixLength, suffix) == 0;
}

// Straight to the system: this library may stand in for write(2) one day.
void Log(const char* line) {
    const char* log = std::getenv("VANTELM_WATCH_LOG");
    if (log == nullptr) return;
    const int fd =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd < 0) return;
    syscall(SYS_write, fd, line, std::strlen(line));
    syscall(SYS_close, fd);
}

std::atomic<long> gWrites{0};

void BeforeWrite(int fd) {
    if (!Watched(fd)) return;
    Log("write\n");
    const long number = ++gWrites;
    const char* stopAt = std::getenv("VANTELM_STOP_AT_WRITE");
    const char* signal = std::getenv("VANTELM_STOP_SIGNAL");
    if (stopAt != nullptr && signal != nullptr && std::atol(stopAt) == number) kill(getpid(), std::atoi(signal));
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    BeforeWrite(fd);
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
    BeforeWrite(fd);
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return next(fd, buffer, count, offset);
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t count, unsigned flags) {
    BeforeWrite(out);
    static const auto next = Next<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range");
    return next(in, inOffset, out, outOffset, count, flags);
}

int fsync(int fd) {
    if (Watched(fd)) Log("sync\n");
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd) {
    if (Watched(fd)) Log("sync\n");
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

}  // extern "C"
