// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added.
#include <unistd.h>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/EntryRecord.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// The name the archive will store a file of this name under, as its kind
// decides; empty when the kind refuses the file.
std::string StoredNameFor(const TKtQvArchive& archive, const std::string& fileName) {
    const TKtAddedFile added = AddedFileFor(ContextOf(archive), fileName);
    if (added.Refused) return {};
    const auto* vid = dynamic_cast<const TKtVidBase*>(&archive);
    return vid != nullptr && vid->NoExtensions ? WithoutExtension(fileName) : added.StoredName;
}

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
void AddOne(TKtQvArchive& archive, const AddOptions& options, const std::string& file) {
    std::unique_ptr<TFileStream> input =
        ForFile(file, [&] { return std::make_unique<TFileStream>(file, fmOpenRead | fmShareDenyWrite); });
    try {
        archive.AddFromStream(ExtractFileName(file), *input, -1, options.palette);
    } catch (const EKtLodWrongFileName& failure) {
        CommandFailure about = AboutFile(file, failure);
        // The field keeps one byte for the zero that ends the name.
        about.AddHint("the archive's table holds names of up to " +
                      std::to_string(archive.Files().Layout().NameWidth - 1) + " bytes");
        throw about;
    } catch (const std::exception& failure) {
        if (!ConcernsArchive(failure)) throw AboutFile(file, failure);
        CommandFailure about = AboutFile(options.archive, failure);
        if (options.files.size() > 1)
            about.AddHint("this happened while adding " + ShowPath(file) + "; the files before it were added");
        throw about;
    }
}

}  // namespace

int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    archive->AddProgress = &progress;
    progress.SetCaption("adding", "files");
    progress.SetMax(static_cast<int32_t>(options.files.size()));
    progress.Show();
    // The archive stays open for writing from the first add to the last.
    const TKtQvFiles::TWriteBatch batch(archive->Files());
    for (const std::string& file : options.files) {
        progress.SetItem(ShowName(ExtractFileName(file)));
        const std::string stored = StoredNameFor(*archive, ExtractFileName(file));
        int32_t existing = 0;
        const bool replacing = !stored.empty() && archive->Files().FindByName(stored, existing);
        AddOne(*archive, options, file);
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
