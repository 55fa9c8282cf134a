#include "archive/container/StoredReader.h"

#include <algorithm>
#include <cstring>

#include "archive/common/ReadExactly.h"
#include "archive/container/QvFiles.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Reads up to this size go through the window; larger ones go straight to
// the caller's buffer, where the extra copy would cost more than the call.
constexpr int64_t kSmallRead = 64 * 1024;
constexpr int64_t kWindowSize = 256 * 1024;

}  // namespace

// Read-only. Nobody can write the file while the handle is open, so its size
// is taken once and what the window holds stays true.
class TStoredReader::TArchiveStream : public TStream {
public:
    explicit TArchiveStream(TStream& file) : FFile(file), FSize(FFile.Size()) {}

    int64_t Read(void* buffer, int64_t count) override {
        if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
        count = std::min(count, FSize - FPosition);
        if (count > kSmallRead) {
            FFile.SetPosition(FPosition);
            const int64_t got = FFile.Read(buffer, count);
            FPosition += got;
            return got;
        }
        if (FPosition < FWindowStart || FPosition + count > FWindowStart + FWindowLength) Fill();
        const int64_t n = std::clamp<int64_t>(FWindowStart + FWindowLength - FPosition, 0, count);
        if (n > 0) std::memcpy(buffer, FWindow.get() + (FPosition - FWindowStart), static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    // The next count bytes in the window, when they are small and the file
    // holds them all; none otherwise.
    std::span<const uint8_t> View(int64_t count) {
        if (count > kSmallRead || FPosition < 0 || count > FSize - FPosition) return {};
        if (FPosition < FWindowStart || FPosition + count > FWindowStart + FWindowLength) Fill();
        if (FPosition + count > FWindowStart + FWindowLength) return {};
        const std::span<const uint8_t> view(FWindow.get() + (FPosition - FWindowStart), static_cast<size_t>(count));
        FPosition += count;
        return view;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        switch (origin) {
            case TSeekOrigin::Beginning: FPosition = offset; break;
            case TSeekOrigin::Current: FPosition += offset; break;
            case TSeekOrigin::End: FPosition = FSize + offset; break;
        }
        return FPosition;
    }
    int64_t Size() override { return FSize; }
    void SetSize(int64_t) override { throw EWriteError(); }

private:
    void Fill() {
        if (FWindow == nullptr) FWindow = std::make_unique_for_overwrite<uint8_t[]>(kWindowSize);
        FFile.SetPosition(FPosition);
        FWindowStart = FPosition;
        FWindowLength = FFile.Read(FWindow.get(), kWindowSize);
    }

    TStream& FFile;  // the container's kept handle
    int64_t FSize;
    int64_t FPosition = 0;
    std::unique_ptr<uint8_t[]> FWindow;  // made at the first small read
    int64_t FWindowStart = 0;
    int64_t FWindowLength = 0;
};

TStoredReader::TStoredReader(TKtQvFiles& files)
    : FFiles(files), FStream(std::make_unique<TArchiveStream>(files.KeptReadStream())) {}

TStoredReader::~TStoredReader() = default;

void TStoredReader::Start(int32_t index, int32_t size) {
    const int64_t position = FFiles.DataOffset(index);
    if (size < 0 || position < 0 || FStream->Size() - position < size)
        RaiseShortRead(TKtVariant::Comparer, size, position);
    FStream->SetPosition(position);
}

void TStoredReader::ReadPiece(std::span<uint8_t> into) {
    ReadOrFail(TKtVariant::Comparer, *FStream, into.data(), static_cast<int64_t>(into.size()));
}

std::span<const uint8_t> TStoredReader::NextPiece(size_t count) {
    if (const std::span<const uint8_t> view = FStream->View(static_cast<int64_t>(count)); view.size() == count)
        return view;
    if (FPiece.size() < count) FPiece.resize(count);
    const std::span<uint8_t> piece = std::span(FPiece).first(count);
    ReadPiece(piece);
    return piece;
}

}  // namespace vantelm
