// vantelm pack: the archive built from a folder that extract --manifest
// wrote, the same bytes every time.
#include <unistd.h>

#include "cli/AddReport.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/Text.h"
#include "extraction/FolderPack.h"

namespace vantelm::cli {

namespace {

// The parser writes into these fields through pointers kept with the command's arguments, and
// RunPack reads them only after parsing, so the object must stay at one address from PackCommand
// to the run.
struct PackOptions {
    std::string folder;
    std::string archive;
    int32_t palette = 0;
    bool quiet = false;
};

constexpr const char* kPackHelp =
    "DIR holds the files vantelm extract ARCHIVE -C DIR --manifest wrote, and its manifest, vantelm.manifest. "
    "ARCHIVE gets the header the manifest records and its entries in the manifest's order, under the names it "
    "gives; each file is converted as vantelm add converts it, except that an entry the manifest marks "
    "\"stored\" takes its stored bytes from DIR/vantelm.stored/ while its file is as extract wrote it. Then the "
    "regular files directly in DIR that the manifest does not list are added, in byte order of their names, "
    "named as vantelm add names them and placed in the table as it places them (hidden files, names starting "
    "with \".\", are left out). A listed file "
    "that is missing is an error naming it.\n"
    "The same folder gives the same bytes on every run and every machine, and an unedited folder gives back "
    "the archive it was extracted from, byte for byte, when that archive's files lie in table order right "
    "after its table (as pack, export and compact write them); any other archive comes back with its "
    "header, table and stored bytes, its files moved together as vantelm compact moves them.\n"
    "ARCHIVE is written anew beside its place as ARCHIVE.vantelm-pack-PID and takes the place of a file "
    "there only when complete (SIGINT, SIGTERM and SIGHUP remove it; one a kill left is removed by the next "
    "pack). Reports each file as \"FILE -> NAME (added)\" or \"(replaced)\".";

int RunPack(const PackOptions& options, std::ostream& out, std::ostream& err) {
    // The files are listed before anything is drawn, since the bar needs their number as its
    // maximum.
    const std::vector<std::string> files = PackedFiles(options.folder);
    // The bar goes to err, so the report lines on out stay free of it. STDERR_FILENO has to be the
    // descriptor behind err, as it is when main passes std::cerr. progress is declared before
    // report, which is given it, and so is destroyed after it.
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    // Caption and maximum are set before Show, so that the first drawing can already read like
    // "packing 0/12 files".
    progress.SetCaption("packing", "files");
    progress.SetMax(static_cast<int32_t>(files.size()));
    progress.Show();
    TerminalAddReport report(out, progress, options.quiet);
    // PackFolder is called once, before the first pass of the loop: the whole pack is done by the
    // time a leftover is named. If it throws, the loop body never runs.
    for (const std::string& leftover : PackFolder({options.folder, options.archive, options.palette}, report))
        if (!options.quiet)
            err << "vantelm: warning: removed " << ShowPath(leftover) << ", left by a pack that was interrupted\n";
    return 0;
}

}  // namespace

Command PackCommand() {
    // Shared rather than local, because the arguments' fields and command.run use it after this
    // function has returned.
    auto options = std::make_shared<PackOptions>();
    Command command{"pack", "Build an archive from a folder that vantelm extract --manifest wrote.", kPackHelp};
    // DIR and ARCHIVE are told apart by position alone, in the order they are added here.
    command.Add("DIR", options->folder, "The folder, with its vantelm.manifest").Required();
    command.Add("ARCHIVE", options->archive, "The archive to write; its extension must choose the manifest's kind")
        .Required();
    command.Add("--palette", options->palette, "Palette number for new sprites the manifest does not list")
        .ShowsDefault();
    command.run = Runs(options, RunPack);
    return command;
}

}  // namespace vantelm::cli
