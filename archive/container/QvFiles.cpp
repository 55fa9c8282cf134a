// The reading side of the container: loading, lookup, per-file accessors and
// the streams on the archive file.
#include "archive/container/QvFiles.h"

#include "archive/common/ByteOrder.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "archive/container/NameCompare.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "support/FileWithFolders.h"
#include "support/SystemError.h"

namespace vantelm {

// ---- TKtStoredData ---------------------------------------------------------

TKtStoredData::TKtStoredData(TKtQvFiles* writeStreamOwner, TStream* stream, std::unique_ptr<TStream> owned)
    : FFiles(writeStreamOwner), FStream(stream), FOwned(std::move(owned)) {}

TKtStoredData::TKtStoredData(TKtStoredData&& other) noexcept
    : FFiles(other.FFiles), FStream(other.FStream), FOwned(std::move(other.FOwned)) {
    other.FFiles = nullptr;
    other.FStream = nullptr;
}

void TKtStoredData::Close() noexcept {
    if (FStream == nullptr) return;
    if (FOwned == nullptr && FFiles != nullptr) FFiles->ReleaseWriteStream();
    FOwned.reset();
    FFiles = nullptr;
    FStream = nullptr;
}

// ---- construction and loading ---------------------------------------------

TKtQvFiles::TKtQvFiles(TKtVariant variant)
    : FVariant(variant),
      // The comparer's library knows only "sorted by name" and "unsorted",
      // and counts a new container as sorted.
      FNameOrder(variant == TKtVariant::Comparer ? TKtNameOrder::ByName : TKtNameOrder::Unsorted) {
    // A kept read handle shares reading only and would refuse the open for
    // writing; from then on the write hold keeps others out, and a write
    // compares the file with the table it read before it changes it.
    FWriteHold.OnOpen = [this] { FKeptStream.reset(); };
}

TKtQvFiles::~TKtQvFiles() { Clear(); }

void TKtQvFiles::Clear() {
    // A compact replaced the file the batch held: the next write opens the new one.
    if (FBatchHolds) {
        FBatchHolds = false;
        FWriteHold.Release();
    }
    FTable.clear();
    FTable.shrink_to_fit();
    FCount = 0;
    FEndOfData = 0;
    FLayout = TKtQvTableLayout{};
    FReadPath.clear();
    FWritePath.clear();
    FNameOrder = TKtNameOrder::ByName;
    FNameOrderKnown = true;
    FHookSizes.clear();
    FDiskState.Forget();
    TableNoneKnown();
    FSaved.pending = false;
    FLowestData = 0;
    FWriteHold.SetPath(std::string());
    FKeptStream.reset();
    ++FContentVersion;
}

void TKtQvFiles::CheckLayout(const TKtQvTableLayout& layout) const {
    const auto fits = [&](int32_t position, int32_t width) {
        return position == -1 || (position >= 0 && int64_t{position} + width <= layout.EntrySize);
    };
    const bool sound = layout.EntrySize > 0 && layout.NameWidth > 0 && layout.NameWidth <= layout.EntrySize &&
                       layout.OffsetPos >= 0 && fits(layout.OffsetPos, 4) && fits(layout.SizePos, 4) &&
                       fits(layout.UnpackedSizePos, 4) && fits(layout.PackedSizePos, 4);
    if (!sound) throw EAssertionFailed();
}

void TKtQvFiles::Load(const std::string& path) {
    Clear();
    FReadPath = path;
    FWritePath = path;
    FWriteHold.SetPath(path);
    if (FKeepReadHandle) FKeptStream = OpenReadHandle();
    TKtStoredData in = OpenForReading();
    ReadTable(in.Stream());
    {
        // A kind that sizes every file itself reads through this one stream
        // instead of opening the file once per file.
        FLoadStream = &in.Stream();
        struct TDone {
            TStream*& stream;
            ~TDone() { stream = nullptr; }
        } done{FLoadStream};
        RecomputeEndOfData();
        CaptureTopFile();
    }
    in.Close();
    FNameOrderKnown = false;
    FNewNamesAtEnd = false;
}

// Reads header and table through the kind and takes them only when both
// are whole; the sizes worked out from the old table go with it.
void TKtQvFiles::ReadTable(TStream& in) {
    in.SetPosition(0);
    TKtQvTableLayout layout;
    int32_t count = 0;
    OnReadHeader(*this, in, layout, count);
    CheckLayout(layout);

    // The whole table must lie inside the file before a byte of it is
    // allocated: the count and position come from the file itself.
    const int64_t tableBytes = int64_t{count} * layout.EntrySize;
    if (count < 0 || layout.TableStart < 0 || layout.TableStart + tableBytes > in.Size())
        RaiseTableBeyondFile(FVariant, tableBytes, layout.TableStart);
    std::vector<uint8_t> table(static_cast<size_t>(tableBytes), 0);
    if (count > 0) {
        in.SetPosition(layout.TableStart);
        ReadOrFail(FVariant, in, table.data(), tableBytes);
    }
    FLayout = layout;
    FTable = std::move(table);
    FCount = count;
    FHookSizes.assign(static_cast<size_t>(count), std::nullopt);
    FLowestData = 0;
    ++FContentVersion;
    FDiskState.Capture(in, FLayout.TableStart, FTable);
    TableAllKnown();
}

void TKtQvFiles::RecomputeEndOfData() {
    int32_t end = std::max(FLayout.MinDataStart, FLayout.TableStart);
    for (int32_t i = 0; i < FCount; ++i) end = std::max(end, WrapAdd(DataOffset(i), StoredSize(i)));
    FEndOfData = end;
}

TKtNameOrder TKtQvFiles::NameOrder() const {
    if (!FNameOrderKnown) DetermineNameOrder();
    return FNameOrder;
}

void TKtQvFiles::DetermineNameOrder() const {
    const auto sortedBy = [this](int (*compare)(std::string_view, std::string_view)) {
        for (int32_t i = 0; i + 1 < FCount; ++i)
            if (compare(NameView(i), NameView(i + 1)) > 0) return false;
        return true;
    };
    if (sortedBy(CompareNames))
        FNameOrder = TKtNameOrder::ByName;
    else if (FVariant == TKtVariant::Adder && sortedBy(CompareByExtension))
        FNameOrder = TKtNameOrder::ByExtension;
    else
        FNameOrder = TKtNameOrder::Unsorted;
    FNameOrderKnown = true;
}

// ---- entries ---------------------------------------------------------------

std::string TKtQvFiles::EntryName(int32_t index) const { return std::string(NameView(index)); }
int32_t TKtQvFiles::StoredSize(int32_t index) {
    CheckIndex(index);
    int32_t size;
    if (FLayout.SizePos >= 0) {
        size = Field(index, FLayout.SizePos);
    } else {
        size = FLayout.PackedSizePos >= 0 ? Field(index, FLayout.PackedSizePos) : 0;
        if (size == 0 && FLayout.UnpackedSizePos >= 0) size = Field(index, FLayout.UnpackedSizePos);
    }
    return OnGetFileSize ? HookSize(index, size) : size;
}

// A kind that sizes files itself may read a whole video header for it:
// each entry's answer is kept until its data or the table is read anew.
int32_t TKtQvFiles::HookSize(int32_t index, int32_t size) {
    auto& kept = FHookSizes[static_cast<size_t>(index)];
    if (!kept) {
        OnGetFileSize(*this, index, size);
        kept = size;
    }
    return *kept;
}

int32_t TKtQvFiles::UnpackedSize(int32_t index) {
    if (FLayout.UnpackedSizePos >= 0) return Field(index, FLayout.UnpackedSizePos);
    if (FLayout.PackedSizePos >= 0) throw EAssertionFailed();
    return StoredSize(index);
}

bool TKtQvFiles::IsPacked(int32_t index) const {
    if (FLayout.PackedSizePos >= 0) return Field(index, FLayout.PackedSizePos) != 0;
    if (FLayout.SizePos >= 0 && FLayout.UnpackedSizePos >= 0)
        return Field(index, FLayout.SizePos) != Field(index, FLayout.UnpackedSizePos);
    return false;
}

// ---- lookup ----------------------------------------------------------------

bool TKtQvFiles::FindByName(std::string_view name, int32_t& index) const {
    if (FCount == 0) {
        index = 0;
        return false;
    }
    if (NameOrder() == TKtNameOrder::Unsorted) {
        bool found = false;
        index = FindUnsorted(name, found);
        if (!found && FNewNamesAtEnd) index = FCount;
        return found;
    }
    const auto compare = NameOrder() == TKtNameOrder::ByExtension ? CompareByExtension : CompareNames;
    int64_t lo = 0;
    int64_t hi = int64_t{FCount} - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        const int result = compare(name, NameView(static_cast<int32_t>(mid)));
        if (result > 0) {
            lo = mid + 1;
        } else if (result < 0) {
            hi = mid - 1;
        } else {
            // Of entries that share the name, the first in table order is
            // the name's entry, in every order and for every caller.
            index = static_cast<int32_t>(mid);
            while (index > 0 && CompareNames(name, NameView(index - 1)) == 0) --index;
            return true;
        }
    }
    index = static_cast<int32_t>(lo);
    return false;
}

