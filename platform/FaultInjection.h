// Lets tests make file writes fail, to prove that a failed write is reported
// and that nothing already on disk is lost. Not used by the programs.
#pragma once

#include <cstdint>

namespace vantelm::FaultInjection {

// The next `allowed` writes succeed; every write after them fails as a full
// disk does (ENOSPC), writing nothing. A negative value turns failures off.
void FailWritesAfter(int64_t allowed);
void Reset();
// Writes seen since the last FailWritesAfter or Reset.
int64_t WritesSeen();

}  // namespace vantelm::FaultInjection
