#include "tests/kit/FaultInjection.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace vantelm::FaultInjection {

namespace {

// Off until a test first asks for failures: before that, every call goes
// straight to the system.
std::atomic<bool> gInstalled{false};
std::atomic<int64_t> gWritesAllowed{-1};
std::atomic<int64_t> gWritesSeen{0};
std::atomic<int64_t> gFailingWrite{-1};
std::atomic<uint32_t> gFailingCode{0};
std::atomic<int64_t> gFileSizeLimit{-1};
std::atomic<int64_t> gSyncsSeen{0};
std::atomic<uint32_t> gFailingSyncCode{0};

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether the write (or copy) about to be made fails, and how: counted as
// one write whatever its length.
bool WriteFails() {
    const int64_t seen = gWritesSeen.fetch_add(1);
    const int64_t allowed = gWritesAllowed.load();
    if (allowed >= 0 && seen >= allowed) {
        errno = ENOSPC;
        return true;
    }
    if (seen == gFailingWrite.load()) {
        errno = static_cast<int>(gFailingCode.load());
        return true;
    }
    return false;
}

// How much of count bytes at position fit below the disk's limit; none
// fitting is a full disk (ENOSPC).
bool Fits(int64_t position, size_t& count) {
    const int64_t limit = gFileSizeLimit.load();
    if (limit < 0 || position + static_cast<int64_t>(count) <= limit) return true;
    const int64_t fits = std::max<int64_t>(0, limit - position);
    if (fits == 0) {
        errno = ENOSPC;
        return false;
    }
    count = static_cast<size_t>(fits);
    return true;
}

}  // namespace

void FailWritesAfter(int64_t allowed) {
    gInstalled = true;
    gWritesSeen = 0;
    gWritesAllowed = allowed;
}

void FailWrite(int64_t index, uint32_t code) {
    Reset();
    gFailingCode = code;
    gFailingWrite = index;
}

void LimitFileSize(int64_t size) {
    Reset();
    gFileSizeLimit = size;
}

void Reset() {
    FailWritesAfter(-1);
    gFailingWrite = -1;
    gFileSizeLimit = -1;
    gSyncsSeen = 0;
    gFailingSyncCode = 0;
}

int64_t WritesSeen() { return gWritesSeen.load(); }

void FailSyncs(uint32_t code) {
    gInstalled = true;
    gFailingSyncCode = code;
}

int64_t SyncsSeen() { return gSyncsSeen.load(); }

}  // namespace vantelm::FaultInjection

// The system calls of the code under test, at the level where a failing
// disk fails: once a test asked for failures, every positional write and
// copy between files counts as a write and may fail, and every sync counts
// and may fail; with no failure set they do what the system does.
extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t position) {
    static const auto next = vantelm::FaultInjection::Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    using namespace vantelm::FaultInjection;
    if (gInstalled.load() && (WriteFails() || !Fits(position, count))) return -1;
    return next(fd, buffer, count, position);
}

ssize_t copy_file_range(int in, off_t* inPosition, int out, off_t* outPosition, size_t count, unsigned int flags) {
    static const auto next =
        vantelm::FaultInjection::Next<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned int)>("copy_file_range");
    using namespace vantelm::FaultInjection;
    if (gInstalled.load() && (WriteFails() || !Fits(outPosition != nullptr ? *outPosition : 0, count))) return -1;
    return next(in, inPosition, out, outPosition, count, flags);
}

int fsync(int fd) {
    static const auto next = vantelm::FaultInjection::Next<int (*)(int)>("fsync");
    using namespace vantelm::FaultInjection;
    if (gInstalled.load()) {
        gSyncsSeen.fetch_add(1);
        if (const uint32_t code = gFailingSyncCode.load(); code != 0) {
            errno = static_cast<int>(code);
            return -1;
        }
    }
    return next(fd);
}

}  // extern "C"
