// Noticing another program's change before a write: the container asks its
// disk state (DiskState.h) whether the file still is as it last read or
// wrote it, and reads the table again when it is not.
#include "archive/common/LodExceptions.h"
#include "archive/container/QvFiles.h"

namespace vantelm {

namespace {

bool SameLayout(const TKtQvTableLayout& a, const TKtQvTableLayout& b) {
    return a.NameWidth == b.NameWidth && a.OffsetPos == b.OffsetPos && a.SizePos == b.SizePos &&
           a.UnpackedSizePos == b.UnpackedSizePos && a.PackedSizePos == b.PackedSizePos && a.EntrySize == b.EntrySize &&
           a.TableStart == b.TableStart && a.OffsetBase == b.OffsetBase && a.MinDataStart == b.MinDataStart;
}

}  // namespace

void TKtQvFiles::CaptureTopFile() {
    if (!OnGetFileSize || FCount == 0) return;
    int32_t top = 0;
    for (int32_t i = 1; i < FCount; ++i)
        if (DataOffset(i) > DataOffset(top)) top = i;
    try {
        FDiskState.RememberTopFile(top, StoredSize(top));
    } catch (const Exception&) {
        // A file too short to be sized: the add that wrote it is done, and
        // the next one reads the table again, which reports the damage.
        FDiskState.TopFileUnsized();
    }
}

void TKtQvFiles::RereadIfChanged(TStream& stream) {
    // Whatever a kind kept about the file's bytes is read again from here on.
    ++FContentVersion;
    if (!FDiskState.Known() || FDiskState.CheckedUnder(FWriteHold.OpenNumber())) return;
    const bool changed = FDiskState.Changed(stream, [this](int32_t top) {
        FHookSizes[static_cast<size_t>(top)].reset();
        return StoredSize(top);
    });
    if (!changed) {
        FDiskState.MarkChecked(FWriteHold.OpenNumber());
        return;
    }
    const TKtQvTableLayout before = FLayout;
    ReadTable(stream);
    RecomputeEndOfData();
    FNameOrderKnown = false;
    CaptureTopFile();
    FDiskState.MarkChecked(FWriteHold.OpenNumber());
    // Data packed or named for the old layout cannot go into the new one.
    if (!SameLayout(before, FLayout))
        throw EKtLodException(
            FormatText("The archive %s was changed by another program; the file was not added", FWritePath.c_str()));
}

}  // namespace vantelm
