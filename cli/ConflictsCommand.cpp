// vantelm conflicts: the names that several mods hold, loaded in the order
// given with the last one winning, and whether what they hold differs.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "comparison/Conflicts.h"

namespace vantelm::cli {

namespace {

struct ConflictsOptions {
    std::vector<std::string> archives;  // in the order the game loads them, the last winning
    bool json = false;
    bool quiet = false;  // nothing printed; the exit status tells
};

constexpr const char* kConflictsHelp =
    "Archives of one kind: all LOD, SND or VID, and LOD archives all old-style or all of one version and "
    "directory (as vantelm list shows them). Names match with letters in either case, as the tables look them up; each "
    "shows as the winning entry "
    "spells it.\n"
    "Output: one line per name that two or more entries hold, in the order the names first appear (archives "
    "in the order given, each in table order): \"C NAME (differ: ARCHIVES; WINNER wins)\" when what they hold "
    "differs, \"S NAME (same: ARCHIVES; WINNER wins)\" when it is the same. ARCHIVES lists each archive that "
    "holds the name once, with \"twice\" or \"N times\" after one that holds it more than once; WINNER is the "
    "last of them. Contents compare as vantelm add compares them: bitmaps by sides, level-0 pixels and palette, "
    "sprites by pixels and palette number, palettes by their 768 bytes, data and map records by their "
    "unpacked bytes, anything else by its bytes.\n"
    "--json: {\"archives\": [PATH...], \"names\": [{\"name\", \"differ\", \"winner\": ARCHIVE, \"holders\": "
    "[{\"archive\", \"index\", \"same_as_winner\", \"wins\"}]}]}, an ARCHIVE being a place in \"archives\" "
    "(from 0) and index the entry's place in that archive's table.\n"
    "Exit status: 0 when no name is held with different contents, 1 when one is, 2 on failure.";

// "a.lod", "a.lod twice", "a.lod 3 times": the archives that hold the
// name, in load order, each once.
std::string HoldersText(const TNameConflict& conflict, const std::vector<std::string>& paths) {
    // Counts runs of neighbouring holders, so entries of one archive must stand together in
    // Holders. Holders in archives 0, 2, 2 with the paths a.lod, b.lod, c.lod give "a.lod, c.lod
    // twice"; were they ordered 2, 0, 2, c.lod would be listed two times.
    std::string text;
    for (size_t h = 0; h < conflict.Holders.size();) {
        const size_t archive = conflict.Holders[h].Archive;
        size_t entries = 0;
        // This inner loop is what advances h; the outer loop has no step of its own. It always
        // takes at least one holder, since the first one matches the archive just read from it.
        for (; h < conflict.Holders.size() && conflict.Holders[h].Archive == archive; ++h) ++entries;
        text += (text.empty() ? "" : ", ") + ShowPath(paths[archive]);
        if (entries == 2) text += " twice";
        if (entries > 2) text += " " + std::to_string(entries) + " times";
    }
    return text;
}

void PrintText(const std::vector<TNameConflict>& conflicts, const std::vector<std::string>& paths, std::ostream& out) {
    for (const TNameConflict& conflict : conflicts) {
        // Two steps of lookup: Winner is a place in Holders, and that holder's Archive is a place
        // in paths. Using Winner directly on paths would name the wrong archive as soon as one
        // archive holds the name twice or one lacks it.
        const std::string& winner = paths[conflict.Holders[conflict.Winner].Archive];
        out << (conflict.Differ() ? "C " : "S ") << ShowName(conflict.Name) << " ("
            << (conflict.Differ() ? "differ: " : "same: ") << HoldersText(conflict, paths) << "; " << ShowPath(winner)
            << " wins)\n";
    }
}

// The "winner" printed is an archive's place, while "wins" marks the single winning entry. With
// holders in archives 0, 3, 3 and Winner 2, "winner" is 3 and only the third holder has "wins"
// true, which tells the two entries of archive 3 apart.
void PrintJson(const std::vector<TNameConflict>& conflicts, const std::vector<std::string>& paths, std::ostream& out) {
    nlohmann::json names = nlohmann::json::array();
    for (const TNameConflict& conflict : conflicts) {
        nlohmann::json holders = nlohmann::json::array();
        for (size_t h = 0; h < conflict.Holders.size(); ++h) {
            const TConflictHolder& holder = conflict.Holders[h];
            holders.push_back({{"archive", holder.Archive},
                               {"index", holder.Index},
                               {"same_as_winner", holder.SameAsWinner},
                               {"wins", h == conflict.Winner}});
        }
        names.push_back({{"name", BytesToUtf8(conflict.Name)},
                         {"differ", conflict.Differ()},
                         {"winner", conflict.Holders[conflict.Winner].Archive},
                         {"holders", std::move(holders)}});
    }
    // Paths of this system are UTF-8 as a rule; a byte that is not shows as U+FFFD.
    out << nlohmann::json{{"archives", paths}, {"names", std::move(names)}}.dump(
               2, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
}

// 0 when no name is held with different contents, 1 when one is.
int RunConflicts(const ConflictsOptions& options, std::ostream& out, std::ostream& err) {
    // A single archive is refused here, before anything is opened, even if it holds some name
    // twice.
    if (options.archives.size() < 2)
        throw CommandFailure({}, "conflicts needs two archives or more, in the order the game loads them");
    // opened owns the archives and must live until FindConflicts is done; archives only borrows
    // them. Growing opened moves the owning pointers but not the archives they point to, so the
    // borrowed pointers stay valid.
    std::vector<std::unique_ptr<TKtQvArchive>> opened;
    std::vector<TKtQvArchive*> archives;
    for (const std::string& path : options.archives) {
        // Archives are added in the order typed and none is passed over, so place i here is also
        // place i in options.archives. The printing relies on this to turn a holder's Archive into
        // a path.
        opened.push_back(OpenArchiveToRead(path, TKtVariant::Comparer));
        archives.push_back(opened.back().get());
        // Each archive is compared with the first one only, and the first with itself. The error
        // therefore names the first archive that does not fit, and later ones are not opened.
        if (!SameKind(*archives.front(), *archives.back()))
            throw CommandFailure(path,
                                 "is " + KindDescription(*archives.back()) + ", but " +
                                     ShowPath(options.archives.front()) + " is " + KindDescription(*archives.front()),
                                 {"only archives of one kind (and for LOD archives of one version and directory) "
                                  "load over each other"});
    }
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    progress.SetCaption("comparing", "names");
    const std::vector<TNameConflict> conflicts = FindConflicts(archives, progress);

    // As in compare, --json prints even in a quiet run; quiet suppresses only the text lines.
    if (options.json)
        PrintJson(conflicts, options.archives, out);
    else if (!options.quiet)
        PrintText(conflicts, options.archives, out);
    // Decided apart from the printing, so a quiet run gives the same status. Names held with the
    // same contents do not count: ten S lines and no C line still return 0.
    for (const TNameConflict& conflict : conflicts)
        if (conflict.Differ()) return 1;
    return 0;
}

}  // namespace

Command ConflictsCommand() {
    auto options = std::make_shared<ConflictsOptions>();
    Command command{"conflicts",
                    "List the names that two or more archives hold, loaded in the order given, the last winning.",
                    kConflictsHelp};
    // Bound to a vector, so it collects all the paths and keeps their order, which decides the
    // winner.
    command.Add("ARCHIVE", options->archives, "Two or more archives of one kind, in the order the game loads them")
        .Required();
    command.Add("--json", options->json, "One JSON object instead of text");
    command.run = Runs(options, RunConflicts);
    return command;
}

}  // namespace vantelm::cli
