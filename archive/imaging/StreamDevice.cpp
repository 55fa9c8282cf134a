/*
 * Serves Qt's reads from a stream and keeps the first exception in FFailure; from then on size,
 * seek and readData report failure without touching the stream.
 */
#include "archive/imaging/StreamDevice.h"

namespace vantelm {

TKtStreamDevice::TKtStreamDevice(TStream& stream) : FStream(stream), FOrigin(stream.Position()) {
    open(QIODevice::ReadOnly);
}

qint64 TKtStreamDevice::size() const {
    if (FFailure) return 0;
    try {
        if (!FSize) FSize = FStream.Size() - FOrigin;
        return *FSize;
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
        return FStream.Read(data, maxSize);
    } catch (...) {
        FFailure = std::current_exception();
        return -1;
    }
}

// A kept failure is raised before the stream is moved. Otherwise pos(), which ignores bytes
// buffered but not consumed, gives the place to return to.
void TKtStreamDevice::FinishReading() {
    if (FFailure) std::rethrow_exception(FFailure);
    FStream.SetPosition(FOrigin + pos());
}

}  // namespace vantelm
