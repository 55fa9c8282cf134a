#include "archive/kinds/AddRun.h"

#include <exception>
#include <optional>

#include "archive/kinds/AddGroup.h"
#include "archive/kinds/ExplainedFailure.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// The adder's own rule: the file stored whatever the entry of its name holds.
TKtReadyAdd PrepareAlways(TKtQvArchive& archive, const std::string& name, TStream& input, int32_t paletteIndex) {
    TKtReadyAdd ready;
    const TKtPreparedAdd& add = ready.Add.emplace(archive.PrepareAdd(name, input, -1, paletteIndex));
    int32_t index = 0;
    const bool found = archive.Files().FindByName(add.Name, index);
    ready.Result = {.Name = add.Name, .Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added};
    return ready;
}

// Stores the group and reports its items; when the store fails, the items
// before the one it failed at, then the failure, explained for that item.
void StoreGroup(TKtQvArchive& archive, const TKtAddItems& run, TKtAddGroup& group, TKtAddReport& report) {
    std::vector<size_t> owners;
    const std::vector<const TKtPreparedAdd*> adds = group.Adds(owners);
    std::vector<int32_t> indexes;
    std::exception_ptr failure;
    try {
        if (!adds.empty()) archive.StoreAdds(adds, indexes);
    } catch (...) {
        failure = std::current_exception();
    }
    const size_t done = failure ? owners[std::min(indexes.size(), owners.size() - 1)] : group.Size();
    for (size_t k = 0; k < done; ++k)
        report.ItemDone(run.Items[group.Position(k)], group.Position(k), group.Item(k).Result);
    if (failure) {
        const size_t position = group.Position(done);
        group.Clear();
        AddStepExplained(
            archive, {run.ArchivePath, run.Items[position], position, run.Items.size()}, [] {},
            [&] { std::rethrow_exception(failure); });
    }
    group.Clear();
}

}  // namespace

void TKtAddTally::ItemDone(const std::string&, size_t, const TKtAddResult& result) {
    switch (result.Outcome) {
        case TKtAddOutcome::Added: ++Added; break;
        case TKtAddOutcome::Replaced: ++Replaced; break;
        case TKtAddOutcome::Unchanged: ++Unchanged; break;
    }
}

void RunAdds(TKtQvArchive& archive, const TKtAddItems& run, TKtAddReport& report) {
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive.Files());
    TKtAddGroup group;
    for (size_t position = 0; position < run.Items.size(); ++position) {
        const std::vector<std::string> names = run.NamesOf(position);
        if (!group.Takes(names)) StoreGroup(archive, run, group, report);
        report.ItemStarting(run.Items[position], position);
        std::optional<TKtReadyAdd> ready;
        try {
            ready.emplace(run.Prepare(position));
        } catch (...) {
            // The items before it stay added; a failure to store them is the one told.
            StoreGroup(archive, run, group, report);
            throw;
        }
        group.Add(position, std::move(*ready), names);
    }
    StoreGroup(archive, run, group, report);
}

void AddFiles(const TKtAddRequest& request, TKtAddReport& report) {
    AddFiles(*OpenArchive(request.ArchivePath, TKtVariant::Adder), request, report);
}

void AddFiles(TKtQvArchive& archive, const TKtAddRequest& request, TKtAddReport& report) {
    archive.AddProgress = request.Progress;
    const auto prepare = [&](size_t position) {
        const std::string& file = request.Files[position];
        const TKtAddStep step{request.ArchivePath, file, position, request.Files.size()};
        return PrepareFileExplained(archive, step, [&](TStream& input) {
            const std::string name = ExtractFileName(file);
            return request.KeepUnchanged
                       ? PrepareKeepingUnchanged(archive, name, input, -1, request.PaletteIndex, request.Rules)
                       : PrepareAlways(archive, name, input, request.PaletteIndex);
        });
    };
    const TKtAddItems items{
        .ArchivePath = request.ArchivePath,
        .Items = request.Files,
        .NamesOf = [&](size_t position) { return std::vector<std::string>{ExtractFileName(request.Files[position])}; },
        .Prepare = prepare};
    RunAdds(archive, items, report);
}

}  // namespace vantelm