std::vector<int32_t> TKtQvFiles::FindAllByName(std::string_view name) const {
    std::vector<int32_t> found;
    int32_t index = 0;
    if (!FindByName(name, index)) return found;
    if (NameOrder() == TKtNameOrder::Unsorted) {
        for (int32_t i = index; i < FCount; ++i)
            if (CompareNames(name, NameView(i)) == 0) found.push_back(i);
        return found;
    }
    // Either order sorts equal names next to each other.
    for (int32_t i = index; i < FCount && CompareNames(name, NameView(i)) == 0; ++i) found.push_back(i);
    return found;
}

std::vector<int32_t> TKtQvFiles::FindAllByNames(const std::vector<std::string>& names) const {
    std::vector<int32_t> found;
    if (NameOrder() == TKtNameOrder::Unsorted) {
        // Most entries differ from every name in their first letter.
        const auto folded = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; };
        std::vector<bool> firsts(256, false);
        for (const std::string& name : names) firsts[folded(name.empty() ? 0 : static_cast<uint8_t>(name[0]))] = true;
        for (int32_t i = 0; i < FCount; ++i) {
            // The whole name field: the comparison stops at its zero byte,
            // so the name's length need not be looked for first.
            const auto field = Entry(i).first(static_cast<size_t>(FLayout.NameWidth));
            if (field.empty() || !firsts[folded(field[0])]) continue;
            const std::string_view entry(reinterpret_cast<const char*>(field.data()), field.size());
            if (std::any_of(names.begin(), names.end(),
                            [&](const std::string& name) { return CompareNames(name, entry) == 0; }))
                found.push_back(i);
        }
        return found;
    }
    for (const std::string& name : names)
        for (const int32_t index : FindAllByName(name)) found.push_back(index);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// One pass; a new name belongs beside the entry it shares the longest
