// Another program may add to the same archive between this container's load
// and its next add: both would write back the table they hold, and the one
// written last would drop the other's files. Under the write hold (which no
// other writer can share) an add compares the file with what this container
// last read or wrote, and reads the table again when they differ.
#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/container/QvFiles.h"

namespace vantelm {

namespace {

bool SameLayout(const TKtQvTableLayout& a, const TKtQvTableLayout& b) {
    return a.NameWidth == b.NameWidth && a.OffsetPos == b.OffsetPos && a.SizePos == b.SizePos &&
           a.UnpackedSizePos == b.UnpackedSizePos && a.PackedSizePos == b.PackedSizePos &&
           a.EntrySize == b.EntrySize && a.TableStart == b.TableStart && a.OffsetBase == b.OffsetBase &&
           a.MinDataStart == b.MinDataStart;
}

// Bytes from position 0; those past the end stay 0 (the lengths differ then).
std::vector<uint8_t> HeadBytes(TStream& stream, size_t count) {
    std::vector<uint8_t> bytes(count, 0);
    stream.SetPosition(0);
    stream.Read(bytes.data(), static_cast<int64_t>(count));
    return bytes;
}

// Compared a piece at a time: a table may be large, and this runs on every add.
bool HeadEquals(TStream& stream, std::span<const uint8_t> expected) {
    constexpr size_t kPiece = 65536;
    std::vector<uint8_t> piece(std::min(kPiece, expected.size()));
    stream.SetPosition(0);
    for (size_t at = 0; at < expected.size(); at += kPiece) {
        const size_t count = std::min(kPiece, expected.size() - at);
        if (stream.Read(piece.data(), static_cast<int64_t>(count)) != static_cast<int64_t>(count) ||
            !std::equal(piece.begin(), piece.begin() + static_cast<ptrdiff_t>(count), expected.begin() + static_cast<ptrdiff_t>(at)))
            return false;
    }
    return true;
}

}  // namespace

void TKtQvFiles::CaptureDiskState(TStream& stream) {
    const int64_t tableEnd = int64_t{FLayout.TableStart} + static_cast<int64_t>(FTable.size());
    FDiskState.headAndTable = HeadBytes(stream, static_cast<size_t>(std::max<int64_t>(tableEnd, 0)));
    FDiskState.length = stream.Size();
    FDiskState.topIndex = -1;
    FDiskState.known = true;
}

// What Save wrote is what the file now holds from position 0, when it covers
// exactly header and table.
void TKtQvFiles::RememberWritten(TStream& stream, std::span<const uint8_t> image) {
    const int64_t tableEnd = int64_t{FLayout.TableStart} + static_cast<int64_t>(FTable.size());
    if (static_cast<int64_t>(image.size()) != tableEnd) {
        CaptureDiskState(stream);
        return;
    }
    AssignGrowing(FDiskState.headAndTable, image);
    FDiskState.length = stream.Size();
    FDiskState.topIndex = -1;
    FDiskState.known = true;
}

// A table without sizes does not show a video replaced in place; the size
// of the one at the highest address decides where new data goes.
void TKtQvFiles::CaptureTopFile() {
    if (!OnGetFileSize || FCount == 0) return;
    int32_t top = 0;
    for (int32_t i = 1; i < FCount; ++i)
        if (DataOffset(i) > DataOffset(top)) top = i;
    try {
        FDiskState.topSize = StoredSize(top);
        FDiskState.topIndex = top;
    } catch (const Exception&) {
        // A file too short to be sized: the add that wrote it is done, and
        // the next one reads the table again, which reports the damage.
        FDiskState.length = -1;
    }
}

bool TKtQvFiles::DiskChanged(TStream& stream) {
    if (stream.Size() != FDiskState.length) return true;
    if (!HeadEquals(stream, FDiskState.headAndTable)) return true;
    if (FDiskState.topIndex < 0) return false;
    const int32_t top = FDiskState.topIndex;
    FHookSizes[static_cast<size_t>(top)].reset();
    return StoredSize(top) != FDiskState.topSize;
}

void TKtQvFiles::RereadIfChanged(TStream& stream) {
    // Whatever a kind kept about the file's bytes is read again from here on.
    ++FContentVersion;
    if (!FDiskState.known || !DiskChanged(stream)) return;
    const TKtQvTableLayout before = FLayout;
    ReadTable(stream);
    RecomputeEndOfData();
    DetermineNameOrder();
    CaptureTopFile();
    // Data packed or named for the old layout cannot go into the new one.
    if (!SameLayout(before, FLayout))
        throw EKtLodException(FormatText("The archive %s was changed by another program; the file was not added",
                                         FWritePath.c_str()));
}

}  // namespace vantelm
