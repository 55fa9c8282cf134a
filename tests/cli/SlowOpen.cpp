// Loaded into the program under test with LD_PRELOAD: every open(2) of a file
// whose path ends in $VANTELM_SLOW_OPEN_SUFFIX waits $VANTELM_SLOW_OPEN_MS
// milliseconds before it happens. A reader that opens an archive once for
// its table and again for the data leaves that long a gap, in which another
// program may change the file under it; a reader that reads both through
// one open sees one file either way. The racing tests use it to make that
// gap as wide as a busy machine makes it now and then.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void WaitWhenSlow(const char* path) {
    const char* suffix = std::getenv("VANTELM_SLOW_OPEN_SUFFIX");
    const char* ms = std::getenv("VANTELM_SLOW_OPEN_MS");
    if (path == nullptr || suffix == nullptr || ms == nullptr || *suffix == '\0') return;
    const size_t length = std::strlen(path), suffixLength = std::strlen(suffix);
    if (length < suffixLength || std::strcmp(path + length - suffixLength, suffix) != 0) return;
    const long wait = std::atol(ms);
    timespec pause{wait / 1000, (wait % 1000) * 1'000'000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// The mode argument is there only when the flags create a file.
mode_t ModeOf(int flags, va_list& args) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    WaitWhenSlow(path);
    static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

}  // extern "C"
