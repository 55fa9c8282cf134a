// vantelm rename: one entry (or every entry of a shared name) under a new
// name, over the library's RenameEntry.
#include "archive/common/LodExceptions.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/RenameEntry.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

struct RenameOptions {
    std::string archive;
    std::string oldName;
    std::string newName;
    bool all = false;
    bool replace = false;
    bool quiet = false;
};

constexpr const char* kRenameHelp =
    "OLD is one name (no pattern), looked up as names are, letters in either case; NEW is stored as given, so "
    "that rename can change the case of a name too. NEW is checked as add checks the names it stores: shorter than "
    "the archive's name field, not empty, without \"/\" or a zero byte. Bitmap, palette, data and sprite records of "
    "new-style LOD archives carry their name inside: it changes with the table's (a palette's without \".act\", as "
    "add writes it). The entry moves to where an add of NEW would put it in the table.\n"
    "Reports \"OLD -> NEW (renamed)\", \"(replaced)\" when --replace took other entries out, or \"(unchanged)\" when "
    "OLD is NEW already; nothing is written when anything is refused.\n";

// The ways out on this command line of what the rules refused.
EExplainedFailure Refused(const std::string& archive, const EKtLodException& failure) {
    EExplainedFailure explained = AboutFile(archive, failure);
    if (dynamic_cast<const EKtSharedName*>(&failure) != nullptr) explained.AddHint("give --all to rename them all");
    if (dynamic_cast<const EKtNameTaken*>(&failure) != nullptr)
        explained.AddHint("give --replace to take that entry out and rename over it");
    return explained;
}

int RunRename(const RenameOptions& options, std::ostream& out, std::ostream&) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    const std::string oldName = ParseNameArgument(options.oldName);
    const std::string newName = ParseNameArgument(options.newName);
    const TKtRenameResult result = ForFile(options.archive, [&] {
        try {
            return RenameEntry(*archive, oldName, newName, {options.all, options.replace});
        } catch (const EKtSharedName& failure) {
            throw Refused(options.archive, failure);
        } catch (const EKtNameTaken& failure) {
            throw Refused(options.archive, failure);
        }
    });
    const char* outcome = result.Unchanged ? "unchanged" : result.Taken.empty() ? "renamed" : "replaced";
    if (!options.quiet)
        for (const std::string& name : result.Renamed)
            out << ShowName(name) << " -> " << ShowName(newName) << " (" << outcome << ")\n";
    return 0;
}

}  // namespace

Command RenameCommand() {
    auto options = std::make_shared<RenameOptions>();
    Command command{"rename", "Give a file of an archive another name.", std::string(kRenameHelp) + kNamesHelp};
    command.Add("ARCHIVE", options->archive, "The archive").Required();
    command.Add("OLD", options->oldName, "The file's name (letters in either case)").Required();
    command.Add("NEW", options->newName, "Its new name, as it is to be stored").Required();
    command.Add("--all", options->all, "Rename every file of OLD when several share it");
    command.Add("--replace", options->replace, "Take out the files that NEW names, as delete does");
    command.run = Runs(options, RunRename);
    return command;
}

}  // namespace vantelm::cli
