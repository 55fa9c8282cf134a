// vantelm merge: a mod's entries into the archive the game reads, copied
// as stored, a later source winning.
#include <unistd.h>

#include "archive/kinds/ArchiveMerge.h"
#include "cli/AddReport.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// Runs a merge and reports it on the terminal. TKtMerge is built from the options and already
// lists its entries before anything is run; that list sizes the progress bar and supplies the
// names for the report. Run then does the work and tells the report about each entry, which prints
// through the callback given to it.
struct MergeOptions {
    std::string target;
    std::vector<std::string> sources;
    bool force = false;  // LOD archives of another directory too
    bool quiet = false;
};

constexpr const char* kMergeHelp =
    "Every entry of each SOURCE is copied into TARGET as it is stored (packed entries stay packed, nothing is "
    "converted), as vantelm export copies. The sources count in the order given: for a name several of them "
    "hold, the last one's entry is copied (the first of that name in its table), and the earlier ones' are not. "
    "A name TARGET holds is replaced; an entry whose stored bytes TARGET's entry of that name holds already is "
    "left as it is (unchanged: nothing is written).\n"
    "Reports each entry as \"SOURCE:NAME -> NAME (added)\", \"(replaced)\" or \"(unchanged)\", in the order of "
    "the sources, each in table order. TARGET stays open for writing from the first entry to the last.\n"
    "The archives must be of one kind: all LOD, SND or VID, with tables of the same name width and entry size; "
    "a LOD archive of another directory or header style than TARGET is refused unless --force.\n"
    "The first failure stops the merge; the entries before it stay merged.";

int RunMerge(const MergeOptions& options, std::ostream& out, std::ostream& err) {
    TKtMerge merge({options.target, options.sources, options.force});
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    progress.SetCaption("merging", "entries");
    // Entries must be known by now, which is why the merge is built before the bar. The cast
    // narrows the list's size to the bar's 32-bit count.
    progress.SetMax(static_cast<int32_t>(merge.Entries().size()));
    progress.Show();
    // The position counts through the merge's whole entry list, not within one source. For source
    // mod.lod and an entry named a.txt the text is "mod.lod:a.txt". The callback holds the merge
    // by reference, so the merge is declared first and destroyed last.
    TerminalAddReport report(out, progress, options.quiet, [&](const std::string& source, size_t position) {
        return ShowPath(source) + ":" + ShowName(merge.Entries()[position].Name);
    });
    // A failure leaves as an exception, so the 0 below is returned only after Run has come back
    // normally.
    merge.Run(report);
    return 0;
}

}  // namespace

Command MergeCommand() {
    auto options = std::make_shared<MergeOptions>();
    Command command{"merge", "Copy every entry of the SOURCE archives into TARGET as stored, a later SOURCE winning.",
                    kMergeHelp};
    command.Add("TARGET", options->target, "The archive to merge into").Required();
    // The order typed is the order kept in the vector, and it decides which source wins for a
    // shared name.
    command.Add("SOURCE", options->sources, "The archives to merge, in this order").Required();
    command.Add("--force", options->force, "Merge LOD archives of another directory or header style too");
    command.run = Runs(options, RunMerge);
    return command;
}

}  // namespace vantelm::cli
