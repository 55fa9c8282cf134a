// A read-only QIODevice over one of our streams, so that Qt's image readers
// can read from it.
#pragma once

#include <QIODevice>

#include <cstdint>
#include <exception>
#include <optional>

#include "platform/Stream.h"

namespace vantelm {

// Device position 0 is the stream's position when the device is made.
// Qt's readers are not written for exceptions passing through them, so a
// stream failure ends the read there and is kept; RethrowFailure raises it
// once Qt has returned.
//
// Qt's BMP reader takes run-length-encoded pixels a byte at a time, and
// every read of a file stream is a system call, so the device is buffered:
// QIODevice reads the stream in blocks and serves the small reads from
// them. The stream therefore runs ahead of the reader while it reads;
// FinishReading puts it back where the reader stopped. The stream must not
// change while the device lives: its size is taken once.
class TKtStreamDevice : public QIODevice {
public:
    explicit TKtStreamDevice(TStream& stream);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // Leaves the stream just after the last byte the reader took, then
    // raises a failure kept from the reading.
    void FinishReading();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TStream& FStream;
    int64_t FOrigin;
    mutable std::optional<int64_t> FSize;
    mutable std::exception_ptr FFailure;
};

}  // namespace vantelm
