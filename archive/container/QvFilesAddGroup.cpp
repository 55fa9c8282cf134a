// Several adds stored together: each file's data where AddFile would place
// it, one after the other, then header and table in one save. A large table
// whose new entries land near its start is then written once for the
// group, not once a file, and the save's order keeps the archive sound at
// every write as it does for one add: before the table, only room that the
// file's table does not name; the count and every shifted entry in one write.
#include <algorithm>
#include <climits>
#include <exception>

#include "archive/common/LodExceptions.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/container/NameCompare.h"
#include "archive/container/QvFiles.h"
#include "support/GatheredCopy.h"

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

int32_t TKtQvFiles::NewEntries(std::span<TStagedItem> staged) const {
    int32_t count = 0;
    for (size_t k = 0; k < staged.size(); ++k) {
        const TStagedItem& item = staged[k];
        int32_t index = item.Entry;
        const bool asked = index >= 0 && index < FCount && CompareNames(NameView(index), item.Name) == 0;
        if (asked || FindByName(item.Name, index)) continue;
        bool earlier = false;
        for (size_t j = 0; j < k && !earlier; ++j) earlier = CompareNames(staged[j].Name, item.Name) == 0;
        if (!earlier) ++count;
    }
    return count;
}

int32_t TKtQvFiles::TableEndFor(int32_t count) const {
    return WrapAdd(WrapMul(count, FLayout.EntrySize), FLayout.TableStart);
}

size_t TKtQvFiles::ItemsBelowTwoGigabytes(std::span<TStagedItem> staged) {
    for (size_t fit = staged.size(); fit > 0; --fit) {
        const std::span<TStagedItem> first = staged.first(fit);
        const int32_t tableEnd = TableEndFor(WrapAdd(FCount, NewEntries(first)));
        int64_t bytes = 0;
        for (const TStagedItem& item : first) bytes += item.Size;
        if (static_cast<uint32_t>(tableEnd) <= FLowestData || RoomForMoves(tableEnd, bytes)) return fit;
    }
    return 0;
}

// The files that the group's grown table covers move out of its way once,
// before any item's data, and only when they and all the group's data fit
// below 2 GB: otherwise the items that fit are stored (placed tells how
// many) and the next one is refused, before anything moves.
void TKtQvFiles::MakeRoomForGroup(std::span<TStagedItem> staged, int32_t newEntries, size_t& placed) {
    const int32_t count = WrapAdd(FCount, newEntries);
    const int32_t tableEnd = TableEndFor(count);
    if (static_cast<uint32_t>(tableEnd) <= FLowestData) return;
    int64_t bytes = 0;
    for (const TStagedItem& item : staged) bytes += item.Size;
    if (!RoomForMoves(tableEnd, bytes)) {
        placed = ItemsBelowTwoGigabytes(staged);
        throw EKtArchiveTooLarge();
    }
    MakeRoomForTable(count, bytes);
    // The items' data goes past the grown table, which no later item of the
    // group moves again.
    FEndOfData = std::max(FEndOfData, tableEnd);
}

std::vector<int32_t> TKtQvFiles::InsertNewEntries(std::span<TStagedItem> staged, std::vector<bool>& fresh) {
    struct TNew {
        std::string_view name;
        int32_t at;  // where it goes in the table as it was
    };
    std::vector<TNew> added;
    std::vector<int32_t> targets(staged.size(), -1);  // an old index, or -1 - the new entry's number
    fresh.assign(staged.size(), false);
    for (size_t k = 0; k < staged.size(); ++k) {
        const TStagedItem& item = staged[k];
        int32_t index = item.Entry;
        const bool asked = index >= 0 && index < FCount && CompareNames(NameView(index), item.Name) == 0;
        if (asked || FindByName(item.Name, index)) {
            targets[k] = index;
            continue;
        }
        const auto same = std::find_if(added.begin(), added.end(),
                                       [&](const TNew& other) { return CompareNames(other.name, item.Name) == 0; });
        targets[k] = -1 - static_cast<int32_t>(same - added.begin());
        if (same == added.end()) {
            fresh[k] = true;
            added.push_back({item.Name, index});
        }
    }
    if (added.empty()) return targets;
    // The new entries in table order: by place, then as the table sorts.
    const auto compare = NameOrder() == TKtNameOrder::ByExtension ? CompareByExtension : CompareNames;
    std::vector<size_t> order(added.size());
    for (size_t r = 0; r < order.size(); ++r) order[r] = r;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (added[a].at != added[b].at) return added[a].at < added[b].at;
        return compare(added[a].name, added[b].name) < 0;
    });
    std::vector<int32_t> finalOf(added.size());
    std::vector<uint8_t> table(FTable.size() + added.size() * static_cast<size_t>(FLayout.EntrySize), 0);
    const auto entrySize = static_cast<size_t>(FLayout.EntrySize);
    size_t from = 0;  // old entries copied so far
    for (size_t r = 0; r < order.size(); ++r) {
        const auto at = static_cast<size_t>(added[order[r]].at);
        std::copy(FTable.begin() + static_cast<ptrdiff_t>(from * entrySize),
                  FTable.begin() + static_cast<ptrdiff_t>(at * entrySize),
                  table.begin() + static_cast<ptrdiff_t>((from + r) * entrySize));
        from = at;
        finalOf[order[r]] = static_cast<int32_t>(at + r);
        const std::string_view name = added[order[r]].name;
        std::copy(name.begin(), name.end(), table.begin() + static_cast<ptrdiff_t>((at + r) * entrySize));
    }
    std::copy(FTable.begin() + static_cast<ptrdiff_t>(from * entrySize), FTable.end(),
              table.begin() + static_cast<ptrdiff_t>((from + order.size()) * entrySize));
    std::vector<int32_t> ats;  // sorted: an old entry moves on by those at or before it
    for (const size_t r : order) ats.push_back(added[r].at);
    for (int32_t& target : targets)
        target = target >= 0
                     ? target + static_cast<int32_t>(std::upper_bound(ats.begin(), ats.end(), target) - ats.begin())
                     : finalOf[static_cast<size_t>(-1 - target)];
    TableChangedFrom(ats.front(), true);
    FTable.swap(table);
    FCount = WrapAdd(FCount, static_cast<int32_t>(added.size()));
    FHookSizes.assign(static_cast<size_t>(FCount), std::nullopt);
    FEndOfData = std::max(TableEndFor(FCount), FEndOfData);
    return targets;
}

