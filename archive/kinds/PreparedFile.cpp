/*
 * Splits each add into work done ahead on the archive's twin and a store that checks whether that
 * work still applies. Prepare leaves an add or an exception in the file's record, together with
 * the answers it worked from. The storing side needs RaiseFailureThatStands, OpenUnopened and
 * PreparedAs in that order, since the first may close the input and the last reads it.
 */
#include "archive/kinds/PreparedFile.h"

#include "archive/kinds/PreparePipeline.h"

namespace vantelm {

TKtPreparingTwin::TKtPreparingTwin(TKtQvArchive& archive, TRunProgress* progress) : FTwin(archive.PreparingTwin()) {
    if (progress != nullptr) FRelay.emplace(*progress, PreparingWindow());
    // The twin holds a plain pointer into FRelay, so this object must stay in place while the twin
    // is used.
    FTwin->AddProgress = FRelay ? &*FRelay : nullptr;
}

void TKtPreparingTwin::Prepare(const TKtAddStep& step, const TKtPrepareAs& as, TKtPreparedFile& file,
                               const std::function<bool()>& instead) {
    // Set before the file is opened, because a failure kept below is later judged by comparing As.
    file.As = as;
    std::optional<TKtStepRelay::TPreparing> preparing;
    if (FRelay) preparing.emplace(*FRelay, step.Position);
    try {
        AddStepExplained(
            *FTwin, step, [&] { file.Input = std::make_unique<TFileStream>(step.File, fmOpenRead | fmShareDenyWrite); },
            [&] {
                if (!instead || !instead())
                    file.Add.emplace(FTwin->PrepareAdd(as.FileName, *file.Input, -1, as.Palette));
            });
    } catch (...) {
        file.Failure = std::current_exception();
    }
}

std::function<void(size_t position)> TKtPreparingTwin::WhileWaiting() {
    if (!FRelay) return {};
    return [this](size_t position) { FRelay->ShowStepsOf(position); };
}

std::vector<std::optional<TKtPrepareAs>> PlanEach(size_t count, const std::function<TKtPrepareAs(size_t)>& asOf) {
    std::vector<std::optional<TKtPrepareAs>> planned(count);
    for (size_t position = 0; position < count; ++position) {
        try {
            planned[position] = asOf(position);
        } catch (const std::exception&) {
            // Asked again, and raised, in the file's turn.
        }
    }
    return planned;
}

void OpenUnopened(TKtPreparedFile& file, const std::string& path) {
    if (file.Input == nullptr) file.Input = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyWrite);
}

void RaiseFailureThatStands(TKtPreparedFile& file, const std::function<TKtPrepareAs()>& asNow) {
    if (!file.Failure) return;
    bool stands = false;
    try {
        stands = file.As && asNow() == *file.As;
    } catch (const std::exception&) {
        // The store asks again, and raises what it raises, explained.
    }
    // Rethrown outside the try, whose handler could otherwise swallow a failure that stands.
    if (stands) std::rethrow_exception(file.Failure);
    file.Input.reset();
    file.As.reset();
    file.Add.reset();
    file.Failure = nullptr;
}

TKtPreparedAdd& PreparedAs(TKtQvArchive& archive, TKtPreparedFile& file, const TKtPrepareAs& as) {
    if (!file.Add || !file.As || *file.As != as) {
        // An earlier preparation may have left the input part-way through, so reading starts over.
        file.Input->SetPosition(0);
        file.As = as;
        file.Add.emplace(archive.PrepareAdd(as.FileName, *file.Input, -1, as.Palette));
    }
    return *file.Add;
}

}  // namespace vantelm
