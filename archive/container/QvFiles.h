// TKtQvFiles: the file table of one archive in memory and the archive file
// on disk. It knows no format: an archive kind binds itself through hooks,
// reads and writes its header, and tells where the entry fields lie.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "archive/common/Variant.h"
#include "archive/common/Wrap32.h"
#include "archive/container/DiskState.h"
#include "archive/container/OverwriteJournal.h"
#include "archive/container/TableLayout.h"
#include "archive/container/WriteHold.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

namespace vantelm {

enum class TKtNameOrder : uint8_t { Unsorted = 0, ByName = 1, ByExtension = 2 };

// How hard AddFile tries to pack: none, fastest, zlib's default, maximum.
enum TKtPackLevel : uint8_t { plNone = 0, plFastest = 1, plDefault = 2, plMaximum = 3 };

class TKtQvFiles;
class TGatheredCopy;

// A stream handed out by OpenStoredData, standing at the file's first stored
// byte. It is given back by CloseStoredData or, at the latest, when it is
// destroyed. It may be the container's shared write stream, which it only
// borrows.
class TKtStoredData {
public:
    TKtStoredData(TKtStoredData&& other) noexcept;
    TKtStoredData& operator=(TKtStoredData&&) = delete;
    ~TKtStoredData() { Close(); }

    TStream& Stream() const { return *FStream; }
    TStream* operator->() const { return FStream; }
    bool IsWriteStream() const { return FFiles != nullptr && FOwned == nullptr; }
    void Close() noexcept;

private:
    friend class TKtQvFiles;
    TKtStoredData(TKtQvFiles* writeStreamOwner, TStream* stream, std::unique_ptr<TStream> owned);

    TKtQvFiles* FFiles;               // set while this holds the shared write stream
    TStream* FStream;                 // neither of them: a stream Load lends
    std::unique_ptr<TStream> FOwned;  // a stream of its own: a read handle or a copy
};

class TKtQvFiles {
public:
    using TReadHeaderHook =
        std::function<void(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count)>;
    using TWriteHeaderHook = std::function<void(TKtQvFiles& files, TStream& stream)>;
    using TGetFileSizeHook = std::function<void(TKtQvFiles& files, int32_t index, int32_t& size)>;

    explicit TKtQvFiles(TKtVariant variant);
    TKtQvFiles(const TKtQvFiles&) = delete;
    TKtQvFiles& operator=(const TKtQvFiles&) = delete;
    ~TKtQvFiles();

    TReadHeaderHook OnReadHeader;
    TWriteHeaderHook OnWriteHeader;
    TGetFileSizeHook OnGetFileSize;  // may be unset

    // Reading (the table, lookup, stored data).
    void Load(const std::string& path);
    void Clear();
    // The name's entry: of entries that share the name, the first in table
    // order. Not found: the position a new entry of the name belongs at.
    bool FindByName(std::string_view name, int32_t& index) const;
    std::string EntryName(int32_t index) const;
    // index == Count gives EndOfData.
    int32_t DataOffset(int32_t index) const {
        if (index == FCount) return FEndOfData;
        return WrapAdd(Field(index, FLayout.OffsetPos), FLayout.OffsetBase);
    }
    int32_t StoredSize(int32_t index);
    int32_t UnpackedSize(int32_t index);
    bool IsPacked(int32_t index) const;
    TKtStoredData OpenStoredData(int32_t index, bool NoCopy = false);
    void CloseStoredData(int32_t index, TKtStoredData& data);
    // Every entry of that name (compared as FindByName compares), in table
    // order; none when there is no such entry.
    std::vector<int32_t> FindAllByName(std::string_view name) const;
    // Every entry of any of these names, in table order, each once: one
    // pass over an unsorted table, where each name alone would take one.
    std::vector<int32_t> FindAllByNames(const std::vector<std::string>& names) const;

    // For code that only reads: from here on Load keeps the handle it read
    // the table through, and every read of stored data goes through it,
    // until the next Load or Clear. The handle shares reading only, so no
    // program can change the file while it is open, and the bytes read
    // always belong to the table that was read. A write through this
    // container gives the handle up first.
    void KeepReadHandle() { FKeepReadHandle = true; }
    // The kept handle; an assertion failure when none is kept.
    TStream& KeptReadStream() const;

    // Writing.

