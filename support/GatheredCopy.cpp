/*
 * Add merges adjoining pieces into a pending run, ReadRun moves it into the buffer, and
 * WriteBuffer empties that into the target. A run stays unread until a piece breaks it or Flush
 * comes. Callers must therefore end with Flush.
 */
#include "support/GatheredCopy.h"

#include <algorithm>

#include "platform/Stream.h"

namespace vantelm {

namespace {
// A few of the games' larger files at a time; larger buffers fall out of
// the processor's caches and copy more slowly.
constexpr int64_t kBufferSize = 1024 * 1024;
}  // namespace

TGatheredCopy::TGatheredCopy(TStream& source, TStream& target) : FSource(source), FTarget(target) {}

void TGatheredCopy::Add(int64_t from, int64_t to, int64_t count) {
    if (count <= 0) return;
    // After 50 bytes from 100 to 0, a piece from 150 to 50 continues the run.
    if (FRunCount > 0 && from == FRunFrom + FRunCount && to == FRunTo + FRunCount) {
        FRunCount += count;
        return;
    }
    ReadRun();
    FRunFrom = from;
    FRunTo = to;
    FRunCount = count;
}

void TGatheredCopy::Flush() {
    ReadRun();
    WriteBuffer();
}

void TGatheredCopy::WriteWhatWasRead() {
    FRunCount = 0;
    WriteBuffer();
}

void TGatheredCopy::ReadRun() {
    if (FRunCount > 0 && !FBuffer) FBuffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    while (FRunCount > 0) {
        // The buffer holds one unbroken stretch of the target, so a run landing elsewhere forces
        // it out.
        if (FFilled > 0 && FRunTo != FBufferAt + FFilled) WriteBuffer();
        if (FFilled == 0) FBufferAt = FRunTo;
        const int64_t count = std::min(FRunCount, kBufferSize - FFilled);
        FSource.SetPosition(FRunFrom);
        FSource.ReadBuffer(FBuffer.get() + FFilled, count);
        FFilled += count;
        FRunFrom += count;
        FRunTo += count;
        FRunCount -= count;
        if (FFilled == kBufferSize) WriteBuffer();
    }
}

void TGatheredCopy::WriteBuffer() {
    if (FFilled == 0) return;
    // Set before the calls that may raise, so an exception leaves it true and FFilled unchanged.
    FWriteFailed = true;
    FTarget.SetPosition(FBufferAt);
    FTarget.WriteBuffer(FBuffer.get(), FFilled);
    FWriteFailed = false;
    FWrittenEnd = FBufferAt + FFilled;
    FFilled = 0;
}

}  // namespace vantelm
