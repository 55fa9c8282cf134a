// Lets tests make file writes fail, to prove that a failed write is reported
// and that nothing already on disk is lost. It replaces the platform's file
// writes and syncs at the system calls (pwrite, copy_file_range, fsync) of
// the test program, from the first time a test asks for failures.
#pragma once

#include <cstdint>

namespace vantelm::FaultInjection {

// The next `allowed` writes succeed; every write after them fails as a full
// disk does (ENOSPC), writing nothing. A negative value turns failures off.
void FailWritesAfter(int64_t allowed);
void Reset();
// Only the write numbered index (0: the next one) fails, with the system's
// error code (ENOSPC: no space left, EIO: a device error), writing nothing.
void FailWrite(int64_t index, uint32_t code);
// A disk that fills up: a write reaching past size bytes of a file writes
// what fits below that and then fails with ENOSPC. Writes within it succeed.
void LimitFileSize(int64_t size);
// Writes seen since the last FailWritesAfter, FailWrite, LimitFileSize or Reset.
int64_t WritesSeen();
// Every sync of a file (fsync) fails with the system's error code, writing
// nothing more to the device; 0 lets them succeed again (Reset does too).
void FailSyncs(uint32_t code);
// Syncs asked for since the last Reset.
int64_t SyncsSeen();

}  // namespace vantelm::FaultInjection