    // A batch of adds (or deletes): from the first write in it until the
    // batch ends, the archive file stays open for writing, so no other
    // writer can come in between, and only that first write checks the file
    // for another program's changes. Each add is still complete in the file
    // when it returns; the batch's end waits until the file is on its
    // device (an add or a delete outside a batch does so at its own end),
    // and raises the write error when that fails.
    class TWriteBatch {
    public:
        explicit TWriteBatch(TKtQvFiles& files);
        TWriteBatch(const TWriteBatch&) = delete;
        TWriteBatch& operator=(const TWriteBatch&) = delete;
        ~TWriteBatch() noexcept(false);

    private:
        TKtQvFiles& FFiles;
        int FUnwinding;  // exceptions under way when the batch began
    };

    // entry: the entry to replace when several share the name (its index);
    // -1, or an entry that no longer has the name, stands for the name's entry.
    int32_t AddFile(std::string_view name, TStream& data, int64_t size = -1, TKtPackLevel PackLevel = plNone,
                    int32_t unpackedSize = -1, int32_t entry = -1);
    // One file of AddFiles, with AddFile's arguments.
    struct TAddItem {
        std::string_view Name;
        TStream* Data = nullptr;
        int64_t At = 0;     // where its bytes start in Data: several items may read one stream
        int64_t Size = -1;  // negative: up to the end of Data
        TKtPackLevel PackLevel = plNone;
        int32_t UnpackedSize = -1;
        int32_t Entry = -1;  // an index in the table as it is before the call
    };
    // Stores the items as AddFile would one after the other, each where
    // AddFile would place it, but with one write of header and table for
    // all of them, after all their data: a process stopped at any write
    // leaves the archive as it was or with every item stored. Answers each
    // item's entry (in the table as it is after the call) in indexes. When
    // an item fails, the items before it are stored, as AddFile would have
    // stored them, and then the failure is raised; indexes holds the
    // entries of those stored. Should storing those fail as well, none is
    // stored and that failure is raised.
    void AddFiles(std::span<const TAddItem> items, std::vector<int32_t>& indexes);
    void CheckName(std::string_view name) const;
    // What AddFile would store of the next size bytes of data (negative: up
    // to its end) at PackLevel: their zlib stream when this layout packs and
    // the stream is the shorter; none, data back where it stood, otherwise.
    // Reads nothing an add changes, so adds can be packed on other threads.
    std::unique_ptr<TMemoryStream> PackToStore(TStream& data, int64_t size, TKtPackLevel PackLevel) const;
    std::unique_ptr<TKtQvFiles> NewLike(const std::string& path, int32_t expectedCount) const;
    void Save();

    // Takes the entries of these names out of the table, every entry of a
    // name that several have, in one write of header and table; their data
    // stays in the file, unreferenced. Answers the stored names of the
    // entries taken out, in table order. Raises, naming them, before
    // anything is written when names are not there (the empty name too).
    std::vector<std::string> DeleteFiles(const std::vector<std::string>& names);
    // What a rename does besides the table (RenameFiles).
    struct TRenameRules {
        bool All = false;      // every entry of a shared name; otherwise one is an EKtSharedName
        bool Replace = false;  // takes out the other entries of the new name; otherwise one is an EKtNameTaken
        // The bytes that the record of the entry at index starts with once
        // renamed (its name field), written over its first stored bytes;
        // none when the record does not carry its name. Asked under the
        // write hold, before anything is written.
        std::function<std::optional<std::vector<uint8_t>>(int32_t index)> NameField;
    };
    struct TRenamed {
        std::vector<std::string> Renamed;  // the entries' names before, in table order
        std::vector<std::string> Taken;    // the names of the entries taken out (Replace), in table order
    };
    // Gives the entry of oldName (every entry, with All) the name newName,
    // in one write of header and table: each renamed entry moves to where an
    // add of newName puts a new entry, after any entry of that name already
    // there. Raises, before anything is written, when oldName is not there,
    // when newName is too long, and for a shared oldName or a taken newName
    // that the rules do not allow.
    TRenamed RenameFiles(std::string_view oldName, std::string_view newName, const TRenameRules& rules);
    // Rewrites the archive without unreferenced bytes: the data of every
    // file, in table order, from the end of the table (or the lowest data
    // position the layout allows), and only the addresses changed. The new
    // archive is written beside the old one and takes its place when it is
    // complete; then it is loaded afresh. Copies that interrupted compacts
    // left beside the archive are removed first; answers their paths.
    std::vector<std::string> Compact();

