/*
 * Keeps an image of the file's header and table, with its length, and compares the file against
 * it. Capture takes the image from the file, while Update patches it from what was just written.
 * Both drop the remembered top file, so RememberTopFile has to come after them.
 */
#include "archive/container/DiskState.h"

#include <algorithm>
#include <vector>

namespace vantelm {

namespace {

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

void TKtDiskState::Forget() {
    FKnown = false;
    FHead.SetSize(0);
    FLength = 0;
    FTopIndex = -1;
    FTopSize = 0;
    FCheckedUnder = 0;
}

void TKtDiskState::Capture(TStream& stream, int64_t tableEnd) {
    // Bytes past the end stay 0: the lengths differ then.
    FHead.SetSize(0);
    FHead.SetSize(std::max<int64_t>(tableEnd, 0));
    stream.SetPosition(0);
    stream.Read(FHead.Memory(), FHead.Size());
    FLength = stream.Size();
    FTopIndex = -1;
    FKnown = true;
    FCheckedUnder = 0;
}

void TKtDiskState::Capture(TStream& stream, int64_t tableStart, std::span<const uint8_t> table) {
    // Clears the top file and the check number too, and sets the length from the stream; the table
    // is then appended behind the bytes before it.
    Capture(stream, tableStart);
    FHead.SetPosition(FHead.Size());
    FHead.WriteBuffer(table.data(), static_cast<int64_t>(table.size()));
}

void TKtDiskState::Update(std::span<const uint8_t> header, int64_t tableStart, std::span<const uint8_t> table,
                          size_t from, int64_t length) {
    FHead.SetSize(tableStart + static_cast<int64_t>(table.size()));
    std::copy(header.begin(), header.end(), FHead.Memory());
    // The first `from` bytes of the table are not copied, so the image must already hold them.
    // With tableStart 100 and from 64, bytes 100 to 163 stay and copying starts at 164.
    std::copy(table.begin() + static_cast<ptrdiff_t>(from), table.end(), FHead.Memory() + tableStart + from);
    FLength = length;
    FTopIndex = -1;
    // FCheckedUnder is kept, unlike in Capture: a check made under the current open still holds
    // after the program's own change.
    FKnown = true;
}

void TKtDiskState::RememberTopFile(int32_t index, int32_t size) {
    FTopIndex = index;
    FTopSize = size;
}

void TKtDiskState::TopFileUnsized() {
    // No stream is -1 bytes long, so Changed answers true at its first test. Clearing the check
    // number makes CheckedUnder false, so that the test is not passed over.
    FLength = -1;
    FCheckedUnder = 0;
}

std::span<const uint8_t> TKtDiskState::HeadAndTable() const {
    return FKnown ? FHead.Bytes() : std::span<const uint8_t>();
}

bool TKtDiskState::Changed(TStream& stream, const std::function<int32_t(int32_t)>& sizeNow) const {
    if (stream.Size() != FLength) return true;
    if (!HeadEquals(stream, FHead.Bytes())) return true;
    // Sized last: once header and table match, the index still means the same entry. A negative
    // index means there is no top file to compare.
    return FTopIndex >= 0 && sizeNow(FTopIndex) != FTopSize;
}

}  // namespace vantelm
