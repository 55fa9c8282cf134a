#include "archive/container/DiskState.h"

#include <algorithm>

#include "archive/container/AssignGrowing.h"

namespace vantelm {

namespace {

// Bytes from position 0; those past the end stay 0 (the lengths differ then).
void ReadHead(TStream& stream, std::vector<uint8_t>& bytes, size_t count) {
    bytes.assign(count, 0);
    stream.SetPosition(0);
    stream.Read(bytes.data(), static_cast<int64_t>(count));
}

// Compared a piece at a time: a table may be large.
bool HeadEquals(TStream& stream, std::span<const uint8_t> expected) {
    constexpr size_t kPiece = 65536;
    std::vector<uint8_t> piece(std::min(kPiece, expected.size()));
    stream.SetPosition(0);
    for (size_t at = 0; at < expected.size(); at += kPiece) {
        const size_t count = std::min(kPiece, expected.size() - at);
        if (stream.Read(piece.data(), static_cast<int64_t>(count)) != static_cast<int64_t>(count) ||
            !std::equal(piece.begin(), piece.begin() + static_cast<ptrdiff_t>(count),
                        expected.begin() + static_cast<ptrdiff_t>(at)))
            return false;
    }
    return true;
}

}  // namespace

void TKtDiskState::Forget() { *this = TKtDiskState{}; }

void TKtDiskState::Capture(TStream& stream, int64_t tableEnd) {
    ReadHead(stream, FHeadAndTable, static_cast<size_t>(std::max<int64_t>(tableEnd, 0)));
    FLength = stream.Size();
    FTopIndex = -1;
    FKnown = true;
    FCheckedUnder = 0;
}

void TKtDiskState::RememberWritten(TStream& stream, std::span<const uint8_t> image, int64_t tableEnd) {
    if (static_cast<int64_t>(image.size()) != tableEnd) return Capture(stream, tableEnd);
    AssignGrowing<uint8_t>(FHeadAndTable, image);
    FLength = stream.Size();
    FTopIndex = -1;
    FKnown = true;
}

void TKtDiskState::RememberTopFile(int32_t index, int32_t size) {
    FTopIndex = index;
    FTopSize = size;
}

void TKtDiskState::TopFileUnsized() {
    FLength = -1;
    FCheckedUnder = 0;
}

std::span<const uint8_t> TKtDiskState::HeadAndTable() const {
    return FKnown ? std::span<const uint8_t>(FHeadAndTable) : std::span<const uint8_t>();
}

bool TKtDiskState::Changed(TStream& stream, const std::function<int32_t(int32_t)>& sizeNow) const {
    if (stream.Size() != FLength) return true;
    if (!HeadEquals(stream, FHeadAndTable)) return true;
    return FTopIndex >= 0 && sizeNow(FTopIndex) != FTopSize;
}

}  // namespace vantelm
