// A read-only QIODevice over one of our streams, so that Qt's image readers
// take from the stream only the bytes they need.
#pragma once

#include <QIODevice>

#include <cstdint>
#include <exception>

#include "platform/Stream.h"

namespace vantelm {

// Device position 0 is the stream's position when the device is made.
// Qt's readers are not written for exceptions passing through them, so a
// stream failure ends the read there and is kept; RethrowFailure raises it
// once Qt has returned.
class TKtStreamDevice : public QIODevice {
public:
    explicit TKtStreamDevice(TStream& stream);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    void RethrowFailure() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TStream& FStream;
    int64_t FOrigin;
    mutable std::exception_ptr FFailure;
};

}  // namespace vantelm
