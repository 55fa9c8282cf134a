// vantelm rename: one entry (or every entry of a shared name) under a new
// name, over the library's RenameEntry.
#include "archive/common/LodExceptions.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/RenameEntry.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// all and replace are handed on to RenameEntry; with both false a shared OLD or a taken NEW is
// refused, and Refused adds the option that would allow it.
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
    "add writes it), in a copy of the record written after the archive's data, as add writes a replacement, so that "
    "a rename stopped at any point leaves the archive as it was or renamed (vantelm compact takes the old bytes "
    "out). The entry moves to where an add of NEW would put it in the table.\n"
    "Reports \"OLD -> NEW (renamed)\", \"(replaced)\" when --replace took other entries out, or \"(unchanged)\" when "
    "OLD is NEW already; nothing is written when anything is refused. Warns when NEW makes the archive read the "
    "record as another kind (old-style archives tell bitmaps, maps archives map files by their extensions), and "
    "when extract could not give the record back under NEW.\n";

// The ways out on this command line of what the rules refused.
EExplainedFailure Refused(const std::string& archive, const EKtLodException& failure) {
    // Takes the common base class so that both handlers in RunRename can share it. The casts below
    // look at the exception's real type, which survives because it is caught and passed by
    // reference.
    EExplainedFailure explained = AboutFile(archive, failure);
    if (dynamic_cast<const EKtSharedName*>(&failure) != nullptr) explained.AddHint("give --all to rename them all");
    if (dynamic_cast<const EKtNameTaken*>(&failure) != nullptr)
        explained.AddHint("give --replace to take that entry out and rename over it");
    return explained;
}

// The records of the entries of name, as they are read now.
std::vector<TKtRecordInfo> RecordsOf(const std::string& path, const std::string& name) {
    // The archive is opened anew on each call, so the result shows the file as it is on disk at
    // that moment: under OLD before the rename, under NEW after it. The reader refers to this
    // archive and is therefore declared after it.
    const auto archive = OpenArchiveToRead(path, TKtVariant::Adder);
    TKtEntryReader reader(*archive);
    std::vector<TKtRecordInfo> records;
    for (const int32_t index : archive->Files().FindAllByName(name)) records.push_back(reader.Glance(index));
    return records;
}

// Where the archive reads records by their names' extensions (old-style
// bitmaps, maps), the new name may make another record of the same bytes;
// and a name under which the record would not come back from extract and
// add as it is makes extract refuse the archive without --raw.
void WarnAboutTheNewName(const std::string& path, const std::vector<TKtRecordInfo>& before, const std::string& oldName,
                         const std::string& newName, std::ostream& err) {
    // This must run after RenameEntry has succeeded, since the records are looked up under the new
    // name.
    const std::vector<TKtRecordInfo> after = RecordsOf(path, newName);
    // RecordsOf has closed its own archive by now, and ContextOf below needs an open one.
    const auto archive = OpenArchiveToRead(path, TKtVariant::Adder);
    const std::string shown = "vantelm: warning: " + ShowName(newName) + ": ";
    // Only the first record of each list is compared, so a rename of several entries gives this
    // warning at most once. Either list may be empty, and front() must not be called then.
    if (!before.empty() && !after.empty() && before.front().Kind != after.front().Kind)
        err << shown << "the record read as " << RecordKindName(before.front().Kind) << " under " << ShowName(oldName)
            << " is read as " << RecordKindName(after.front().Kind)
            << " under this name: this archive tells records by their extensions\n";
    for (const TKtRecordInfo& info : after) {
        const TKtDecodedName decoded = DecodedNameFor(ContextOf(*archive), info, newName);
        if (decoded.ComesBack) continue;
        err << shown << "extracted as " << ShowName(decoded.FileName)
            << " and added back, it would not give the same record; extract takes it with --raw only\n";
        // The records in after share the name NEW, so one warning is enough; going on could repeat
        // it for each of them.
        return;
    }
}

int RunRename(const RenameOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    // From here on names are bytes, not the typed text. A typed "é", C3 A9 in UTF-8, becomes the
    // single byte E9, and so does a typed \xE9. ShowName turns them back for output.
    const std::string oldName = ParseNameArgument(options.oldName);
    const std::string newName = ParseNameArgument(options.newName);
    // Read before the rename, because afterwards the entries can no longer be found under OLD.
    // Only the warnings need the list, so with --quiet the extra reading is left out.
    const std::vector<TKtRecordInfo> before =
        options.quiet ? std::vector<TKtRecordInfo>{}
                      : ForFile(options.archive, [&] { return RecordsOf(options.archive, oldName); });
    // The two refusals that an option can lift are caught inside ForFile and rethrown with their
    // hints; other exceptions go straight on to ForFile.
    const TKtRenameResult result = ForFile(options.archive, [&] {
        try {
            // The two flags are given by position, all first and then replace. Both are bool, so
            // swapping them would still compile.
            return RenameEntry(*archive, oldName, newName, {options.all, options.replace});
        } catch (const EKtSharedName& failure) {
            throw Refused(options.archive, failure);
        } catch (const EKtNameTaken& failure) {
            throw Refused(options.archive, failure);
        }
    });
    // Unchanged is tested first and wins over the rest. If NEW named one other entry and --replace
    // took it out, Taken holds that name and the outcome is "replaced"; with Taken empty it is
    // "renamed".
    const char* outcome = result.Unchanged ? "unchanged" : result.Taken.empty() ? "renamed" : "replaced";
    if (!options.quiet)
        for (const std::string& name : result.Renamed)
            out << ShowName(name) << " -> " << ShowName(newName) << " (" << outcome << ")\n";
    // Comes after the report lines, so a warning follows the rename it is about. An unchanged name
    // needs no check, since its record is read as before.
    if (!options.quiet && !result.Unchanged)
        ForFile(options.archive, [&] { WarnAboutTheNewName(options.archive, before, oldName, newName, err); });
    return 0;
}

}  // namespace

Command RenameCommand() {
    // The parser fills this object and RunRename reads it later, so it has to outlive this
    // function.
    auto options = std::make_shared<RenameOptions>();
    // kRenameHelp is a plain pointer, so it is made a std::string before the shared text on names
    // can be appended with +.
    Command command{"rename", "Give a file of an archive another name.", std::string(kRenameHelp) + kNamesHelp};
    command.Add("ARCHIVE", options->archive, "The archive").Required();
    // OLD and NEW are positional: exchanging these two lines would reverse the direction of the
    // rename.
    command.Add("OLD", options->oldName, "The file's name (letters in either case)").Required();
    command.Add("NEW", options->newName, "Its new name, as it is to be stored").Required();
    command.Add("--all", options->all, "Rename every file of OLD when several share it");
    command.Add("--replace", options->replace, "Take out the files that NEW names, as delete does");
    command.run = Runs(options, RunRename);
    return command;
}

}  // namespace vantelm::cli
