// A file of a run of adds, opened and prepared ahead on a worker with the
// archive's twin (TKtQvArchive::PreparingTwin) under what the archive said
// before the run (TKtPrepareAs), then stored under what the archive says
// when the file's turn comes. The two differ only where an earlier file of
// the run changed it (a sprite of the same name, say): that file is
// prepared again, so that the run stores what adding one file at a time
// stores.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/kinds/AddRun.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/StepRelay.h"
#include "platform/FileStream.h"

namespace vantelm {

struct TKtPreparedFile : TKtPreparedItem {
    std::unique_ptr<TFileStream> Input;
    std::optional<TKtPrepareAs> As;  // none: prepared when stored
    std::optional<TKtPreparedAdd> Add;
    std::exception_ptr Failure;  // raised when stored, if it still stands
};

// The twin of a run's archive, and the steps of its preparations told to
// the run's progress.
class TKtPreparingTwin {
public:
    TKtPreparingTwin(TKtQvArchive& archive, TRunProgress* progress);

    // On a worker: opens step.File into file and prepares it as as says,
    // unless instead, run first on the opened file, answers that it needs
    // no preparing; what fails is kept in file, explained as the add
    // explains it.
    void Prepare(const TKtAddStep& step, const TKtPrepareAs& as, TKtPreparedFile& file,
                 const std::function<bool()>& instead = {});
    // For TKtAddSteps::WhileWaiting.
    std::function<void(size_t position)> WhileWaiting();

private:
    std::unique_ptr<TKtQvArchive> FTwin;
    std::optional<TKtStepRelay> FRelay;
};

// What each of count files is prepared under, asked of the archive before
// the run; none where asking failed: that file is prepared when stored,
// where the failure is raised.
std::vector<std::optional<TKtPrepareAs>> PlanEach(size_t count, const std::function<TKtPrepareAs(size_t)>& asOf);
// Opens the file of a store when no worker did.
void OpenUnopened(TKtPreparedFile& file, const std::string& path);
// Before the store: raises the file's failure when it was prepared as
// asNow answers (it failed as it would fail now); else forgets what the
// worker did, and the store prepares the file itself.
void RaiseFailureThatStands(TKtPreparedFile& file, const std::function<TKtPrepareAs()>& asNow);
// In the store: the file's add, prepared again with archive unless the
// worker prepared it as as says.
TKtPreparedAdd& PreparedAs(TKtQvArchive& archive, TKtPreparedFile& file, const TKtPrepareAs& as);

}  // namespace vantelm
