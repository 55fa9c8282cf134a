#include "archive/kinds/KeepingAdd.h"

#include <optional>

#include "archive/common/LodExceptions.h"
#include "archive/container/NameCompare.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/SameContent.h"
#include "archive/kinds/SharedFileNames.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

constexpr std::string_view kActExtension = ".act";

// Runs read with a reader on entry index, through a handle of its own on
// the archive file (or the one the archive keeps).
template <typename Read>
bool ReadingEntry(TKtQvArchive& archive, int32_t index, Read read) {
    TKtStoredData data = archive.Files().OpenStoredData(index, true);
    TKtEntryReader reader(archive, data.Stream());
    return read(reader);
}

// The palette record X that a palette file X.act goes to: the entry's index
// when the archive has no X.act and its X is a palette record.
std::optional<int32_t> BarePaletteFor(TKtQvArchive& archive, const TKtPreparedAdd& add) {
    TKtQvFiles& files = archive.Files();
    int32_t index = 0;
    if (add.Kind != TKtRecordKind::Palette || add.Name.size() <= kActExtension.size() ||
        files.FindByName(add.Name, index))
        return std::nullopt;
    const std::string bare = add.Name.substr(0, add.Name.size() - kActExtension.size());
    if (!files.FindByName(bare, index)) return std::nullopt;
    const bool palette = ReadingEntry(archive, index, [&](TKtEntryReader& reader) {
        return reader.WithinFile(index) && reader.Inspect(index).Kind == TKtRecordKind::Palette;
    });
    return palette ? std::optional<int32_t>(index) : std::nullopt;
}

// One of several entries whose files share a name: the file was prepared
// under the entry's own file name (so that a record holding its name holds
// that one) and goes to that entry, under its stored name.
TKtReadyAdd ReadyForSharedEntry(TKtQvArchive& archive, const TKtSharedEntry& entry, TKtPreparedAdd prepared,
                                const TKtAddRules& rules) {
    TKtReadyAdd ready;
    TKtPreparedAdd& add = ready.Add.emplace(std::move(prepared));
    TKtAddResult& result = ready.Result;
    result.Name = archive.GetName(entry.Index);
    result.ToBareName = entry.Info.Kind == TKtRecordKind::Palette && CompareNames(add.Name, result.Name) != 0;
    add.Name = result.Name;
    add.Entry = entry.Index;
    result.Outcome = TKtAddOutcome::Replaced;
    if (!rules.Force && HoldsPreparedContent(archive, entry.Index, add)) {
        result.Outcome = TKtAddOutcome::Unchanged;
        ready.Add.reset();
    }
    return ready;
}

}  // namespace

bool HoldsPreparedContent(TKtQvArchive& archive, int32_t index, const TKtPreparedAdd& add) {
    return ReadingEntry(archive, index, [&](TKtEntryReader& reader) {
        if (!reader.WithinFile(index)) return false;
        try {
            return SameContent(reader, index, archive, add);
        } catch (const EKtLodException&) {
            return false;  // the stored record does not decode: the add replaces it
        }
    });
}

TKtKeepingPlan PlanKeepingAdd(TKtQvArchive& archive, const std::string& name, int32_t paletteIndex,
                              const TKtAddRules& rules) {
    TKtKeepingPlan plan;
    plan.Shared = SharedNameEntry(archive, name);
    // The adder's own rule stores a palette X.act beside X.
    if (plan.Shared && plan.Shared->Info.Kind == TKtRecordKind::Palette && !rules.PaletteToBareName &&
        CompareNames(StoredNameOfAdded(archive, plan.Shared->FileName), archive.GetName(plan.Shared->Index)) != 0)
        plan.Shared.reset();
    plan.As.FileName = plan.Shared ? plan.Shared->FileName : name;
    // A sprite keeps the palette number of the sprite it replaces.
    if (plan.Shared && paletteIndex <= 0 && plan.Shared->Info.Kind == TKtRecordKind::Sprite &&
        plan.Shared->Info.Palette)
        paletteIndex = *plan.Shared->Info.Palette;
    plan.As.Palette = archive.PaletteForAdd(plan.As.FileName, paletteIndex);
    return plan;
}

TKtReadyAdd ReadyKeepingUnchanged(TKtQvArchive& archive, const TKtKeepingPlan& plan, TKtPreparedAdd prepared,
                                  const TKtAddRules& rules) {
    if (plan.Shared) return ReadyForSharedEntry(archive, *plan.Shared, std::move(prepared), rules);
    TKtReadyAdd ready;
    TKtPreparedAdd& add = ready.Add.emplace(std::move(prepared));
    TKtAddResult& result = ready.Result;
    int32_t index = 0;
    bool found = archive.Files().FindByName(add.Name, index);
    if (!found && rules.PaletteToBareName) {
        if (const std::optional<int32_t> bare = BarePaletteFor(archive, add)) {
            // Under the entry's own name; the record's name field is the bare name already.
            index = *bare;
            add.Name = archive.GetName(index);
            found = result.ToBareName = true;
        }
    }
    if (found && !rules.Force && HoldsPreparedContent(archive, index, add)) {
        result.Name = archive.GetName(index);
        result.Outcome = TKtAddOutcome::Unchanged;
        ready.Add.reset();
        return ready;
    }
    result.Name = add.Name;
    result.Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added;
    return ready;
}

TKtReadyAdd PrepareKeepingUnchanged(TKtQvArchive& archive, const std::string& name, TStream& stream, int64_t size,
                                    int32_t paletteIndex, const TKtAddRules& rules) {
    const TKtKeepingPlan plan = PlanKeepingAdd(archive, name, paletteIndex, rules);
    return ReadyKeepingUnchanged(archive, plan, archive.PrepareAdd(plan.As.FileName, stream, size, plan.As.Palette),
                                 rules);
}

TKtAddResult AddKeepingUnchanged(TKtQvArchive& archive, const std::string& name, TStream& stream, int64_t size,
                                 int32_t paletteIndex, const TKtAddRules& rules) {
    TKtReadyAdd ready = PrepareKeepingUnchanged(archive, name, stream, size, paletteIndex, rules);
    if (ready.Add) archive.StoreAdd(*ready.Add);
    return ready.Result;
}

}  // namespace vantelm
