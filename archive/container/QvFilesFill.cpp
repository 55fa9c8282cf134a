// Filling a new archive with files copied as stored (a mod archive's
// export): nothing of it is read back or moved, so the table and header
// can wait until the last file's data is in, and the data of files that
// lie next to each other in the source goes in one piece.
#include <algorithm>
#include <numeric>

#include "archive/container/NameCompare.h"
#include "archive/container/QvFiles.h"
#include "support/DeferredSignals.h"
#include "support/GatheredCopy.h"

namespace vantelm {

namespace {

// The one order a new container of the comparer keeps: by name, each name once.
bool NamesDiffer(const std::vector<TKtQvFiles::TNewFile>& files) {
    std::vector<std::string_view> names;
    names.reserve(files.size());
    for (const auto& file : files) names.push_back(file.Name);
    std::sort(names.begin(), names.end(),
              [](std::string_view a, std::string_view b) { return CompareNames(a, b) < 0; });
    return std::adjacent_find(names.begin(), names.end(), [](std::string_view a, std::string_view b) {
               return CompareNames(a, b) == 0;
           }) == names.end();
}

}  // namespace

// AddFile puts a new name's data at the end of all data, which stays where
// it is as long as the grown table does not reach the lowest file.
std::optional<std::vector<int64_t>> TKtQvFiles::PlaceNewFiles(TStream& source, std::vector<TNewFile>& files) {
    if (FCount != 0 || FDiskState.Known() || NameOrder() != TKtNameOrder::ByName) return std::nullopt;
    const int64_t tableEnd = int64_t{FLayout.TableStart} + static_cast<int64_t>(files.size()) * FLayout.EntrySize;
    if (tableEnd > FEndOfData || !NamesDiffer(files)) return std::nullopt;
    const int64_t length = source.Size();
    std::vector<int64_t> positions;
    positions.reserve(files.size());
    int64_t position = FEndOfData;
    for (TNewFile& file : files) {
        if (static_cast<int64_t>(file.Name.size()) >= FLayout.NameWidth || file.From < 0) return std::nullopt;
        // AddFile's rule (SizeToStore), the source's length asked once.
        const int64_t available = length - file.From;
        if (file.Size < 0 || (FVariant == TKtVariant::Comparer && file.Size > available)) file.Size = available;
        if (file.Size < 0 || file.From + file.Size > length || position + file.Size > INT32_MAX) return std::nullopt;
        positions.push_back(position);
        position += file.Size;
    }
    return positions;
}

bool TKtQvFiles::FillNew(TStream& source, const std::vector<TNewFile>& given, const std::function<bool()>& afterEach) {
    if (given.empty()) return true;
    std::vector<TNewFile> files = given;
    const std::optional<std::vector<int64_t>> positions = PlaceNewFiles(source, files);
    if (!positions) return false;
    TWriteHold hold(FWriteHold);
    TStream& out = hold.Stream();
    const TSignalsDeferred untilWhole;
    // An empty archive first, then the table's room as zeros, so that
    // writing the table at the end needs no more room on the disk than is
    // taken already.
    SaveFilled(files, *positions, 0);
    const int64_t headerEnd = out.Size();
    const int64_t tableEnd = FLayout.TableStart + FLayout.EntrySize * static_cast<int64_t>(files.size());
    if (tableEnd > headerEnd) {
        const std::vector<uint8_t> zeros(static_cast<size_t>(tableEnd - headerEnd), 0);
        out.SetPosition(headerEnd);
        out.WriteBuffer(zeros.data(), static_cast<int64_t>(zeros.size()));
    }
    // Its length when every file is in: the room on the disk is taken in one go.
    if (auto* file = dynamic_cast<TFileStream*>(&out)) file->Reserve(positions->back() + files.back().Size);
    TGatheredCopy copy(source, out);
    size_t added = 0;
    try {
        while (added < files.size()) {
            copy.Add(files[added].From, (*positions)[added], files[added].Size);
            ++added;
            if (!afterEach() || SignalsKept()) break;
        }
        copy.Flush();
    } catch (...) {
        SaveWhatIsWhole(copy, files, *positions, added, std::max(headerEnd, tableEnd));
        throw;
    }
    SaveFilled(files, *positions, added);
    // Stopped early: the file ends with the last file's data, as if it were all.
    if (added < files.size()) out.SetSize((*positions)[added - 1] + files[added - 1].Size);
    FWriteHold.Sync();
    return true;
}

// After a failure: the files wholly written make the archive, and the
// file ends where their data ends (emptyEnd: an empty archive's end), as
// if they were all there was. The failure is the one to report, whatever
// writing them says.
void TKtQvFiles::SaveWhatIsWhole(TGatheredCopy& copy, const std::vector<TNewFile>& files,
                                 const std::vector<int64_t>& positions, size_t added, int64_t emptyEnd) noexcept {
    // Another try at a write that failed could succeed where the failure
    // was for the bytes already written: no more data is written then.
    if (!copy.WriteFailed()) {
        try {
            copy.Flush();
        } catch (...) {
            try {
                copy.WriteWhatWasRead();
            } catch (...) {
            }
        }
    }
    size_t whole = 0;
    while (whole < added && positions[whole] + files[whole].Size <= copy.WrittenEnd()) ++whole;
    try {
        SaveFilled(files, positions, whole);
        TWriteHold hold(FWriteHold);
        hold.Stream().SetSize(whole > 0 ? positions[whole - 1] + files[whole - 1].Size : emptyEnd);
        FWriteHold.Sync();
    } catch (...) {
    }
}

void TKtQvFiles::SaveFilled(const std::vector<TNewFile>& files, const std::vector<int64_t>& positions, size_t count) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return CompareNames(files[a].Name, files[b].Name) < 0; });
    const auto entrySize = static_cast<size_t>(FLayout.EntrySize);
    FTable.assign(count * entrySize, uint8_t{0});
    for (size_t row = 0; row < count; ++row) {
        const TNewFile& file = files[order[row]];
        const std::span<uint8_t> entry = std::span<uint8_t>(FTable).subspan(row * entrySize, entrySize);
        std::copy(file.Name.begin(), file.Name.end(), entry.begin());
        const auto put = [&](int32_t at, int32_t value) {
            if (at >= 0) PutI32LE(entry, static_cast<size_t>(at), value);
        };
        put(FLayout.OffsetPos, WrapSub(static_cast<int32_t>(positions[order[row]]), FLayout.OffsetBase));
        put(FLayout.SizePos, Wrap32(file.Size));
        put(FLayout.UnpackedSizePos, file.UnpackedSize >= 0 ? file.UnpackedSize : Wrap32(file.Size));
        put(FLayout.PackedSizePos, file.UnpackedSize >= 0 ? Wrap32(file.Size) : 0);
    }
    FCount = static_cast<int32_t>(count);
    if (count > 0) {
        FEndOfData = static_cast<int32_t>(positions[count - 1] + files[count - 1].Size);
        FLowestData = static_cast<uint32_t>(positions[0]);
    }
    FHookSizes.assign(count, std::nullopt);
    TableNoneKnown();
    ++FContentVersion;
    Save();
    CaptureTopFile();
}

}  // namespace vantelm
