#include "archive/kinds/AddRun.h"

#include <optional>

#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/PreparePipeline.h"
#include "archive/kinds/StepRelay.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

bool StopWanted(const TKtQvArchive& archive) {
    return archive.AddProgress != nullptr && archive.AddProgress->Terminated();
}

// Each item prepared and stored in turn, on this thread.
void RunInTurn(TKtQvArchive& archive, const std::vector<std::string>& items, const TKtAddSteps& steps,
               TKtAddReport& report) {
    for (size_t position = 0; position < items.size(); ++position) {
        report.ItemStarting(items[position], position);
        const std::unique_ptr<TKtPreparedItem> prepared =
            steps.Prepare ? steps.Prepare(position) : std::make_unique<TKtPreparedItem>();
        report.ItemDone(items[position], position, steps.Store(position, *prepared));
        if (StopWanted(archive)) return;
    }
}

// The items prepared on every core, stored in order on this thread. Leaving
// (stopping, or on a failure) stops the workers and drops what they
// prepared ahead.
void RunPrepared(TKtQvArchive& archive, const std::vector<std::string>& items, const TKtAddSteps& steps,
                 TKtAddReport& report) {
    TKtPreparePipeline<std::unique_ptr<TKtPreparedItem>> pipeline(items.size(), steps.Prepare);
    for (size_t position = 0; position < items.size(); ++position) {
        report.ItemStarting(items[position], position);
        const std::unique_ptr<TKtPreparedItem> prepared = pipeline.Next(steps.WhileWaiting);
        report.ItemDone(items[position], position, steps.Store(position, *prepared));
        if (StopWanted(archive)) return;
    }
}

// A file of the run, opened and prepared.
struct TFileAdd final : TKtPreparedItem {
    std::unique_ptr<TFileStream> Input;
    TKtPrepareAs As;
    std::optional<TKtPreparedAdd> Add;
    // Raised when stored, unless what the file is prepared under changed.
    std::exception_ptr Failure;
};

// The adder's own rule: the file stored whatever the entry of its name holds.
TKtAddResult StoreAlways(TKtQvArchive& archive, const TKtPreparedAdd& add) {
    int32_t index = 0;
    const bool found = archive.Files().FindByName(add.Name, index);
    archive.StoreAdd(add);
    return {.Name = add.Name, .Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added};
}

// The files of a request: each prepared on a worker with the archive's
// twin under what the archive said before the run, and stored under what it
// says when the file's turn comes. The two differ only where an earlier
// file of the run changed it (a sprite of the same name, say): that file is
// prepared again, so that the run stores what adding one file at a time does.
class TFileRun {
public:
    TFileRun(TKtQvArchive& archive, const TKtAddRequest& request);

    TKtAddSteps Steps();

private:
    TKtAddStep Step(size_t position) const {
        return {FRequest.ArchivePath, FRequest.Files[position], position, FRequest.Files.size()};
    }
    std::unique_ptr<TFileStream> Open(size_t position) const {
        return std::make_unique<TFileStream>(FRequest.Files[position], fmOpenRead | fmShareDenyWrite);
    }
    TKtKeepingPlan PlanOf(size_t position) const;
    // Whether the archive still says what the file was prepared under.
    bool PreparedAsPlanned(size_t position, const TFileAdd& file);
    std::unique_ptr<TKtPreparedItem> Prepare(size_t position);
    TKtAddResult Store(size_t position, TFileAdd& file);

    TKtQvArchive& FArchive;
    const TKtAddRequest& FRequest;
    std::unique_ptr<TKtQvArchive> FTwin;
    std::optional<TKtStepRelay> FRelay;
    // What each file is prepared under; none where asking failed: the file
    // is then prepared when stored, and the failure raised there.
    std::vector<std::optional<TKtPrepareAs>> FPlanned;
};

TFileRun::TFileRun(TKtQvArchive& archive, const TKtAddRequest& request)
    : FArchive(archive), FRequest(request), FTwin(archive.PreparingTwin()) {
    if (request.Progress != nullptr) FRelay.emplace(*request.Progress, PreparingWindow());
    FTwin->AddProgress = FRelay ? &*FRelay : nullptr;
    FPlanned.resize(request.Files.size());
    for (size_t position = 0; position < request.Files.size(); ++position) {
        try {
            FPlanned[position] = PlanOf(position).As;
        } catch (const std::exception&) {
            // Asked again, and raised, in the file's turn.
        }
    }
}

TKtAddSteps TFileRun::Steps() {
    TKtAddSteps steps;
    steps.Prepare = [this](size_t position) { return Prepare(position); };
    steps.Store = [this](size_t position, TKtPreparedItem& item) {
        return Store(position, static_cast<TFileAdd&>(item));
    };
    if (FRelay) steps.WhileWaiting = [this](size_t position) { FRelay->ShowStepsOf(position); };
    return steps;
}

TKtKeepingPlan TFileRun::PlanOf(size_t position) const {
    const std::string name = ExtractFileName(FRequest.Files[position]);
    if (FRequest.KeepUnchanged) return PlanKeepingAdd(FArchive, name, FRequest.PaletteIndex, FRequest.Rules);
    return {.As = {name, FArchive.PaletteForAdd(name, FRequest.PaletteIndex)}};
}

std::unique_ptr<TKtPreparedItem> TFileRun::Prepare(size_t position) {
    auto file = std::make_unique<TFileAdd>();
    if (!FPlanned[position]) return file;
    file->As = *FPlanned[position];
    std::optional<TKtStepRelay::TPreparing> preparing;
    if (FRelay) preparing.emplace(*FRelay, position);
    try {
        AddStepExplained(
            *FTwin, Step(position), [&] { file->Input = Open(position); },
            [&] { file->Add.emplace(FTwin->PrepareAdd(file->As.FileName, *file->Input, -1, file->As.Palette)); });
    } catch (...) {
        file->Failure = std::current_exception();
    }
    return file;
}

bool TFileRun::PreparedAsPlanned(size_t position, const TFileAdd& file) {
    if (!FPlanned[position]) return false;
    try {
        return PlanOf(position).As == file.As;
    } catch (const std::exception&) {
        return false;  // the store asks again, and raises it
    }
}

TKtAddResult TFileRun::Store(size_t position, TFileAdd& file) {
    if (file.Failure) {
        // The file failed as it would fail now: the failure stands as explained.
        if (PreparedAsPlanned(position, file)) std::rethrow_exception(file.Failure);
        file.Input.reset();
        file.Add.reset();
        file.Failure = nullptr;
    }
    TKtAddResult result;
    AddStepExplained(
        FArchive, Step(position),
        [&] {
            if (file.Input == nullptr) file.Input = Open(position);
        },
        [&] {
            const TKtKeepingPlan plan = PlanOf(position);
            if (!file.Add || plan.As != file.As) {
                file.Input->SetPosition(0);
                file.Add.emplace(FArchive.PrepareAdd(plan.As.FileName, *file.Input, -1, plan.As.Palette));
            }
            result = FRequest.KeepUnchanged
                         ? StoreKeepingUnchanged(FArchive, plan, std::move(*file.Add), FRequest.Rules)
                         : StoreAlways(FArchive, *file.Add);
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
    // A lone item gains nothing from workers; its own conversion may split.
    if (steps.Prepare && items.size() > 1)
        RunPrepared(archive, items, steps, report);
    else
        RunInTurn(archive, items, steps, report);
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