void TKtQvFiles::RecordItem(int32_t index, const TStagedItem& item) {
    const auto entry = Entry(index);
    std::fill_n(entry.begin(), FLayout.NameWidth, uint8_t{0});
    std::copy(item.Name.begin(), item.Name.end(), entry.begin());
    if (FLayout.SizePos >= 0) SetField(index, FLayout.SizePos, Wrap32(item.Size));
    if (FLayout.UnpackedSizePos >= 0) SetField(index, FLayout.UnpackedSizePos, Wrap32(item.Unpacked));
    if (FLayout.PackedSizePos >= 0) SetField(index, FLayout.PackedSizePos, Wrap32(item.Packed));
}

// A merge copies the files of another archive, which lie one after the
// other there, to the end of the data one after the other: one gathered
// copy (large reads and writes) instead of a copy call a file, each file's
// bytes where WriteData puts them.
size_t TKtQvFiles::WriteFreshRun(std::span<TStagedItem> staged, const std::vector<bool>& fresh,
                                 const std::vector<int32_t>& targets, size_t first) {
    size_t end = first + 1;
    int64_t total = staged[first].Size;
    while (end < staged.size() && fresh[end] && staged[end].Source == staged[first].Source &&
           staged[end].At == staged[end - 1].At + staged[end - 1].Size) {
        total += staged[end].Size;
        ++end;
    }
    TStream& source = *staged[first].Source;
    const int32_t position = FEndOfData;
    if (end - first < 2 || position < 0 || int64_t{position} + total > INT32_MAX ||
        source.Size() - staged[first].At < total)
        return 0;
    TWriteHold hold(FWriteHold);
    ++FContentVersion;
    TGatheredCopy copy(source, hold.Stream());
    copy.Add(staged[first].At, position, total);
    copy.Flush();
    int64_t at = position;
    for (size_t k = first; k < end; ++k) {
        const int32_t index = targets[k];
        FHookSizes[static_cast<size_t>(index)].reset();
        SetField(index, FLayout.OffsetPos, WrapSub(static_cast<int32_t>(at), FLayout.OffsetBase));
        at += staged[k].Size;
    }
    FLowestData = std::min(FLowestData, static_cast<uint32_t>(position));
    FEndOfData = std::max(FEndOfData, static_cast<int32_t>(at));
    return end - first;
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
            const int32_t newEntries = NewEntries(staged);
            MakeRoomForGroup(staged, newEntries, placed);
            // A sorted table takes the group's new entries in one pass; an
            // unsorted one places each beside the names it is most like,
            // the group's own too, and a video's sizes are read from its
            // data, which a new entry has none of yet.
            std::vector<bool> fresh;
            const bool atOnce = newEntries > 1 && NameOrder() != TKtNameOrder::Unsorted && !OnGetFileSize;
            const std::vector<int32_t> targets = atOnce ? InsertNewEntries(staged, fresh) : std::vector<int32_t>();
            for (size_t k = 0; k < staged.size();) {
                // New entries whose data follow each other in one stream: one copy.
                const size_t run = atOnce && fresh[k] ? WriteFreshRun(staged, fresh, targets, k) : 0;
                for (size_t j = k; j < k + run; ++j) {
                    RecordItem(targets[j], staged[j]);
                    insertedAt.push_back(-1);
                    indexes.push_back(targets[j]);
                    ++placed;
                }
                if (run > 0) {
                    k += run;
                    continue;
                }
                TStagedItem& item = staged[k];
                int32_t index = atOnce ? targets[k] : ShiftedEntry(item.Entry, inserted);
                const int32_t countBefore = FCount;
                item.Source->SetPosition(item.At);
                if (atOnce && fresh[k])
                    WriteData(index, *item.Source, item.Size, FEndOfData);
                else
                    PlaceFile(index, item.Name, *item.Source, item.Size);
                RecordItem(index, item);
                insertedAt.push_back(FCount != countBefore ? index : -1);
                if (insertedAt.back() >= 0) inserted.push_back(index);
                indexes.push_back(index);
                ++placed;
                ++k;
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
