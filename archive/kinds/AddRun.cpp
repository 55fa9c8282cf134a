#include "archive/kinds/AddRun.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "archive/kinds/AddGroup.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/PreparePipeline.h"
#include "archive/kinds/PreparedFile.h"
#include "platform/KeptMemory.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

bool StopWanted(const TKtQvArchive& archive) {
    return archive.AddProgress != nullptr && archive.AddProgress->Terminated();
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

// The items a run prepares ahead on workers, handed out in order; or, for
// a lone item or a run that prepares nothing ahead, made here in turn.
class TAheadItems {
public:
    explicit TAheadItems(const TKtAddItems& run) : FRun(run) {
        // A lone item gains nothing from workers; its own conversion may split.
        if (!run.PrepareAhead || run.Items.size() <= 1) return;
        FKept.emplace();
        FPipeline.emplace(run.Items.size(), run.PrepareAhead);
    }
    std::unique_ptr<TKtPreparedItem> Next(size_t position) {
        if (FPipeline) return FPipeline->Next(FRun.WhileWaiting);
        return FRun.PrepareAhead ? FRun.PrepareAhead(position) : std::make_unique<TKtPreparedItem>();
    }
    // The workers end with the item each prepares: nothing after is wanted.
    void Stop() noexcept {
        if (FPipeline) FPipeline->Stop();
    }

private:
    const TKtAddItems& FRun;
    std::optional<TKeptFreedMemory> FKept;  // while the workers run
    std::optional<TKtPreparePipeline<std::unique_ptr<TKtPreparedItem>>> FPipeline;
};

// The adder's own rule: the file stored whatever the entry of its name holds.
TKtReadyAdd ReadyAlways(TKtQvArchive& archive, TKtPreparedAdd prepared) {
    TKtReadyAdd ready;
    const TKtPreparedAdd& add = ready.Add.emplace(std::move(prepared));
    int32_t index = 0;
    const bool found = archive.Files().FindByName(add.Name, index);
    ready.Result = {.Name = add.Name, .Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added};
    return ready;
}

// The files of a request, each prepared on a worker (PreparedFile.h).
class TFileRun {
public:
    TFileRun(TKtQvArchive& archive, const TKtAddRequest& request);

    TKtAddItems Items();

private:
    TKtAddStep Step(size_t position) const {
        return {FRequest.ArchivePath, FRequest.Files[position], position, FRequest.Files.size()};
    }
    TKtKeepingPlan PlanOf(size_t position) const;
    TKtReadyAdd Ready(size_t position, TKtPreparedFile& file);

    TKtQvArchive& FArchive;
    const TKtAddRequest& FRequest;
    TKtPreparingTwin FTwin;
    std::vector<std::optional<TKtPrepareAs>> FPlanned;  // PlanEach's; none: nothing is prepared ahead
};

TFileRun::TFileRun(TKtQvArchive& archive, const TKtAddRequest& request)
    : FArchive(archive), FRequest(request), FTwin(archive, request.Progress) {
    // Files stored as they are only need opening: workers would cost more
    // than they do.
    const bool converts = std::any_of(request.Files.begin(), request.Files.end(), [&](const std::string& file) {
        return archive.ConvertsOnAdd(ExtractFileName(file));
    });
    if (converts) FPlanned = PlanEach(request.Files.size(), [this](size_t position) { return PlanOf(position).As; });
}

TKtAddItems TFileRun::Items() {
    TKtAddItems items{.ArchivePath = FRequest.ArchivePath, .Items = FRequest.Files};
    items.NamesOf = [this](size_t position) {
        return std::vector<std::string>{ExtractFileName(FRequest.Files[position])};
    };
    if (!FPlanned.empty())
        items.PrepareAhead = [this](size_t position) {
            auto file = std::make_unique<TKtPreparedFile>();
            if (FPlanned[position]) FTwin.Prepare(Step(position), *FPlanned[position], *file);
            return file;
        };
    items.Prepare = [this](size_t position, TKtPreparedItem& item) {
        auto* file = dynamic_cast<TKtPreparedFile*>(&item);
        TKtPreparedFile unprepared;
        return Ready(position, file != nullptr ? *file : unprepared);
    };
    items.WhileWaiting = FTwin.WhileWaiting();
    return items;
}

TKtKeepingPlan TFileRun::PlanOf(size_t position) const {
    const std::string name = ExtractFileName(FRequest.Files[position]);
    if (FRequest.KeepUnchanged) return PlanKeepingAdd(FArchive, name, FRequest.PaletteIndex, FRequest.Rules);
    return {.As = {name, FArchive.PaletteForAdd(name, FRequest.PaletteIndex)}};
}

TKtReadyAdd TFileRun::Ready(size_t position, TKtPreparedFile& file) {
    RaiseFailureThatStands(file, [&] { return PlanOf(position).As; });
    std::optional<TKtReadyAdd> ready;
    AddStepExplained(
        FArchive, Step(position), [&] { OpenUnopened(file, FRequest.Files[position]); },
        [&] {
            const TKtKeepingPlan plan = PlanOf(position);
            TKtPreparedAdd add = std::move(PreparedAs(FArchive, file, plan.As));
            ready.emplace(FRequest.KeepUnchanged ? ReadyKeepingUnchanged(FArchive, plan, std::move(add), FRequest.Rules)
                                                 : ReadyAlways(FArchive, std::move(add)));
        });
    // What a file stored as it is stores is read from the file then.
    if (ready->Add && ready->Add->Source == file.Input.get()) ready->Input = std::move(file.Input);
    return std::move(*ready);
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
    // Leaving (a stop, a failure) stops the workers and drops what they
    // prepared ahead.
    TAheadItems ahead(run);
    for (size_t position = 0; position < run.Items.size(); ++position) {
        const std::vector<std::string> names = run.NamesOf(position);
        if (!group.Takes(names)) StoreGroup(archive, run, group, report);
        report.ItemStarting(run.Items[position], position);
        std::optional<TKtReadyAdd> ready;
        try {
            ready.emplace(run.Prepare(position, *ahead.Next(position)));
        } catch (...) {
            // The items before it stay added; a failure to store them is the one told.
            ahead.Stop();
            StoreGroup(archive, run, group, report);
            throw;
        }
        group.Add(position, std::move(*ready), names);
        if (StopWanted(archive)) break;
    }
    ahead.Stop();
    StoreGroup(archive, run, group, report);
}

void AddFiles(const TKtAddRequest& request, TKtAddReport& report) {
    AddFiles(*OpenArchive(request.ArchivePath, TKtVariant::Adder), request, report);
}

void AddFiles(TKtQvArchive& archive, const TKtAddRequest& request, TKtAddReport& report) {
    archive.AddProgress = request.Progress;
    TFileRun run(archive, request);
    RunAdds(archive, run.Items(), report);
}

}  // namespace vantelm
