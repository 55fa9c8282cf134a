#include "tests/kit/FaultInjection.h"

#include <algorithm>
#include <atomic>

#include "platform/WinFile.h"

namespace vantelm::FaultInjection {

namespace {

std::atomic<int64_t> gWritesAllowed{-1};
std::atomic<int64_t> gWritesSeen{0};
std::atomic<int64_t> gFailingWrite{-1};
std::atomic<uint32_t> gFailingCode{0};
std::atomic<int64_t> gFileSizeLimit{-1};
std::atomic<int64_t> gSyncsSeen{0};
std::atomic<uint32_t> gFailingSyncCode{0};

bool CountedFlush(THandle handle) {
    gSyncsSeen.fetch_add(1);
    if (const uint32_t code = gFailingSyncCode.load(); code != 0) {
        SetLastError(code);
        return false;
    }
    return SystemFlushFileBuffers(handle);
}

int64_t FaultyWriteAt(THandle handle, int64_t position, const void* buffer, int64_t count) {
    const int64_t seen = gWritesSeen.fetch_add(1);
    const int64_t allowed = gWritesAllowed.load();
    if (allowed >= 0 && seen >= allowed) {
        SetLastError(ENOSPC);
        return -1;
    }
    if (seen == gFailingWrite.load()) {
        SetLastError(gFailingCode.load());
        return -1;
    }
    const int64_t limit = gFileSizeLimit.load();
    if (limit < 0 || position + count <= limit) return SystemFileWriteAt(handle, position, buffer, count);
    const int64_t fits = std::max<int64_t>(0, limit - position);
    const int64_t written = fits > 0 ? SystemFileWriteAt(handle, position, buffer, fits) : 0;
    if (written < fits) return written;  // the system's own failure
    SetLastError(ENOSPC);
    return written > 0 ? written : -1;
}

// The faulty writer stays in place once a test asked for failures; with
// none set it writes like the system.
void Install() {
    static const bool installed = (ReplaceFileWriter(&FaultyWriteAt), ReplaceFileFlusher(&CountedFlush), true);
    (void)installed;
}

}  // namespace

void FailWritesAfter(int64_t allowed) {
    Install();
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
    Install();
    gFailingSyncCode = code;
}

int64_t SyncsSeen() { return gSyncsSeen.load(); }

}  // namespace vantelm::FaultInjection
