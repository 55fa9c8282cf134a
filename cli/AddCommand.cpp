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
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// Failures of the archive file itself rather than of the file being added:
// opening, writing or growing the archive.
bool ConcernsArchive(const std::exception& failure) {
    if (dynamic_cast<const EOSError*>(&failure) != nullptr || dynamic_cast<const EFOpenError*>(&failure) != nullptr ||
        dynamic_cast<const EWriteError*>(&failure) != nullptr)
        return true;
    const std::string_view message = failure.what();
    return message == "The archive cannot grow past 2 GB" || message == "Assertion failure";
}

// Adds one file as AddFromFile does, telling whose fault a failure is.
TKtAddResult AddOne(TKtQvArchive& archive, const AddOptions& options, const std::string& file, size_t fileCount) {
    std::unique_ptr<TFileStream> input =
        ForFile(file, [&] { return std::make_unique<TFileStream>(file, fmOpenRead | fmShareDenyWrite); });
    try {
        // The command line puts a palette file back where extract took it from.
        return AddKeepingUnchanged(archive, ExtractFileName(file), *input, -1, options.palette,
                                   {.Force = options.force, .PaletteToBareName = true});
    } catch (const EKtLodWrongFileName& failure) {
        CommandFailure about = AboutFile(file, failure);
        // The field keeps one byte for the zero that ends the name.
        about.AddHint("the archive's table holds names of up to " +
                      std::to_string(archive.Files().Layout().NameWidth - 1) + " bytes");
        throw about;
    } catch (const std::exception& failure) {
        if (!ConcernsArchive(failure)) throw AboutFile(file, failure);
        CommandFailure about = AboutFile(options.archive, failure);
        if (fileCount > 1)
            about.AddHint("this happened while adding " + ShowPath(file) + "; the files before it were added or kept");
        throw about;
    }
}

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
    for (const std::string& file : toAdd.files) {
        progress.SetItem(ShowName(ExtractFileName(file)));
        const TKtAddResult result = AddOne(*archive, options, file, toAdd.files.size());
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
