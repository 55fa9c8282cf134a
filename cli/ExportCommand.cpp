// vantelm export: the comparer's Compare and Create Mod Archive, run from
// the command line.
#include "cli/Command.h"
#include "cli/ComparerSession.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

struct ExportOptions {
    std::string original;
    std::string modified;
    std::string target;
    std::vector<std::string> skip;  // entries deleted from the list before exporting
    bool exact = false;             // the skipped names are no patterns
    bool quiet = false;
};

// Failures of the export's own writing concern the target.
template <typename Work>
void Exporting(const std::string& target, Work work) {
    try {
        work();
    } catch (const ECompareError& failure) {
        throw AboutFile(target, failure);
    } catch (const EOSError& failure) {
        throw AboutFile(target, failure);
    } catch (const EStreamError& failure) {
        throw AboutFile(target, failure);
    }
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    CheckInputs(options.original, options.modified, options.quiet, err);
    std::vector<TypedName> skipped;
    for (const std::string& typed : options.skip) skipped.push_back(ParseTypedName(typed, options.exact));
    ComparerSession session(err, options.quiet, std::move(skipped));
    SkippingEntries& list = session.list;
    TArchiveComparer& comparer = session.comparer;

    // Compare, with the skipped files left out of the list as the user would
    // delete them, then Create Mod Archive: the list is still fresh, so it
    // is reused as left.
    session.progress.SetCaption("comparing", "files");
    comparer.CompareAndExport(options.original, options.modified);
    if (!options.quiet)
        for (const std::string& name : list.Unmatched())
            err << "vantelm: warning: --skip " << ShowName(name) << " matches no new or changed file\n";
    session.progress.SetCaption("writing", "files");
    Exporting(options.target, [&] { comparer.CompareAndExport(options.original, options.modified, options.target); });

    if (list.Count() == 0) {
        if (!options.quiet) err << "vantelm: no new or changed file is left to export; nothing was written\n";
        return 0;
    }
    for (const auto& entry : list.Entries()) out << ShowName(entry.Text) << '\n';
    if (!options.quiet)
        err << "vantelm: " << FileCount(list.Count()) << ", " << HumanFileSize(options.target) << " written to "
            << ShowPath(options.target) << '\n';
    return 0;
}

}  // namespace

Command ExportCommand() {
    auto options = std::make_shared<ExportOptions>();
    Command command{"export", "Write the new and changed files of MODIFIED, in stored form, to a new archive TARGET.",
                    std::string("Files that ORIGINAL has and MODIFIED lacks are never exported: a mod archive "
                                "cannot delete them.\n") +
                        kPatternsHelp + "\n" + kNamesHelp};
    command.Add("ORIGINAL", options->original, "The archive as the game ships it").Required();
    command.Add("MODIFIED", options->modified, "The archive after the changes").Required();
    command.Add("TARGET", options->target, "The mod archive to write").Required();
    command.Add("--skip", options->skip,
                "Leave out the listed files of this name or pattern (letters in either case, escapes as the list "
                "shows them); repeatable");
    AddExactFlag(command, options->exact);
    command.run = Runs(options, RunExport);
    return command;
}

}  // namespace vantelm::cli
