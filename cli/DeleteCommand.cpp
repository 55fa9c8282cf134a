// vantelm delete: entries out of an archive's table, over the library's
// DeleteFiles.
#include "archive/kinds/KtLod.h"
#include "cli/Command.h"
#include "cli/EntryNames.h"
#include "cli/Failure.h"
#include "cli/ReadBackWarning.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

struct DeleteOptions {
    std::string archive;
    std::vector<std::string> names;
    bool exact = false;  // names are no patterns
    bool quiet = false;
};

// One line per entry taken out, in table order: "NAME (deleted)".
int RunDelete(const DeleteOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    std::vector<std::string> names;
    for (const std::string& typed : options.names) {
        const TypedName name = ParseTypedName(typed, options.exact);
        if (!name.pattern) names.push_back(name.bytes);
    }
    // Patterns go as the names of the entries they match, which the delete
    // takes out by name as it takes the others.
    if (names.size() < options.names.size()) {
        names.clear();
        for (const int32_t index :
             ForFile(options.archive, [&] { return FindEntries(*archive, options.names, options.exact); }))
            names.push_back(archive->GetName(index));
    }
    const std::vector<std::string> deleted =
        WritingArchive(options.archive, [&] { return archive->Files().DeleteFiles(names); });
    if (!options.quiet) {
        for (const std::string& name : deleted) out << ShowName(name) << " (deleted)\n";
        // An SND table's entry width is read from its first file: with none
        // left, it may come back as the other one.
        if (archive->Count() == 0) WarnWhenReadBackDiffers(*archive, {}, options.archive, err);
    }
    return 0;
}

}  // namespace

Command DeleteCommand() {
    auto options = std::make_shared<DeleteOptions>();
    Command command{"delete", "Take files out of an archive's table; their bytes stay until vantelm compact.",
                    std::string("A NAME that several entries have takes them all out. Prints \"NAME (deleted)\" for "
                                "each entry taken out, in table order. Nothing is written when any NAME is not in "
                                "the archive.\n") +
                        kPatternsHelp + "\n" + kNamesHelp};
    command.Add("ARCHIVE", options->archive, "The archive").Required();
    command.Add("NAME", options->names, "The files' names or patterns (letters in either case)").Required();
    AddExactFlag(command, options->exact);
    command.run = Runs(options, RunDelete);
    return command;
}

}  // namespace vantelm::cli
