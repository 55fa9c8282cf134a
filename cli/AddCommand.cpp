// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added.
#include <unistd.h>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/EntryRecord.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "platform/Paths.h"

namespace vantelm::cli {

int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    archive->AddProgress = &progress;
    progress.SetCaption("adding", "files");
    progress.SetMax(static_cast<int32_t>(options.files.size()));
    progress.Show();
    for (size_t position = 0; position < options.files.size(); ++position) {
        const std::string& file = options.files[position];
        progress.SetItem(ShowName(ExtractFileName(file)));
        const std::string stored = StoredNameOfAdded(*archive, ExtractFileName(file));
        int32_t existing = 0;
        const bool replacing = !stored.empty() && archive->Files().FindByName(stored, existing);
        AddFileExplained(*archive, {options.archive, file, position, options.files.size()}, options.palette);
        if (!options.quiet) {
            progress.Hide();
            out << ShowPath(file) << " -> " << ShowName(stored) << (replacing ? " (replaced)" : " (added)") << '\n'
                << std::flush;
            progress.Show();
        }
        progress.StepIt();
    }
    return 0;
}

}  // namespace vantelm::cli
