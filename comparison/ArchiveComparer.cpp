#include "comparison/ArchiveComparer.h"

#include <algorithm>
#include <cstring>

#include "archive/container/StoredReader.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/KtArchive.h"
#include "archive/kinds/StoredCopy.h"
#include "comparison/GoneFiles.h"
#include "platform/Paths.h"
#include "support/FileAge.h"
#include "support/FileWithFolders.h"
#include "support/SameFile.h"

namespace vantelm {

namespace {

constexpr TKtVariant kVariant = TKtVariant::Comparer;

// Sets a flag for one scope, whatever way the scope is left.
class TFlagHold {
public:
    explicit TFlagHold(bool& flag) : FFlag(flag) { FFlag = true; }
    TFlagHold(const TFlagHold&) = delete;
    TFlagHold& operator=(const TFlagHold&) = delete;
    ~TFlagHold() { FFlag = false; }

private:
    bool& FFlag;
};

// Stored bytes are compared a piece at a time, so that memory does not grow
// with the files (a video archive holds files of a gigabyte).
constexpr int64_t kPieceSize = 1024 * 1024;

// Writing the mod archive over an input would destroy what it is read from:
// the original is not even open while the export writes. The target is
// judged at the path its create call goes to.
void RefuseInputAsTarget(const std::string& originalPath, const std::string& modifiedPath,
                         const std::string& exportPath) {
    for (const auto& [input, role] : {std::pair{&modifiedPath, "modified"}, std::pair{&originalPath, "original"}}) {
        if (SameFileOnDisk(PathToCreate(exportPath), *input))
            throw ECompareError(FormatText("The mod archive %s is the %s archive itself; choose another file",
                                           exportPath.c_str(), role));
    }
}

}  // namespace

const char* ReasonName(TListReason reason) {
    switch (reason) {
        case TListReason::NewFile: return "new";
        case TListReason::StoredSize: return "stored-size";
        case TListReason::UnpackedSize: return "unpacked-size";
        case TListReason::Content: return "content";
    }
    return "";
}

// What one call owns. The destructor is the call's clean-up, also after a
// failure or a quit, in a fixed order: the bar goes first, the export
// archive last.
struct TArchiveComparer::TRun {
    explicit TRun(TRunProgress& progress) : Progress(progress) {}
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;
    ~TRun() {
        Progress.Hide();
        ModifiedReader.reset();
        Modified.reset();
        OriginalReader.reset();
        Original.reset();
        ExportArchive.reset();
    }