    // One file that FillNew copies as stored.
    struct TNewFile {
        std::string Name;
        int64_t From = 0;           // its first stored byte in the source
        int64_t Size = 0;           // its stored size
        int32_t UnpackedSize = -1;  // -1: not packed by the table
    };
    // Fills a container that NewLike made, before anything is added to it,
    // with files copied as stored from source: the archive that AddFile
    // makes of them one by one, the same bytes in the same places, but with
    // the data copied in large pieces and header and table written once,
    // before the one sync. afterEach runs after each file; when it answers
    // false, or when a signal comes (DeferredSignals.h), or when a failure
    // stops the fill, the files before make the archive, and the signal
    // then acts. Until then the file is an empty archive, to a kill too.
    // Answers false, having written nothing, where AddFile would not put
    // each file after the one before it, in the room kept for the table: a
    // name twice, more files than that room, a name too long, 2 GB passed,
    // a file past the source's end; the caller then adds them one by one.
    bool FillNew(TStream& source, const std::vector<TNewFile>& files, const std::function<bool()>& afterEach);

    TKtVariant Variant() const { return FVariant; }
    const TKtQvTableLayout& Layout() const { return FLayout; }
    int32_t Count() const { return FCount; }
    int32_t EndOfData() const { return FEndOfData; }
    TKtNameOrder NameOrder() const;
    // For a new container (NewLike) that the caller fills in this order:
    // lookups and insertions then follow it, as after loading a table
    // sorted so, instead of searching an unsorted table entry by entry; in
    // an unsorted one new names go at the end, in the order they come.
    void FillInOrder(TKtNameOrder order) {
        FNameOrder = order;
        FNameOrderKnown = true;
        FNewNamesAtEnd = order == TKtNameOrder::Unsorted;
    }
    const std::string& ReadPath() const { return FReadPath; }
    const std::string& WritePath() const { return FWritePath; }
    // The whole table, exactly as stored in the file.
    std::span<const uint8_t> TableBytes() const { return FTable; }
    // Changes whenever this container writes to the archive file or reads
    // its table: what a kind keeps about the file's bytes holds for one
    // version only.
    uint64_t ContentVersion() const { return FContentVersion; }

private:
    friend class TKtStoredData;

    using TWriteHold = TKtWriteHold::TScope;

    // Streams on the archive file.
    std::unique_ptr<TFileStream> OpenReadHandle() const;
    TKtStoredData OpenForReading();
    void ReleaseWriteStream() { FWriteHold.Release(); }
    // Inside a batch, the first write takes one more hold that lasts until
    // the batch ends.
    void KeepOpenForBatch();
    // Waits until the writes of the changes made since the last sync are
    // on the device.
    void SyncWritten();

