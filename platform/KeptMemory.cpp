/*
 * Counts the living holders under one mutex, so only the first and the last change the
 * process-wide malloc settings.
 */
#include "platform/KeptMemory.h"

#include <malloc.h>

#include <mutex>

namespace vantelm {

namespace {

constexpr int kKeptAtTop = 64 << 20;
constexpr int kFromHeapUpTo = 32 << 20;
// The C library's own starting values.
constexpr int kUsualTrim = 128 << 10;
constexpr int kUsualMmap = 128 << 10;

std::mutex gMutex;
int gHolders = 0;

}  // namespace

TKeptFreedMemory::TKeptFreedMemory() {
    const std::lock_guard lock(gMutex);
    if (gHolders++ > 0) return;
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
    mallopt(M_MMAP_THRESHOLD, kFromHeapUpTo);
}

TKeptFreedMemory::~TKeptFreedMemory() {
    const std::lock_guard lock(gMutex);
    if (--gHolders > 0) return;
    mallopt(M_TRIM_THRESHOLD, kUsualTrim);
    mallopt(M_MMAP_THRESHOLD, kUsualMmap);
    // The trim threshold is checked only on later frees, so memory already kept is given back
    // here.
    malloc_trim(0);
}

}  // namespace vantelm