    TRunProgress& Progress;
    std::unique_ptr<TKtQvArchive> Modified;
    std::unique_ptr<TKtQvArchive> Original;
    std::unique_ptr<TKtQvArchive> ExportArchive;
    // Only for a comparison.
    std::unique_ptr<TStoredReader> ModifiedReader;
    std::unique_ptr<TStoredReader> OriginalReader;
    // One flag per file of the original: a modified file was held against it.
    std::vector<bool> Matched;
};

TArchiveComparer::TArchiveComparer(TResultList& list, TRunProgress& progress) : FList(list), FProgress(progress) {}

void TArchiveComparer::CompareAndExport(const std::string& originalPath, const std::string& modifiedPath,
                                        const std::string& exportPath) {
    const bool exporting = !exportPath.empty();
    if (FRunning) {
        // The list is being built or read: a second comparison would clear it
        // under the running one, and an export would write a partial list.
        if (!exporting) return;
        throw ECompareError("A comparison or export is still running; create the mod archive when it has finished");
    }
    if (exporting) RefuseInputAsTarget(originalPath, modifiedPath, exportPath);
    const TFlagHold running(FRunning);

    bool stale = TakeFreshness(originalPath, modifiedPath);
    if (!stale && !exporting) return;
    if (stale) ForgetList();

    TRun run(FProgress);
    run.Modified = OpenArchiveToRead(modifiedPath, kVariant);
    run.Original = OpenArchiveToRead(originalPath, kVariant);
    // Rewritten within one step of the stamp: the list's indexes may name
    // other files now.
    if (!stale && !SameTablesAs(run)) {
        stale = true;
        FListComplete = false;
        ForgetList();
    }
    // A reused list says how many entries the table needs, so room for them
    // is kept in front of the data and no file has to move while adding.
    if (exporting)
        run.ExportArchive =
            ForFile(exportPath, [&] { return run.Modified->CreateLike(exportPath, stale ? 0 : FList.Count()); });
    FProgress.SetPosition(0);
    FProgress.SetStep(1);
    FProgress.Show();

    if (stale) {
        if (!CompareFiles(run)) return;
        FListComplete = true;
        FComparedFrom = TablesOf(run);
    }
    if (exporting) ExportListed(run);
}

void TArchiveComparer::Forget() {
    if (FRunning) return;
    FListComplete = false;
    ForgetList();
}

void TArchiveComparer::ForgetList() {
    FList.Clear();
    FReasons.clear();
    FGone.clear();
    FComparedFrom = {};
}

TArchiveComparer::TComparedTables TArchiveComparer::TablesOf(const TRun& run) {
    const TKtQvFiles& modified = run.Modified->Files();
    const TKtQvFiles& original = run.Original->Files();
    const auto table = [](const TKtQvFiles& files) {
        return std::vector<uint8_t>(files.TableBytes().begin(), files.TableBytes().end());
    };
    return {table(modified), table(original), modified.KeptReadStream().Size(), original.KeptReadStream().Size()};
}

bool TArchiveComparer::SameTablesAs(const TRun& run) const {
    const TKtQvFiles& modified = run.Modified->Files();
    const TKtQvFiles& original = run.Original->Files();
    const auto same = [](std::span<const uint8_t> table, const std::vector<uint8_t>& kept) {
        return std::equal(table.begin(), table.end(), kept.begin(), kept.end());
    };
    return same(modified.TableBytes(), FComparedFrom.Modified) && same(original.TableBytes(), FComparedFrom.Original) &&
           modified.KeptReadStream().Size() == FComparedFrom.ModifiedLength &&
           original.KeptReadStream().Size() == FComparedFrom.OriginalLength;
}

// Remembers what this call compares and answers whether the list must be
// rebuilt. Only a comparison that ran to its end counts: after a failure or a
// quit the list is partial, and the next call compares again.
bool TArchiveComparer::TakeFreshness(const std::string& originalPath, const std::string& modifiedPath) {
    const int32_t originalAge = FileAgeOf(originalPath);
    const int32_t modifiedAge = FileAgeOf(modifiedPath);
    const bool stale = !FListComplete || originalPath != LastOriginalPath || modifiedPath != LastModifiedPath ||
                       originalAge != LastOriginalAge || modifiedAge != LastModifiedAge;
    LastOriginalPath = originalPath;
    LastModifiedPath = modifiedPath;
    LastOriginalAge = originalAge;
    LastModifiedAge = modifiedAge;
    if (stale) FListComplete = false;
    return stale;
}

// False when the user quit before the last file.
bool TArchiveComparer::CompareFiles(TRun& run) {
    run.ModifiedReader = std::make_unique<TStoredReader>(run.Modified->Files());
    run.OriginalReader = std::make_unique<TStoredReader>(run.Original->Files());
    run.Matched.assign(static_cast<size_t>(std::max(run.Original->Count(), 0)), false);
    const int32_t count = run.Modified->Count();
    FProgress.SetMax(count);
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = run.Modified->GetName(i);
        if (const auto reason = Difference(run, i, name)) {
            // Known before the entry shows, so a list can tell why at once.
            FReasons.emplace_back(i, *reason);
            FList.Append(name, i);
        }
        FProgress.StepIt();
        FProgress.ProcessMessages();
        if (FProgress.Terminated()) return false;
    }
    for (const int32_t index : FilesGoneFrom(*run.Original, *run.Modified, run.Matched))
        FGone.push_back({index, run.Original->GetName(index)});
    return true;
}

