// Memory freed while several threads convert one image after the other,
// kept for the next allocation: each conversion allocates and frees buffers
// of a few MB, and the C library hands every one of them back to the system
// at once, to be faulted in again, page by page, under a lock all threads
// share. On two cores that costs a third of the time the conversions take.
#pragma once

namespace vantelm {

// While one lives, the C library keeps freed memory (up to 64 MB at the top
// of each heap, blocks up to 32 MB from the heap); when the last goes, its
// usual rules come back and what it kept goes back to the system.
class TKeptFreedMemory {
public:
    TKeptFreedMemory();
    ~TKeptFreedMemory();
    TKeptFreedMemory(const TKeptFreedMemory&) = delete;
    TKeptFreedMemory& operator=(const TKeptFreedMemory&) = delete;
};

}  // namespace vantelm
