// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added. A file whose
// record the archive already holds with the same content leaves it as it
// is, so that adding back what extract wrote changes only what was edited.
#include <unistd.h>

#include "archive/kinds/AddRun.h"
#include "cli/AddReport.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/FolderFiles.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

struct AddOptions {
    std::string archive;
    int32_t palette = 0;
    std::vector<std::string> files;  // files, and folders whose files are added
    bool force = false;              // replace records that hold the same content too
    bool quiet = false;
};

constexpr const char* kAddHelp =
    "A folder adds the regular files directly in it, in byte order of their names: subfolders are not entered "
    "and hidden files (names starting with \".\") are left out. A symbolic link in it counts as what it points "
    "to, as it does when named as FILE: a link to a file adds that file under the link's name; links to folders, "
    "broken links and special files are left out with a warning.\n"
    "Reports each file as \"FILE -> NAME (added)\", \"(replaced)\" or \"(unchanged)\", NAME as stored. A file "
    "whose record would hold what the archive's record of that name holds leaves that record as it is "
    "(unchanged: nothing is written), whatever its stored bytes: bitmaps by their sides, level-0 pixels and "
    "palette (not their smaller levels or packing), sprites by their pixels and palette number, palettes by "
    "their 768 bytes, data and map records by their unpacked bytes, anything else by its bytes. --force "
    "replaces it all the same.\n"
    "A palette file X.act goes to the palette record X when the archive has one and no X.act (extract writes "
    "X as X.act; the game looks palettes up without \".act\"); the window packfill stores X.act beside X.\n"
    "The first failure stops the add; the files before it stay added.";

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

}  // namespace

Command AddCommand() {
    auto options = std::make_shared<AddOptions>();
    Command command{"add", "Add files to an archive, converting them as the archive wants.", kAddHelp};
    command.Add("ARCHIVE", options->archive, "The archive to add to").Required();
    command.Add("--palette", options->palette, "Palette number for sprites (any signed 32-bit value)").ShowsDefault();
    command.Add("--force", options->force, "Replace files whose records already hold the same content");
    command.Add("FILE", options->files, "Files or folders to add, in this order").Required();
    command.run = Runs(options, RunAdd);
    return command;
}

}  // namespace vantelm::cli