    // Table entries. Inline: loading and adding walk every entry.
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= FCount) throw ERangeError();
    }
    std::span<const uint8_t> Entry(int32_t index) const {
        CheckIndex(index);
        return {FTable.data() + static_cast<size_t>(index) * static_cast<size_t>(FLayout.EntrySize),
                static_cast<size_t>(FLayout.EntrySize)};
    }
    // Every change of the table goes through here, InsertEntry or
    // EraseEntry, so that a save knows where the table starts to differ
    // from what the file holds.
    std::span<uint8_t> Entry(int32_t index) {
        CheckIndex(index);
        TableChangedFrom(index);
        return {FTable.data() + static_cast<size_t>(index) * static_cast<size_t>(FLayout.EntrySize),
                static_cast<size_t>(FLayout.EntrySize)};
    }
    std::string_view NameView(int32_t index) const {
        const auto entry = Entry(index);
        const auto* name = reinterpret_cast<const char*>(entry.data());
        return {name, static_cast<size_t>(std::find(name, name + FLayout.NameWidth, '\0') - name)};
    }
    int32_t Field(int32_t index, int32_t position) const {
        return GetI32LE(Entry(index), static_cast<size_t>(position));
    }
    void SetField(int32_t index, int32_t position, int32_t value) {
        PutI32LE(Entry(index), static_cast<size_t>(position), value);
    }
    // One entry changed, or (toTheEnd) every entry from it on.
    void TableChangedFrom(int32_t index, bool toTheEnd = false) {
        const size_t at = static_cast<size_t>(index) * static_cast<size_t>(FLayout.EntrySize);
        FTableSameUpTo = std::min(FTableSameUpTo, at);
        FTableChangedTo = std::max(FTableChangedTo, toTheEnd ? SIZE_MAX : at + static_cast<size_t>(FLayout.EntrySize));
    }
    void TableAllKnown() {
        FTableSameUpTo = FTable.size();
        FTableChangedTo = 0;
    }
    void TableNoneKnown() {
        FTableSameUpTo = 0;
        FTableChangedTo = SIZE_MAX;
    }
    void InsertEntry(int32_t index);
    void EraseEntry(int32_t index);
    void CheckLayout(const TKtQvTableLayout& layout) const;

    void ReadTable(TStream& in);
    void RecomputeEndOfData();
    // The order is found when first asked for after a read of the table:
    // code that only reads files by index never pays for it.
    void DetermineNameOrder() const;
    int32_t FindUnsorted(std::string_view name, bool& found) const;

    int64_t TableEnd() const { return int64_t{FLayout.TableStart} + static_cast<int64_t>(FTable.size()); }
    void CaptureTopFile();
    void RereadIfChanged(TStream& stream);
    int32_t HookSize(int32_t index, int32_t size);

    // What a failed add puts back. Kept in buffers that live on from add to
    // add: a large table would otherwise cost fresh memory on every add.
    struct TMemoryState {
        bool tableOnDisk = false;  // the disk state's known bytes hold the table: no copy kept
        std::vector<uint8_t> table;
        int32_t count = 0;
        int32_t endOfData = 0;
        std::vector<std::optional<int32_t>> hookSizes;
    };
    void KeepMemoryState();
    void PutBack();
    // Runs a change of the archive under the write hold, with SIGINT,
    // SIGTERM and SIGHUP held back until the file is sound again. When it
    // fails, every earlier file keeps its bytes on disk and the container
    // keeps the table that still describes them.
    void ChangeOnDisk(TStream& stream, const std::function<void()>& change);

    // Internal operations of RenameFiles.
    void PutNameField(int32_t index, std::span<const uint8_t> field);
    void MoveRenamed(const std::vector<int32_t>& renamed, const std::vector<int32_t>& taken, std::string_view newName);

    // Internal operations of AddFile and AddFiles.
    struct TStagedItem;
    TStagedItem Stage(const TAddItem& item) const;
    // Stores the items whose data is ready in one change; answers how many
    // were placed when it failed (through placed).
    void StoreStaged(std::span<TStagedItem> staged, std::vector<int32_t>& indexes, size_t& placed);
    void StoreStagedOrFewer(std::span<TStagedItem> staged, std::vector<int32_t>& indexes);
    void PlaceFile(int32_t& index, std::string_view name, TStream& source, int64_t size);
    void WriteData(int32_t index, TStream& data, int64_t size, int32_t position);
    void MoveFileData(int32_t index, int32_t position);
    // Before an entry of the change gets a new place: its old one, which the
    // file's table may still name.
    void KeepNamedOnDisk(int32_t index) {
        const int64_t from = static_cast<uint32_t>(DataOffset(index));
        FNamedOnDisk.emplace_back(from, from + static_cast<uint32_t>(StoredSize(index)));
    }
    // Moves the files a table of count entries would cover; with the 2 GB
    // check for them and then size bytes more first.
    void MakeRoomForTable(int32_t count, int64_t size);
    void CheckRoomForMoves(int32_t tableEnd, int64_t size);
    bool RoomForMoves(int32_t tableEnd, int64_t size);
    // How many of the items (all of them, or the first few) fit below 2 GB
    // with the files their grown table moves.
    size_t ItemsBelowTwoGigabytes(std::span<TStagedItem> staged);
    // The new entries the items make, where each goes in as a new name.
    int32_t NewEntries(std::span<TStagedItem> staged) const;
    int32_t TableEndFor(int32_t count) const;
    void MakeRoomForGroup(std::span<TStagedItem> staged, int32_t newEntries, size_t& placed);
    // Puts the items' new entries into a sorted table, each where an add of
    // its name would, with its name only; answers each item's entry and,
    // in fresh, whether it is the first item of a new one.
    std::vector<int32_t> InsertNewEntries(std::span<TStagedItem> staged, std::vector<bool>& fresh);
    // Writes the data of the new entries from first on that follow each
    // other in one stream with one copy; answers how many (0: none, when
    // fewer than two do).
    size_t WriteFreshRun(std::span<TStagedItem> staged, const std::vector<bool>& fresh,
                         const std::vector<int32_t>& targets, size_t first);
    // The item's name and sizes in its entry, once its data is placed.
    void RecordItem(int32_t index, const TStagedItem& item);
    bool FitsInPlace(int32_t index, int64_t newSize);
    // For a replacement that would once have gone over the file's old
    // bytes: the free room just before or just after them when it holds the
    // new data, else EndOfData.
    int32_t FreePlaceBeside(int32_t index, int64_t size, int64_t fileLength);
    void CheckNameForAdd(std::string_view name) const;
    std::vector<int64_t> CompactSpans(int64_t fileLength);
    // Internal operations of FillNew: where each file's data goes (the
    // sizes cut as AddFile cuts them), none when AddFile would place them
    // otherwise; the header and table of the first count files.
    std::optional<std::vector<int64_t>> PlaceNewFiles(TStream& source, std::vector<TNewFile>& files);
    void SaveFilled(const std::vector<TNewFile>& files, const std::vector<int64_t>& positions, size_t count);
    void SaveWhatIsWhole(TGatheredCopy& copy, const std::vector<TNewFile>& files, const std::vector<int64_t>& positions,
                         size_t added, int64_t emptyEnd) noexcept;
    // A compacted copy's header and table in one buffer; bytes between a
    // short header and the table come from the archive file, source.
    void BuildHeaderAndTable(TStream& source, TMemoryStream& image);
    // Save's writes when the file holds the known bytes: only what changed,
    // in an order that leaves a sound archive between any two writes.
    void WriteChangedHeadAndTable(TStream& out, std::span<const uint8_t> header);
    // Bytes from..to of header and table as Save writes them, into
    // FSaved.image; the bytes between a short header and the table come
    // from the known bytes or the file.
    std::span<const uint8_t> HeadAndTableImage(TStream& out, std::span<const uint8_t> header, int64_t from, int64_t to);
    void WriteHeadAndTableRange(TStream& out, std::span<const uint8_t> header, int64_t from, int64_t to);
    // What Save wrote becomes what the file is known to hold.
    void CommitSave(TStream& stream);
    int64_t SizeToStore(TStream& data, int64_t size) const;
    bool ShouldTryPacking(TStream& data, TKtPackLevel packLevel) const;

    TKtVariant FVariant;
    TKtQvTableLayout FLayout;
    std::string FReadPath;
    std::string FWritePath;
    TKtWriteHold FWriteHold;
    bool FInBatch = false;     // a TWriteBatch is running
    bool FBatchHolds = false;  // and holds the write stream
    bool FUnsynced = false;    // changes were written since the last sync
    std::vector<uint8_t> FTable;
    int32_t FCount = 0;
    int32_t FEndOfData = 0;
    mutable TKtNameOrder FNameOrder;
    mutable bool FNameOrderKnown = true;
    bool FNewNamesAtEnd = false;     // FillInOrder of an unsorted table
    TStream* FLoadStream = nullptr;  // the stream Load reads through, while it sizes the files
    bool FKeepReadHandle = false;
    std::unique_ptr<TFileStream> FKeptStream;  // the handle Load read the table through, when kept
    // Sizes the OnGetFileSize hook answered, one per entry; worked out once.
    std::vector<std::optional<int32_t>> FHookSizes;
    uint64_t FContentVersion = 0;
    // What the file held when this container last read or wrote its table,
    // so that an add notices another program's change before it writes.
    TKtDiskState FDiskState;
    TMemoryState FBeforeAdd;
    TKtOverwriteJournal FOverwrites;
    // The first bytes of the table that the disk state's known bytes hold
    // as they are: a save writes the table from here on only.
    size_t FTableSameUpTo = 0;
    // And the end of what changed since: the table bytes past it are as
    // the known bytes hold them too.
    size_t FTableChangedTo = SIZE_MAX;
    // The last save, until it commits.
    struct TSaved {
        bool pending = false;
        bool inPlace = false;  // over the known bytes, the table from `from` on
        size_t from = 0;
        TMemoryStream header;
        int64_t headerEnd = 0;
        std::vector<uint8_t> image;  // the bytes of one write
    };
    TSaved FSaved;
    bool FInChange = false;       // ChangeOnDisk is running: Save's image commits at its end
    bool FMovedInChange = false;  // and moved a file out of the growing table's way
    // The places of data the file's table still names that the change gave
    // entries new places for: room for none of its other writes until the
    // table is written.
    std::vector<std::pair<int64_t, int64_t>> FNamedOnDisk;
    // The end of the largest table the change made room for: no data of
    // the change goes below it.
    int64_t FRoomedTableEnd = 0;
    // Every entry's data lies at or above this address (compared unsigned,
    // as PlaceFile compares): while the grown table ends below it, no file
    // is in its way and the entries need no look. 0 when not known.
    uint32_t FLowestData = 0;
};

}  // namespace vantelm
