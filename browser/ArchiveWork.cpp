#include "browser/ArchiveWork.h"

#include <filesystem>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/KeepingAdd.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

int64_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

}  // namespace

std::vector<std::string> ExtractEntries(const std::string& path, const TExtractRequest& request,
                                        const TExtractReport& report) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    const std::vector<int32_t> indices =
        request.Entries.empty() ? AllEntries(*archive) : ResolveEntries(*archive, request.Entries);
    TExtractPalettes palettes(
        request.PalettesPath.empty() ? nullptr : OpenToRead(request.PalettesPath, TKtVariant::Adder), report.Warn,
        "the bitmaps archive of the sprite palettes", "a bitmaps archive (View, Sprite Palettes...)");
    return Extract(*archive, indices, request.Options, palettes, report);
}

TAddOutcome AddFiles(const std::string& path, const std::vector<std::string>& files, int32_t palette) {
    const auto archive = OpenArchive(path, TKtVariant::Adder);
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive->Files());
    TAddOutcome outcome;
    for (size_t position = 0; position < files.size(); ++position) {
        TKtAddResult result;
        AddFileExplained(*archive, {path, files[position], position, files.size()}, [&](TStream& input) {
            // As the command line's add: what extract wrote comes back in its place.
            result = AddKeepingUnchanged(*archive, ExtractFileName(files[position]), input, -1, palette,
                                         {.PaletteToBareName = true});
        });
        switch (result.Outcome) {
            case TKtAddOutcome::Added: ++outcome.Added; break;
            case TKtAddOutcome::Replaced: ++outcome.Replaced; break;
            case TKtAddOutcome::Unchanged: ++outcome.Unchanged; break;
        }
    }
    return outcome;
}

std::vector<std::string> DeleteEntries(const std::string& path, const std::vector<std::string>& names) {
    const auto archive = OpenByExtension(path, TKtVariant::Adder);
    return archive->Files().DeleteFiles(names);
}

TCompactOutcome CompactArchive(const std::string& path) {
    TCompactOutcome outcome;
    outcome.Before = FileSize(path);
    const auto archive = OpenByExtension(path, TKtVariant::Adder);
    outcome.Leftovers = archive->Files().Compact();
    outcome.After = FileSize(path);
    return outcome;
}

}  // namespace vantelm
