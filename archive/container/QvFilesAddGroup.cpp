// Several adds stored together: each file's data where AddFile would place
// it, one after the other, then header and table in one save. A large table
// whose new entries land near its start is then written once for the
// group, not once a file, and the save's order keeps the archive sound at
// every write as it does for one add: before the table, only room that the
// file's table does not name; the count and every shifted entry in one write.
#include <climits>
#include <exception>

#include "archive/common/LodExceptions.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/container/QvFiles.h"

namespace vantelm {

namespace {

int ZlibLevelOf(TKtPackLevel packLevel) {
    switch (packLevel) {
        case plFastest: return 1;
        case plMaximum: return 9;
        default: return kZlibDefaultLevel;
    }
}

// An index of the table as it was before the change, in the table after
// the entries inserted since, each at its index then.
int32_t ShiftedEntry(int32_t entry, const std::vector<int32_t>& inserted) {
    if (entry < 0) return entry;
    for (const int32_t at : inserted)
        if (entry >= at) ++entry;
    return entry;
}

}  // namespace

// An item checked and packed, its data ready to copy.
struct TKtQvFiles::TStagedItem {
    std::string_view Name;
    TStream* Source = nullptr;
    int64_t At = 0;
    int64_t Size = 0;
    int64_t Unpacked = 0;
    int64_t Packed = 0;  // 0: not packed
    int32_t Entry = -1;
    std::unique_ptr<TMemoryStream> PackedData;
};

std::unique_ptr<TMemoryStream> TKtQvFiles::PackToStore(TStream& data, int64_t size, TKtPackLevel PackLevel) const {
    size = SizeToStore(data, size);
    // Table fields are signed 32-bit: a larger file cannot be recorded.
    if (size > INT32_MAX) throw EKtLodException("File is too large for the archive (2 GB at most)");
    if (!ShouldTryPacking(data, PackLevel)) return nullptr;
    const int64_t start = data.Position();
    auto packed = std::make_unique<TMemoryStream>();
    ZlibPackInto(*packed, data, size, ZlibLevelOf(PackLevel));
    if (packed->Size() < size) {
        packed->SetPosition(0);
        return packed;
    }
    data.SetPosition(start);
    return nullptr;
}

TKtQvFiles::TStagedItem TKtQvFiles::Stage(const TAddItem& item) const {
    CheckNameForAdd(item.Name);
    TStream& data = *item.Data;
    data.SetPosition(item.At);
    TStagedItem staged{.Name = item.Name, .Source = &data, .At = item.At, .Entry = item.Entry, .PackedData = nullptr};
    staged.Size = SizeToStore(data, item.Size);
    // Table fields are signed 32-bit: a larger file cannot be recorded.
    if (staged.Size > INT32_MAX) throw EKtLodException("File is too large for the archive (2 GB at most)");
    staged.Unpacked = staged.Size;
    if (item.UnpackedSize >= 0) {
        staged.Unpacked = item.UnpackedSize;
        staged.Packed = staged.Size;
    } else if (std::unique_ptr<TMemoryStream> packed = PackToStore(data, staged.Size, item.PackLevel)) {
        staged.Source = packed.get();
        staged.At = 0;
        staged.Size = staged.Packed = packed->Size();
        staged.PackedData = std::move(packed);
    }
    return staged;
}

void TKtQvFiles::AddFiles(std::span<const TAddItem> items, std::vector<int32_t>& indexes) {
    indexes.clear();
    std::vector<TStagedItem> staged;
    staged.reserve(items.size());
    try {
        for (const TAddItem& item : items) staged.push_back(Stage(item));
    } catch (...) {
        // The items before the one refused are stored as AddFile would have.
        if (!staged.empty()) StoreStagedOrFewer(staged, indexes);
        throw;
    }
    StoreStagedOrFewer(staged, indexes);
}

void TKtQvFiles::StoreStagedOrFewer(std::span<TStagedItem> staged, std::vector<int32_t>& indexes) {
    size_t placed = 0;
    try {
        StoreStaged(staged, indexes, placed);
    } catch (...) {
        // Nothing of the change is left: store the items placed before the
        // failure, as AddFile would have stored them one by one, and then
        // tell the failure. A failure of the table's own write is none
        // item's: it stores none.
        if (placed == 0 || placed == staged.size()) throw;
        const std::exception_ptr failure = std::current_exception();
        size_t again = 0;
        StoreStaged(staged.first(placed), indexes, again);
        std::rethrow_exception(failure);
    }
}

void TKtQvFiles::StoreStaged(std::span<TStagedItem> staged, std::vector<int32_t>& indexes, size_t& placed) {
    placed = 0;
    indexes.clear();
    TWriteHold hold(FWriteHold);
    KeepOpenForBatch();
    RereadIfChanged(hold.Stream());
    std::vector<int32_t> inserted;    // where each new entry went, in turn
    std::vector<int32_t> insertedAt;  // for each item: that place, or -1 for a replacement
    try {
        ChangeOnDisk(hold.Stream(), [&] {
            for (TStagedItem& item : staged) {
                int32_t index = ShiftedEntry(item.Entry, inserted);
                const int32_t countBefore = FCount;
                item.Source->SetPosition(item.At);
                PlaceFile(index, item.Name, *item.Source, item.Size);
                const auto entry = Entry(index);
                std::fill_n(entry.begin(), FLayout.NameWidth, uint8_t{0});
                std::copy(item.Name.begin(), item.Name.end(), entry.begin());
                if (FLayout.SizePos >= 0) SetField(index, FLayout.SizePos, Wrap32(item.Size));
                if (FLayout.UnpackedSizePos >= 0) SetField(index, FLayout.UnpackedSizePos, Wrap32(item.Unpacked));
                if (FLayout.PackedSizePos >= 0) SetField(index, FLayout.PackedSizePos, Wrap32(item.Packed));
                insertedAt.push_back(FCount != countBefore ? index : -1);
                if (insertedAt.back() >= 0) inserted.push_back(index);
                indexes.push_back(index);
                ++placed;
            }
            Save();
        });
    } catch (...) {
        indexes.clear();
        throw;
    }
    // An entry inserted later at or before an earlier item's index moved it on.
    for (size_t k = 0; k < indexes.size(); ++k)
        for (size_t j = k + 1; j < indexes.size(); ++j)
            if (insertedAt[j] >= 0 && insertedAt[j] <= indexes[k]) ++indexes[k];
}

}  // namespace vantelm
