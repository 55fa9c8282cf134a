#include "archive/kinds/AddRun.h"

#include <optional>

#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/PreparePipeline.h"
#include "archive/kinds/PreparedFile.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

bool StopWanted(const TKtQvArchive& archive) {
    return archive.AddProgress != nullptr && archive.AddProgress->Terminated();
}

// The adder's own rule: the file stored whatever the entry of its name holds.
TKtAddResult StoreAlways(TKtQvArchive& archive, const TKtPreparedAdd& add) {
    int32_t index = 0;
    const bool found = archive.Files().FindByName(add.Name, index);
    archive.StoreAdd(add);
    return {.Name = add.Name, .Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added};
}

// The files of a request, each prepared on a worker (PreparedFile.h).
class TFileRun {
public:
    TFileRun(TKtQvArchive& archive, const TKtAddRequest& request);

    TKtAddSteps Steps();

private:
    TKtAddStep Step(size_t position) const {
        return {FRequest.ArchivePath, FRequest.Files[position], position, FRequest.Files.size()};
    }
    TKtKeepingPlan PlanOf(size_t position) const;
    TKtAddResult Store(size_t position, TKtPreparedFile& file);

    TKtQvArchive& FArchive;
    const TKtAddRequest& FRequest;
    TKtPreparingTwin FTwin;
    std::vector<std::optional<TKtPrepareAs>> FPlanned;  // PlanEach's
};

TFileRun::TFileRun(TKtQvArchive& archive, const TKtAddRequest& request)
    : FArchive(archive), FRequest(request), FTwin(archive, request.Progress) {
    FPlanned = PlanEach(request.Files.size(), [this](size_t position) { return PlanOf(position).As; });
}

TKtAddSteps TFileRun::Steps() {
    TKtAddSteps steps;
    steps.Prepare = [this](size_t position) {
        auto file = std::make_unique<TKtPreparedFile>();
        if (FPlanned[position]) FTwin.Prepare(Step(position), *FPlanned[position], *file);
        return file;
    };
    steps.Store = [this](size_t position, TKtPreparedItem& item) {
        return Store(position, static_cast<TKtPreparedFile&>(item));
    };
    steps.WhileWaiting = FTwin.WhileWaiting();
    return steps;
}

TKtKeepingPlan TFileRun::PlanOf(size_t position) const {
    const std::string name = ExtractFileName(FRequest.Files[position]);
    if (FRequest.KeepUnchanged) return PlanKeepingAdd(FArchive, name, FRequest.PaletteIndex, FRequest.Rules);
    return {.As = {name, FArchive.PaletteForAdd(name, FRequest.PaletteIndex)}};
}

TKtAddResult TFileRun::Store(size_t position, TKtPreparedFile& file) {
    RaiseFailureThatStands(file, [&] { return PlanOf(position).As; });
    TKtAddResult result;
    AddStepExplained(
        FArchive, Step(position), [&] { OpenUnopened(file, FRequest.Files[position]); },
        [&] {
            const TKtKeepingPlan plan = PlanOf(position);
            TKtPreparedAdd& add = PreparedAs(FArchive, file, plan.As);
            result = FRequest.KeepUnchanged ? StoreKeepingUnchanged(FArchive, plan, std::move(add), FRequest.Rules)
                                            : StoreAlways(FArchive, add);
        });
    return result;
}

}  // namespace

void TKtAddTally::ItemDone(const std::string&, size_t, const TKtAddResult& result) {
    switch (result.Outcome) {
        case TKtAddOutcome::Added: ++Added; break;
        case TKtAddOutcome::Replaced: ++Replaced; break;
        case TKtAddOutcome::Unchanged: ++Unchanged; break;
    }
}

void RunAdds(TKtQvArchive& archive, const std::vector<std::string>& items, const TKtAddSteps& steps,
             TKtAddReport& report) {
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive.Files());
    // Leaving (a stop, a failure) stops the workers and drops what they
    // prepared ahead. A lone item gains nothing from them; its own
    // conversion may split.
    std::optional<TKtPreparePipeline<std::unique_ptr<TKtPreparedItem>>> pipeline;
    if (steps.Prepare && items.size() > 1) pipeline.emplace(items.size(), steps.Prepare);
    for (size_t position = 0; position < items.size(); ++position) {
        report.ItemStarting(items[position], position);
        const std::unique_ptr<TKtPreparedItem> prepared = pipeline        ? pipeline->Next(steps.WhileWaiting)
                                                          : steps.Prepare ? steps.Prepare(position)
                                                                          : std::make_unique<TKtPreparedItem>();
        report.ItemDone(items[position], position, steps.Store(position, *prepared));
        if (StopWanted(archive)) return;
    }
}

void RunAdds(TKtQvArchive& archive, const std::vector<std::string>& items,
             const std::function<TKtAddResult(size_t position)>& store, TKtAddReport& report) {
    RunAdds(archive, items, {.Store = [&store](size_t position, TKtPreparedItem&) { return store(position); }}, report);
}

void AddFiles(const TKtAddRequest& request, TKtAddReport& report) {
    AddFiles(*OpenArchive(request.ArchivePath, TKtVariant::Adder), request, report);
}

void AddFiles(TKtQvArchive& archive, const TKtAddRequest& request, TKtAddReport& report) {
    archive.AddProgress = request.Progress;
    TFileRun run(archive, request);
    RunAdds(archive, request.Files, run.Steps(), report);
}

}  // namespace vantelm
