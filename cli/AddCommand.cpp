// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added. A file whose
// record the archive already holds with the same content leaves it as it
// is, so that adding back what extract wrote changes only what was edited.
#include <unistd.h>

#include "archive/kinds/KeepingAdd.h"
#include "archive/kinds/KtLod.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/FolderFiles.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

const char* OutcomeText(TKtAddOutcome outcome) {
    switch (outcome) {
        case TKtAddOutcome::Added: return "added";
        case TKtAddOutcome::Replaced: return "replaced";
        case TKtAddOutcome::Unchanged: return "unchanged";
    }
    return "";
}

}  // namespace

int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    const FilesToAdd toAdd = ExpandFolders(options.files);
    if (!options.quiet)
        for (const std::string& note : toAdd.notes) err << "vantelm: warning: " << note << '\n';
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    archive->AddProgress = &progress;
    progress.SetCaption("adding", "files");
    progress.SetMax(static_cast<int32_t>(toAdd.files.size()));
    progress.Show();
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive->Files());
    for (size_t position = 0; position < toAdd.files.size(); ++position) {
        const std::string& file = toAdd.files[position];
        progress.SetItem(ShowName(ExtractFileName(file)));
        TKtAddResult result;
        AddFileExplained(*archive, {options.archive, file, position, toAdd.files.size()}, [&](TStream& input) {
            // The command line puts a palette file back where extract took it from.
            result = AddKeepingUnchanged(*archive, ExtractFileName(file), input, -1, options.palette,
                                         {.Force = options.force, .PaletteToBareName = true});
        });
        if (!options.quiet) {
            progress.Hide();
            out << ShowPath(file) << " -> " << ShowName(result.Name) << " (" << OutcomeText(result.Outcome) << ")\n"
                << std::flush;
            progress.Show();
        }
        progress.StepIt();
    }
    return 0;
}

}  // namespace vantelm::cli
