#include "archive/kinds/AddRun.h"

#include "archive/kinds/ExplainedFailure.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// The adder's own rule: the file stored whatever the entry of its name holds.
TKtAddResult AddAlways(TKtQvArchive& archive, const std::string& name, TStream& input, int32_t paletteIndex) {
    const TKtPreparedAdd add = archive.PrepareAdd(name, input, -1, paletteIndex);
    int32_t index = 0;
    const bool found = archive.Files().FindByName(add.Name, index);
    archive.StoreAdd(add);
    return {.Name = add.Name, .Outcome = found ? TKtAddOutcome::Replaced : TKtAddOutcome::Added};
}

}  // namespace

void TKtAddTally::ItemDone(const std::string&, size_t, const TKtAddResult& result) {
    switch (result.Outcome) {
        case TKtAddOutcome::Added: ++Added; break;
        case TKtAddOutcome::Replaced: ++Replaced; break;
        case TKtAddOutcome::Unchanged: ++Unchanged; break;
    }
}

void RunAdds(TKtQvArchive& archive, const std::vector<std::string>& items,
             const std::function<TKtAddResult(size_t position)>& store, TKtAddReport& report) {
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive.Files());
    for (size_t position = 0; position < items.size(); ++position) {
        report.ItemStarting(items[position], position);
        const TKtAddResult result = store(position);
        report.ItemDone(items[position], position, result);
    }
}

void AddFiles(const TKtAddRequest& request, TKtAddReport& report) {
    AddFiles(*OpenArchive(request.ArchivePath, TKtVariant::Adder), request, report);
}

void AddFiles(TKtQvArchive& archive, const TKtAddRequest& request, TKtAddReport& report) {
    archive.AddProgress = request.Progress;
    const auto store = [&](size_t position) {
        const std::string& file = request.Files[position];
        TKtAddResult result;
        AddFileExplained(archive, {request.ArchivePath, file, position, request.Files.size()}, [&](TStream& input) {
            const std::string name = ExtractFileName(file);
            result = request.KeepUnchanged
                         ? AddKeepingUnchanged(archive, name, input, -1, request.PaletteIndex, request.Rules)
                         : AddAlways(archive, name, input, request.PaletteIndex);
        });
        return result;
    };
    RunAdds(archive, request.Files, store, report);
}

}  // namespace vantelm
