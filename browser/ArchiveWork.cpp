/*
 * Each function takes the archive's path, opens the archive for that one call and lets go of it on
 * return, so the calls share no state. Nothing is caught here: a library failure reaches the
 * caller as an exception, and no outcome is returned then.
 */
#include "browser/ArchiveWork.h"

#include <filesystem>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/AddRun.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

int64_t FileSize(const std::string& path) {
    // With the error code passed in, a size that cannot be read gives 0 and no exception.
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
    // An empty PalettesPath opens nothing and hands over null.
    TExtractPalettes palettes(
        request.PalettesPath.empty() ? nullptr : OpenToRead(request.PalettesPath, TKtVariant::Adder), report.Warn,
        "the bitmaps archive of the sprite palettes", "a bitmaps archive (View, Sprite Palettes...)");
    return Extract(*archive, indices, request.Options, palettes, report);
}

TAddOutcome AddFiles(const std::string& path, const std::vector<std::string>& files, int32_t palette) {
    // As the command line's add: what extract wrote comes back in its place.
    TKtAddTally tally;
    // Not a recursion: the two arguments pick the library's AddFiles, which fills the tally.
    AddFiles({.ArchivePath = path, .Files = files, .PaletteIndex = palette, .Rules = {.PaletteToBareName = true}},
             tally);
    return {tally.Added, tally.Replaced, tally.Unchanged};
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
    // Asked by path again, since the rewritten file has taken the old one's place.
    outcome.After = FileSize(path);
    return outcome;
}

}  // namespace vantelm