// beginning with: after it when it sorts after it, before it otherwise.
int32_t TKtQvFiles::FindUnsorted(std::string_view name, bool& found) const {
    size_t bestLength = 0;
    int bestResult = 1;
    int32_t bestPosition = 0;
    for (int32_t i = 0; i < FCount; ++i) {
        size_t matched = 0;
        const int result = ComparePrefix(name, NameView(i), matched);
        if (result == 0) {
            found = true;
            return i;
        }
        if (matched > bestLength || (matched == bestLength && bestResult > 0)) {
            bestPosition = result > 0 ? i + 1 : i;
            bestLength = matched;
            bestResult = result;
        }
    }
    found = false;
    return bestPosition;
}

// ---- streams on the archive file ---------------------------------------------

TKtStoredData TKtQvFiles::OpenForReading() {
    if (FWriteHold.IsOpen() && SameTextAscii(FReadPath, FWritePath)) {
        TStream& shared = FWriteHold.Acquire();
        return TKtStoredData(this, &shared, nullptr);
    }
    if (FLoadStream != nullptr) return TKtStoredData(nullptr, FLoadStream, nullptr);
    if (FKeptStream != nullptr) return TKtStoredData(nullptr, FKeptStream.get(), nullptr);
    std::unique_ptr<TFileStream> stream = OpenReadHandle();
    TStream* raw = stream.get();
    return TKtStoredData(nullptr, raw, std::move(stream));
}

std::unique_ptr<TFileStream> TKtQvFiles::OpenReadHandle() const {
    const THandle handle = CreateFileWithFolders(FReadPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    if (handle == INVALID_HANDLE_VALUE) RaiseSystemError();
    return std::make_unique<TFileStream>(handle, FReadPath);
}

TStream& TKtQvFiles::KeptReadStream() const {
    if (FKeptStream == nullptr) throw EAssertionFailed();
    return *FKeptStream;
}

TKtStoredData TKtQvFiles::OpenStoredData(int32_t index, bool NoCopy) {
    CheckIndex(index);
    TKtStoredData data = OpenForReading();
    if (data.IsWriteStream() && !NoCopy) {
        // A copy lets the caller read the file while the write stream moves
        // elsewhere. The size comes first: a size hook may read through the
        // same shared stream and move it.
        const int32_t size = StoredSize(index);
        data->SetPosition(DataOffset(index));
        auto copy = std::make_unique<TMemoryStream>();
        ReadIntoMemory(FVariant, data.Stream(), *copy, size);
        copy->SetPosition(0);
        TStream* raw = copy.get();
        return TKtStoredData(nullptr, raw, std::move(copy));
    }
    data->SetPosition(DataOffset(index));
    return data;
}

void TKtQvFiles::CloseStoredData(int32_t, TKtStoredData& data) { data.Close(); }

}  // namespace vantelm