// Each modified file is held against one original file: the one at the same
// index when the names agree there (no lookup while both archives keep the
// same order), else the one of that name. Sizes first, so the bytes are
// read only when they can still be equal, and the original's only up to the
// first difference. Every modified file's stored bytes are checked to lie
// inside the archive, so a damaged entry in the modified archive never goes
// unseen; a new file's need not be read for that, and an export reads them
// once, when it copies them.
std::optional<TListReason> TArchiveComparer::Difference(TRun& run, int32_t index, const std::string& name) {
    TKtQvFiles& modified = run.Modified->Files();
    TKtQvFiles& original = run.Original->Files();
    int32_t match = index;
    bool found = index < original.Count() && SameTextAscii(name, original.EntryName(index));
    if (!found) found = original.FindByName(name, match);
    if (found) run.Matched[static_cast<size_t>(match)] = true;

    const int32_t size = modified.StoredSize(index);
    std::optional<TListReason> reason;
    if (!found)
        reason = TListReason::NewFile;
    else if (size != original.StoredSize(match))
        reason = TListReason::StoredSize;
    else if (modified.UnpackedSize(index) != original.UnpackedSize(match))
        reason = TListReason::UnpackedSize;

    run.ModifiedReader->Start(index, size);
    if (reason) return reason;
    run.OriginalReader->Start(match, size);
    for (int64_t done = 0; done < size;) {
        const auto piece = static_cast<size_t>(std::min<int64_t>(size - done, kPieceSize));
        const std::span<const uint8_t> modifiedBytes = run.ModifiedReader->NextPiece(piece);
        const std::span<const uint8_t> originalBytes = run.OriginalReader->NextPiece(piece);
        if (std::memcmp(modifiedBytes.data(), originalBytes.data(), piece) != 0) return TListReason::Content;
        done += static_cast<int64_t>(piece);
    }
    return std::nullopt;
}

// Works on the entries as they are when it starts: the user may delete
// entries from the pump meanwhile, and that must neither skip a file nor run
// past the end of the list. A new archive is filled in one go where that
// gives what adding the files one by one gives; that is, unless the table
// was made too small for them (the list was made again in this run).
void TArchiveComparer::ExportListed(TRun& run) {
    const std::vector<int32_t> indexes = ListedIndexes(*run.Modified);
    TKtQvFiles& modified = run.Modified->Files();
    TKtQvFiles& target = run.ExportArchive->Files();
    FProgress.SetPosition(0);
    FProgress.SetMax(static_cast<int32_t>(indexes.size()));
    const auto next = [this] {
        FProgress.StepIt();
        FProgress.ProcessMessages();
        return !FProgress.Terminated();
    };
    if (FillWithStored(target, *run.Modified, indexes, next)) return;
    // The new archive stays open for writing from the first file to the last.
    const TKtQvFiles::TWriteBatch batch(target);
    for (const int32_t i : indexes) {
        // The sizes first: the data stream is the archive's one kept handle.
        const TKtStoredForm form = StoredFormOf(modified, i);
        TKtStoredData data = modified.OpenStoredData(i);
        AddStored(target, run.Modified->GetName(i), data.Stream(), form);
        modified.CloseStoredData(i, data);
        if (!next()) return;
    }
}

// The list's values, each checked against the table before anything is
// written: a value past it means the list was not made from this archive.
std::vector<int32_t> TArchiveComparer::ListedIndexes(const TKtQvArchive& modified) const {
    const int32_t entries = FList.Count();
    std::vector<int32_t> indexes;
    indexes.reserve(static_cast<size_t>(entries));
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t index = FList.Value(k);
        if (index < 0 || index >= modified.Count())
            throw ECompareError(FormatText("List entry %d (%s) names file %d, but the modified archive has %d files", k,
                                           FList.Text(k).c_str(), index, modified.Count()));
        indexes.push_back(index);
    }
    return indexes;
}

std::optional<TListReason> TArchiveComparer::ReasonFor(int32_t value) const {
    const auto at = std::lower_bound(FReasons.begin(), FReasons.end(), value,
                                     [](const auto& entry, int32_t index) { return entry.first < index; });
    if (at == FReasons.end() || at->first != value) return std::nullopt;
    return at->second;
}

}  // namespace vantelm
