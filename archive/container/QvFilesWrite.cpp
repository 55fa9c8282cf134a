// The writing side of the container: adding and replacing files, placing
// and moving data, packing, and writing header and table back.
#include <algorithm>
#include <climits>
#include <exception>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/container/AssignGrowing.h"
#include "archive/container/NameCompare.h"
#include "archive/container/QvFiles.h"
#include "platform/Exceptions.h"
#include "support/CopyStreamData.h"
#include "support/DeferredSignals.h"

namespace vantelm {

void TKtQvFiles::CheckName(std::string_view name) const {
    if (static_cast<int64_t>(name.size()) >= FLayout.NameWidth)
        throw EKtLodWrongFileName(FormatText("File name (%.*s) length exceeds %d symbols",
                                             static_cast<int>(name.size()), name.data(), FLayout.NameWidth));
}

void TKtQvFiles::CheckNameForAdd(std::string_view name) const {
    if (FVariant == TKtVariant::Adder) {
        CheckName(name);
    } else if (static_cast<int64_t>(name.size()) >= FLayout.NameWidth) {
        throw EKtLodWrongFileName(FormatText("File name length must not exceed %d symbols", FLayout.NameWidth));
    }
}

int64_t TKtQvFiles::SizeToStore(TStream& data, int64_t size) const {
    const int64_t available = data.Size() - data.Position();
    if (size < 0) return available;
    // The comparer's library cuts a size down to what data holds.
    return FVariant == TKtVariant::Comparer && size > available ? available : size;
}

bool TKtQvFiles::ShouldTryPacking(TStream& data, TKtPackLevel packLevel) const {
    if (packLevel == plNone) return false;
    if (FVariant == TKtVariant::Adder)
        return data.Size() > 256 && (FLayout.PackedSizePos >= 0 || FLayout.UnpackedSizePos >= 0);
    return data.Size() > 16 && (FLayout.PackedSizePos >= 0 || FLayout.SizePos >= 0);
}

int32_t TKtQvFiles::AddFile(std::string_view name, TStream& data, int64_t size, TKtPackLevel PackLevel,
                            int32_t unpackedSize, int32_t entry) {
    const TAddItem item{.Name = name,
                        .Data = &data,
                        .At = data.Position(),
                        .Size = size,
                        .PackLevel = PackLevel,
                        .UnpackedSize = unpackedSize,
                        .Entry = entry};
    std::vector<int32_t> indexes;
    AddFiles({&item, 1}, indexes);
    return indexes.front();
}

// Finds the entry for name (or makes room for a new one) and writes the data.
// index comes in as the entry asked for, when it still has the name.
void TKtQvFiles::PlaceFile(int32_t& index, std::string_view name, TStream& source, int64_t size) {
    const bool asked = index >= 0 && index < FCount && CompareNames(NameView(index), name) == 0;
    if (asked || FindByName(name, index)) {
        // Data that would not fit over the old bytes goes to the end, as
        // it always did.
        if (!FitsInPlace(index, size)) {
            KeepNamedOnDisk(index);
            WriteData(index, source, size, FEndOfData);
            return;
        }
        // A damaged table: there is no place to write to.
        if (DataOffset(index) < 0)
            throw EKtLodException(FormatText("File %s has an invalid address in the archive (%d)",
                                             EntryName(index).c_str(), DataOffset(index)));
        TWriteHold hold(FWriteHold);
        const int32_t position = FreePlaceBeside(index, size, hold.Stream().Size());
        KeepNamedOnDisk(index);
        WriteData(index, source, size, position);
        return;
    }
    // Files that the grown table would cover move out of its way first.
    // This holds below a reserve for the table too (the old LOD's): other
    // tools write archives whose data starts right after a small table.
    const int32_t tableEnd = WrapAdd(WrapMul(WrapAdd(FCount, 1), FLayout.EntrySize), FLayout.TableStart);
    if (static_cast<uint32_t>(tableEnd) > FLowestData) {
        CheckRoomForMoves(tableEnd, size);
        uint32_t lowest = UINT32_MAX;
        for (int32_t j = 0; j < FCount; ++j) {
            auto offset = static_cast<uint32_t>(DataOffset(j));
            // Past the grown table as well, or writing the table would
            // destroy the moved bytes again.
            if (offset < static_cast<uint32_t>(tableEnd)) {
                MoveFileData(j, std::max(FEndOfData, tableEnd));
                offset = static_cast<uint32_t>(DataOffset(j));
            }
            lowest = std::min(lowest, offset);
        }
        FLowestData = lowest;
    }
    FCount = WrapAdd(FCount, 1);
    InsertEntry(index);
    FHookSizes.insert(FHookSizes.begin() + index, std::nullopt);
    FEndOfData = std::max(WrapAdd(FLayout.TableStart, WrapMul(FCount, FLayout.EntrySize)), FEndOfData);
    WriteData(index, source, size, FEndOfData);
}

// The files that move out of the grown table's way, and then the new file,
// must all fit below 2 GB: an add refused only at its new file's data
// would have moved the others already.
void TKtQvFiles::CheckRoomForMoves(int32_t tableEnd, int64_t size) {
    int64_t end = std::max(FEndOfData, tableEnd);
    for (int32_t j = 0; j < FCount; ++j)
        if (static_cast<uint32_t>(DataOffset(j)) < static_cast<uint32_t>(tableEnd))
            end += static_cast<uint32_t>(StoredSize(j));
    end = std::max<int64_t>(end, int64_t{FLayout.TableStart} + (int64_t{FCount} + 1) * FLayout.EntrySize);
    if (end + size > INT32_MAX) throw EKtArchiveTooLarge();
}

TKtQvFiles::TWriteBatch::TWriteBatch(TKtQvFiles& files) : FFiles(files), FUnwinding(std::uncaught_exceptions()) {
    if (files.FInBatch) throw EAssertionFailed();
    files.FInBatch = true;
}

TKtQvFiles::TWriteBatch::~TWriteBatch() noexcept(false) {
    FFiles.FInBatch = false;
    if (!FFiles.FBatchHolds) return;
    FFiles.FBatchHolds = false;
    try {
        FFiles.SyncWritten();
    } catch (...) {
        FFiles.ReleaseWriteStream();
        // A failure that ended the batch early is the one to report; the
        // files added before it are written all the same.
        if (std::uncaught_exceptions() > FUnwinding) return;
        throw;
    }
    FFiles.ReleaseWriteStream();
}

void TKtQvFiles::KeepOpenForBatch() {
    if (!FInBatch || FBatchHolds) return;
    FWriteHold.Acquire();
    FBatchHolds = true;
}

void TKtQvFiles::ChangeOnDisk(TStream& stream, const std::function<void()>& change) {
    const TSignalsDeferred untilSound;
    KeepMemoryState();
    FOverwrites.Clear();
    FInChange = true;
    FMovedInChange = false;
    FNamedOnDisk.clear();
    try {
        change();
    } catch (...) {
        FInChange = false;
        FOverwrites.Undo(stream);
        FSaved.pending = false;
        PutBack();
        throw;
    }
    FInChange = false;
    CommitSave(stream);
    CaptureTopFile();
    // Once for a whole batch, at its end: a sync per file would cost a
    // batch of thousands more than all its writes.
    FUnsynced = true;
    if (!FInBatch) SyncWritten();
}

void TKtQvFiles::SyncWritten() {
    if (!FUnsynced) return;
    FUnsynced = false;
    FWriteHold.Sync();
}

// The table before the change is the one the file holds, whenever the disk
// state knows it: a failure takes it from there, and nothing is copied on
// the way of an add that succeeds.
void TKtQvFiles::KeepMemoryState() {
    FBeforeAdd.tableOnDisk = FDiskState.HeadAndTable().size() == static_cast<size_t>(TableEnd()) && TableEnd() > 0 &&
                             FTableSameUpTo == FTable.size();
    if (!FBeforeAdd.tableOnDisk) AssignGrowing<uint8_t>(FBeforeAdd.table, FTable);
    FBeforeAdd.count = FCount;
    FBeforeAdd.endOfData = FEndOfData;
    // Without the hook every size is unset.
    if (OnGetFileSize) AssignGrowing<std::optional<int32_t>>(FBeforeAdd.hookSizes, FHookSizes);
}

void TKtQvFiles::PutBack() {
    if (FBeforeAdd.tableOnDisk) {
        const std::span<const uint8_t> head = FDiskState.HeadAndTable();
        FTable.assign(head.begin() + FLayout.TableStart, head.end());
        TableAllKnown();
    } else {
        FTable.swap(FBeforeAdd.table);
        TableNoneKnown();
    }
    FCount = FBeforeAdd.count;
    FEndOfData = FBeforeAdd.endOfData;
    if (OnGetFileSize)
        FHookSizes.swap(FBeforeAdd.hookSizes);
    else
        FHookSizes.assign(static_cast<size_t>(FCount), std::nullopt);
    FLowestData = 0;
    ++FContentVersion;
}

bool TKtQvFiles::FitsInPlace(int32_t index, int64_t newSize) {
    const int32_t stored = StoredSize(index);
    return static_cast<uint32_t>(newSize) < static_cast<uint32_t>(stored) || newSize == 0 ||
           static_cast<uint32_t>(WrapAdd(DataOffset(index), stored)) >= static_cast<uint32_t>(FEndOfData);
}

void TKtQvFiles::WriteData(int32_t index, TStream& data, int64_t size, int32_t position) {
    // Positions are signed 32-bit: data past 2 GB could not be found again.
    if (position < 0 || int64_t{position} + size > INT32_MAX) throw EKtArchiveTooLarge();
    TWriteHold hold(FWriteHold);
    if (FVariant == TKtVariant::Adder && data.Size() - data.Position() < size)
        throw EAssertionFailed::ShortRead(size, data.Position());
    ++FContentVersion;
    if (position < FEndOfData) {
        // Over bytes that earlier files may still need.
        FOverwrites.Write(hold.Stream(), position, data, size);
    } else {
        hold.Stream().SetPosition(position);
        CopyStreamData(hold.Stream(), data, size);
    }
    FHookSizes[static_cast<size_t>(index)].reset();
    SetField(index, FLayout.OffsetPos, WrapSub(position, FLayout.OffsetBase));
    FLowestData = std::min(FLowestData, static_cast<uint32_t>(position));
    const int32_t end = Wrap32(int64_t{position} + size);
    if (end > FEndOfData) FEndOfData = end;
}

void TKtQvFiles::MoveFileData(int32_t index, int32_t position) {
    FMovedInChange = true;
    KeepNamedOnDisk(index);
    TKtStoredData copy = OpenStoredData(index);
    WriteData(index, copy.Stream(), copy->Size(), position);
    CloseStoredData(index, copy);
}

void TKtQvFiles::InsertEntry(int32_t index) {
    TableChangedFrom(index, true);
    const auto at = FTable.begin() + static_cast<ptrdiff_t>(index) * FLayout.EntrySize;
    FTable.insert(at, static_cast<size_t>(FLayout.EntrySize), uint8_t{0});
}

void TKtQvFiles::EraseEntry(int32_t index) {
    TableChangedFrom(index, true);
    const auto at = FTable.begin() + static_cast<ptrdiff_t>(index) * FLayout.EntrySize;
    FTable.erase(at, at + FLayout.EntrySize);
}

void TKtQvFiles::Save() {
    TWriteHold hold(FWriteHold);
    TStream& out = hold.Stream();
    TMemoryStream& header = FSaved.header;
    header.SetSize(0);
    header.SetPosition(0);
    OnWriteHeader(*this, header);
    const int64_t tableStart = FLayout.TableStart;
    // The table goes over whatever of a long header reaches into it.
    const int64_t headerEnd = FCount > 0 ? std::min(header.Size(), tableStart) : header.Size();
    const std::span<const uint8_t> headerBytes = header.Bytes().first(static_cast<size_t>(headerEnd));
    // Inside an add the file holds what was last read or written: the check
    // at the add's start made sure of that under this same hold. Those bytes
    // stay as they are until the add commits, so the journal need not copy
    // them, and what did not change need not be written again.
    const std::span<const uint8_t> known = FDiskState.HeadAndTable();
    const bool inPlace =
        FDiskState.CheckedUnder(FWriteHold.OpenNumber()) && known.size() >= static_cast<size_t>(tableStart);
    const size_t from =
        inPlace ? std::min({FTableSameUpTo, FTable.size(), known.size() - static_cast<size_t>(tableStart)}) : 0;
    ++FContentVersion;
    if (inPlace)
        WriteChangedHeadAndTable(out, headerBytes);
    else
        // Header and table in one write: no state between them to be caught in.
        WriteHeadAndTableRange(out, headerBytes, 0, FCount > 0 ? TableEnd() : headerEnd);
    FSaved.pending = true;
    FSaved.inPlace = inPlace;
    FSaved.from = from;
    FSaved.headerEnd = headerEnd;
    if (!FInChange) CommitSave(out);
}

void TKtQvFiles::CommitSave(TStream& stream) {
    // The journal borrows the known bytes that change now.
    FOverwrites.Clear();
    if (!FSaved.pending) return;
    FSaved.pending = false;
    if (FSaved.inPlace)
        FDiskState.Update(FSaved.header.Bytes().first(static_cast<size_t>(FSaved.headerEnd)), FLayout.TableStart,
                          FTable, FSaved.from, stream.Size());
    else
        FDiskState.Capture(stream, TableEnd());
    TableAllKnown();
}

std::unique_ptr<TKtQvFiles> TKtQvFiles::NewLike(const std::string& path, int32_t expectedCount) const {
    auto files = std::make_unique<TKtQvFiles>(FVariant);
    files->FLayout = FLayout;
    files->FReadPath = path;
    files->FWritePath = path;
    files->FEndOfData =
        std::max(WrapAdd(FLayout.TableStart, WrapMul(expectedCount, FLayout.EntrySize)), FLayout.MinDataStart);
    // Its first open for writing drops whatever an existing file held.
    files->FWriteHold.SetPath(path, true);
    return files;
}

}  // namespace vantelm
