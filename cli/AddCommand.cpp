// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added. A file whose
// record the archive already holds with the same content leaves it as it
// is, so that adding back what extract wrote changes only what was edited.
#include <unistd.h>

#include "archive/kinds/AddRun.h"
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

// A line a file, between the steps of the progress bar.
class TerminalAddReport : public TKtAddReport {
public:
    TerminalAddReport(std::ostream& out, TerminalProgress& progress, bool quiet)
        : FOut(out), FProgress(progress), FQuiet(quiet) {}

    void ItemStarting(const std::string& file, size_t) override { FProgress.SetItem(ShowName(ExtractFileName(file))); }
    void ItemDone(const std::string& file, size_t, const TKtAddResult& result) override {
        if (!FQuiet) {
            FProgress.Hide();
            FOut << ShowPath(file) << " -> " << ShowName(result.Name) << " (" << OutcomeText(result.Outcome) << ")\n"
                 << std::flush;
            FProgress.Show();
        }
        FProgress.StepIt();
    }

private:
    std::ostream& FOut;
    TerminalProgress& FProgress;
    bool FQuiet;
};

}  // namespace

int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    TKtAddRequest request{.ArchivePath = options.archive, .PaletteIndex = options.palette};
    // The command line puts a palette file back where extract took it from.
    request.Rules = {.Force = options.force, .PaletteToBareName = true};
    const FilesToAdd toAdd = ExpandFolders(options.files);
    if (!options.quiet)
        for (const std::string& note : toAdd.notes) err << "vantelm: warning: " << note << '\n';
    request.Files = toAdd.files;
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    request.Progress = &progress;
    progress.SetCaption("adding", "files");
    progress.SetMax(static_cast<int32_t>(toAdd.files.size()));
    progress.Show();
    TerminalAddReport report(out, progress, options.quiet);
    AddFiles(*archive, request, report);
    return 0;
}

}  // namespace vantelm::cli
