/*
 * Merges the entries of several source archives into a target, copying each in the form it is
 * stored in. The constructor opens the archives, checks that the sources fit and picks one winning
 * entry for each name into FEntries. Run hands those to RunAdds, which calls Prepare for each in
 * turn; a position there is an index into FEntries. The sources stay open in between, since
 * Prepare reads from them.
 */
#include "archive/kinds/ArchiveMerge.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/KindMatch.h"
#include "archive/kinds/StoredCopy.h"

namespace vantelm {

namespace {

constexpr int64_t kPieceSize = 64 * 1024;

// Names compare with the ASCII letters folded, as the table's lookup does.
std::string NameKey(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Compares from where both streams stand and leaves them moved on, so a caller that needs a
// position again must restore it. A size of 0 counts as the same.
bool SameBytes(TStream& a, TStream& b, int64_t size) {
    std::vector<uint8_t> pieceA(static_cast<size_t>(std::min(size, kPieceSize)));
    std::vector<uint8_t> pieceB(pieceA.size());
    for (int64_t done = 0; done < size;) {
        const int64_t piece = std::min(size - done, kPieceSize);
        a.ReadBuffer(pieceA.data(), piece);
        b.ReadBuffer(pieceB.data(), piece);
        if (std::memcmp(pieceA.data(), pieceB.data(), static_cast<size_t>(piece)) != 0) return false;
        done += piece;
    }
    return true;
}

// Whether entry index of target stores what data holds, in the same form.
bool HoldsStored(TKtQvFiles& target, int32_t index, const TKtStoredForm& form, TStream& data) {
    // A negative unpacked size marks data stored without packing.
    const bool packed = form.UnpackedSize >= 0;
    // What the table tells is compared first, so that data is read only when sizes and packing
    // already agree.
    if (target.StoredSize(index) != form.Size || target.IsPacked(index) != packed ||
        (packed && target.UnpackedSize(index) != form.UnpackedSize))
        return false;
    // An entry running past the target's data cannot be read whole. It counts as different, so the
    // merge replaces it and does not fail on it.
    if (int64_t{target.DataOffset(index)} + form.Size > target.EndOfData()) return false;
    // The caller stores from this same stream when the bytes differ, so it must stand where it
    // stood before the comparison.
    const int64_t at = data.Position();
    TKtStoredData held = target.OpenStoredData(index, true);
    const bool same = SameBytes(held.Stream(), data, form.Size);
    data.SetPosition(at);
    return same;
}

}  // namespace

TKtMerge::TKtMerge(const TKtMergeRequest& request) : FRequest(request) {
    FTarget = OpenArchive(request.TargetPath, TKtVariant::Adder);
    for (const std::string& path : request.SourcePaths) {
        FSources.push_back(OpenArchiveToRead(path, TKtVariant::Adder));
        // Each source is checked before Run stores anything, so one that does not fit stops the
        // merge with the target's entries as they were.
        ForFile(path, [&] { CheckEntriesFit(*FSources.back(), *FTarget, request.AnyDirectory); });
    }
    // The winner of each name: the last source's first entry of it.
    std::unordered_map<std::string, std::pair<size_t, int32_t>> winners;
    for (size_t s = 0; s < FSources.size(); ++s)
        for (int32_t i = 0; i < FSources[s]->Count(); ++i) {
            // With "Foo" at 3 in source 0, and "foo" at 1 and 5 in source 1, the winner goes from
            // {0, 3} to {1, 1}; entry 5 comes from the same source and changes nothing.
            auto [at, added] = winners.try_emplace(NameKey(FSources[s]->GetName(i)), s, i);
            if (!added && at->second.first != s) at->second = {s, i};
        }
    // The map has no order of its own, so the sources are walked again: entries are stored by
    // source, then by table position.
    for (size_t s = 0; s < FSources.size(); ++s)
        for (int32_t i = 0; i < FSources[s]->Count(); ++i) {
            std::string name = FSources[s]->GetName(i);
            if (winners.at(NameKey(name)) == std::pair<size_t, int32_t>{s, i}) FEntries.push_back({s, i, name});
        }
}

TKtMerge::~TKtMerge() = default;

void TKtMerge::Run(TKtAddReport& report) {
    // There is no PrepareAhead, so all the work is done in the item's turn and the prepared item
    // passed in is empty.
    TKtAddItems items{.ArchivePath = FRequest.TargetPath,
                      .NamesOf = [this](size_t position) { return std::vector<std::string>{FEntries[position].Name}; },
                      .Prepare = [this](size_t position, TKtPreparedItem&) { return Prepare(position); }};
    items.Items.reserve(FEntries.size());
    // Items are named by their source's path, so entries of one source share a name in the report
    // and differ by position.
    for (const TKtMergeEntry& entry : FEntries) items.Items.push_back(FRequest.SourcePaths[entry.Source]);
    RunAdds(*FTarget, items, report);
}

TKtReadyAdd TKtMerge::Prepare(size_t position) {
    const TKtMergeEntry& entry = FEntries[position];
    TKtQvFiles& source = FSources[entry.Source]->Files();
    TKtQvFiles& target = FTarget->Files();
    TKtReadyAdd ready;
    ready.Result.Name = entry.Name;
    TKtStoredForm form;
    const std::string& sourcePath = FRequest.SourcePaths[entry.Source];
    AddStepExplained(
        *FTarget, {FRequest.TargetPath, sourcePath, position, FEntries.size()},
        [&] {
            form = StoredFormOf(source, entry.Index);
            // Kept in ready, so that the stream outlives this call together with the add made from
            // it.
            ready.Stored = std::make_unique<TKtStoredData>(source.OpenStoredData(entry.Index));
        },
        [&] {
            int32_t index = 0;
            const bool found = target.FindByName(entry.Name, index);
            TStream& data = ready.Stored->Stream();
            if (found && HoldsStored(target, index, form, data)) {
                // The name reported is the target's own, whose letters may differ in case from the
                // source's.
                ready.Result = {.Name = FTarget->GetName(index), .Outcome = TKtAddOutcome::Unchanged};
                // Nothing will be stored, so the source's data is let go at once; without an Add,
                // the entry is only reported.
                ready.Stored.reset();
                return;
            }
            ready.Add.emplace(PreparedStored(entry.Name, data, form.Size, form.UnpackedSize));
            ready.Result.Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added;
        });
    return ready;
}

}  // namespace vantelm
