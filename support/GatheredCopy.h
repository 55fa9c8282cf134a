// Copying many pieces of one stream into another through one buffer, as a
// compact or a new archive moves the stored bytes of its files: pieces that
// lie next to each other in the source and land next to each other in the
// target are read in one call, and the target is written a buffer at a
// time, in calls far larger than most files of an archive.
//
// Not copy_file_range: on ext4 it moves the page cache 64 KB at a time
// through a pipe, and for data that does not start on a page boundary (an
// archive's never does) reading and writing a megabyte at a time is about
// twice as fast for files of 100 KB, and a third faster for a single run
// of hundreds of megabytes.
#pragma once

#include <cstdint>
#include <memory>

namespace vantelm {

class TStream;

class TGatheredCopy {
public:
    TGatheredCopy(TStream& source, TStream& target);
    TGatheredCopy(const TGatheredCopy&) = delete;
    TGatheredCopy& operator=(const TGatheredCopy&) = delete;

    // count bytes at from in the source go to to in the target; they are
    // written at the latest by Flush. Raises the streams' read and write
    // errors ("Stream read error" for a source that ends before the piece).
    void Add(int64_t from, int64_t to, int64_t count);
    // Reads and writes everything added.
    void Flush();
    // After a failure: writes the bytes already read, and drops the rest.
    void WriteWhatWasRead();
    // Where the last write to the target ended: when the pieces were added
    // at ascending target positions, every one that ends at or below it is
    // in the target.
    int64_t WrittenEnd() const { return FWrittenEnd; }
    // Whether the last write to the target failed.
    bool WriteFailed() const { return FWriteFailed; }

private:
    void ReadRun();
    void WriteBuffer();

    TStream& FSource;
    TStream& FTarget;
    std::unique_ptr<uint8_t[]> FBuffer;
    int64_t FBufferAt = 0;  // the target position of the buffer's first byte
    int64_t FFilled = 0;
    // Added and not read yet: one run, grown while the pieces continue it.
    int64_t FRunFrom = 0;
    int64_t FRunTo = 0;
    int64_t FRunCount = 0;
    int64_t FWrittenEnd = 0;
    bool FWriteFailed = false;
};

}  // namespace vantelm
