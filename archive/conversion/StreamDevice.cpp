/*
 * Presents a stream to Qt as a random-access device whose positions count from FOrigin. The first
 * exception the stream throws is stored in FFailure; from then on size, seek and reads report
 * failure without touching the stream again.
 */
#include "archive/conversion/StreamDevice.h"

namespace vantelm {

TKtStreamDevice::TKtStreamDevice(TStream& stream) : FStream(stream), FOrigin(stream.Position()) {
    // Unbuffered: Qt's read-ahead would move the stream past what the reader used.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 TKtStreamDevice::size() const {
    if (FFailure) return 0;
    try {
        return FStream.Size() - FOrigin;
    } catch (...) {
        FFailure = std::current_exception();
        return 0;
    }
}

bool TKtStreamDevice::seek(qint64 pos) {
    if (FFailure || pos < 0) return false;
    try {
        FStream.SetPosition(FOrigin + pos);
    } catch (...) {
        FFailure = std::current_exception();
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 TKtStreamDevice::readData(char* data, qint64 maxSize) {
    if (FFailure) return -1;
    try {
        // Reads wherever the stream stands, so nothing else may move it while the device is in
        // use.
        return FStream.Read(data, maxSize);
    } catch (...) {
        FFailure = std::current_exception();
        return -1;
    }
}

void TKtStreamDevice::RethrowFailure() const {
    if (FFailure) std::rethrow_exception(FFailure);
}

}  // namespace vantelm
