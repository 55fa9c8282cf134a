// vantelm compare: the comparer's Compare, run from the command line.
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/ComparerSession.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

struct CompareOptions {
    std::string original;
    std::string modified;
    bool json = false;
    bool namesOnly = false;
    bool quiet = false;  // nothing printed; the exit status tells
};

constexpr const char* kCompareHelp =
    "Output: one line per file, a marker, a space and the name. \"A NAME\": new in MODIFIED; "
    "\"M NAME (REASON)\": changed, REASON being content, stored size or unpacked size; both in MODIFIED's table "
    "order. Then \"D NAME\", in ORIGINAL's table order, for each file of ORIGINAL that MODIFIED no longer has: "
    "for information only, since a mod archive cannot delete files and export never includes them.\n"
    "Exit status: 0 when no file is new or changed, 1 when some are (D lines do not count), 2 on failure.";

// The switch has no default, so a compiler that checks enumerations can point out a reason added
// later. The empty text after it covers only a value outside the four.
std::string ReasonText(TListReason reason) {
    switch (reason) {
        case TListReason::NewFile: return "new";
        case TListReason::StoredSize: return "stored size";
        case TListReason::UnpackedSize: return "unpacked size";
        case TListReason::Content: return "content";
    }
    return {};
}

// Prints the list even when it is empty, as two empty arrays. entry.Value is both the printed
// index and the key that ReasonFor looks up, and an entry without a reason gets an empty string.
void PrintJson(const ComparerSession& session, std::ostream& out) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        files.push_back(
            {{"index", entry.Value}, {"name", BytesToUtf8(entry.Text)}, {"reason", reason ? ReasonName(*reason) : ""}});
    }
    nlohmann::json deleted = nlohmann::json::array();
    for (const TGoneFile& file : session.comparer.GoneFiles())
        deleted.push_back({{"index", file.Index}, {"name", BytesToUtf8(file.Name)}});
    // dump throws on text that is not valid UTF-8, so names must pass through BytesToUtf8 before
    // they get here.
    out << nlohmann::json{{"files", std::move(files)}, {"deleted", std::move(deleted)}}.dump(2) << '\n';
}

void PrintMarked(const ComparerSession& session, std::ostream& out) {
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        // An entry without a reason is shown as new, unlike in the JSON, where its reason is
        // empty. Testing reason first also keeps the dereference here and in the else branch
        // valid.
        if (!reason || *reason == TListReason::NewFile)
            out << "A " << ShowName(entry.Text) << '\n';
        else
            out << "M " << ShowName(entry.Text) << " (" << ReasonText(*reason) << ")\n";
    }
    for (const TGoneFile& file : session.comparer.GoneFiles()) out << "D " << ShowName(file.Name) << '\n';
}

// 0 when nothing is new or changed, 1 when something is (as diff and cmp do).
int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err) {
    // Runs before the session exists, so an archive that cannot be opened fails under its own name
    // before any comparing starts.
    CheckInputs(options.original, options.modified, options.quiet, err);
    // No skipped names are passed, so the list keeps every entry the comparer appends.
    ComparerSession session(err, options.quiet);
    session.progress.SetCaption("comparing", "files");
    // Without a target path this only compares. The new and changed files arrive in session.list
    // through Append, and the printing below reads them from there.
    session.comparer.CompareAndExport(options.original, options.modified);

    // Tested before quiet, so --json prints its object even in a quiet run, while the two text
    // forms give way to quiet.
    if (options.json) {
        PrintJson(session, out);
    } else if (options.namesOnly && !options.quiet) {
        for (const auto& entry : session.list.Entries()) out << ShowName(entry.Text) << '\n';
    } else if (!options.quiet) {
        PrintMarked(session, out);
    }  // quiet: the exit status tells
    // Only the list counts, not GoneFiles: with two deleted files and nothing new or changed, two
    // D lines are printed and the status is still 0.
    return session.list.Count() == 0 ? 0 : 1;
}

}  // namespace

Command CompareCommand() {
    auto options = std::make_shared<CompareOptions>();
    Command command{"compare", "List the files of MODIFIED that are new or differ from ORIGINAL.", kCompareHelp};
    command.Add("ORIGINAL", options->original, "The archive as the game ships it").Required();
    command.Add("MODIFIED", options->modified, "The archive after the changes").Required();
    command.Add("--json", options->json, "One JSON object, with the reason each file is listed");
    command.Add("--names-only", options->namesOnly,
                "Only the names of the new and changed files, bare (what export writes)");
    command.run = Runs(options, RunCompare);
    return command;
}

}  // namespace vantelm::cli
