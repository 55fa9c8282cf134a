// vantelm list: the files of an archive in table order, read as the
// comparer reads them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/CutEntries.h"
#include "archive/kinds/KtLod.h"
#include "cli/Command.h"
#include "cli/EntryNames.h"
#include "cli/Failure.h"
#include "cli/Text.h"
#include "extraction/Extraction.h"

namespace vantelm::cli {

namespace {

// Shows an archive's table as text or as one JSON object. RunList opens the archive, warns first
// if the file is shorter than its table says, then settles which table indices to show and passes
// them to one of the two printers. Both printers take the head from the archive as a whole and the
// rows from the chosen indices alone, so a pattern shortens the rows but leaves the count as it
// is.
struct ListOptions {
    std::string archive;
    std::vector<std::string> patterns;  // none: every file
    bool json = false;
    bool humanReadable = false;
    bool exact = false;  // the patterns are whole names
    bool quiet = false;  // no warning about a cut archive
};

// Goes by the object's dynamic type, with LOD as what is left over. A further archive kind needs
// its own test before the last return, or it is reported as "lod".
const char* KindName(const TKtQvArchive& archive) {
    if (dynamic_cast<const TKtSndBase*>(&archive) != nullptr) return "snd";
    if (dynamic_cast<const TKtVidBase*>(&archive) != nullptr) return "vid";
    return "lod";
}

void PrintJson(TKtQvArchive& archive, const std::vector<int32_t>& indices, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    nlohmann::json result;
    result["kind"] = KindName(archive);
    result["count"] = archive.Count();
    // These keys exist for LOD archives alone, and unpacked_sizes for SND alone, so a reader of
    // the JSON should look at kind before expecting them.
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        result["type_index"] = lod->TypeIndex;
        result["type_chosen_by"] = RowChoiceKey(*lod);
        // Texts of the table are raw bytes, and the JSON library throws on dumping a string that
        // is not valid UTF-8, hence the conversion here and for the names below.
        result["version"] = BytesToUtf8(lod->VersionText());
        result["directory"] = BytesToUtf8(lod->DirNameText());
    }
    if (const auto* snd = dynamic_cast<const TKtSndBase*>(&archive)) result["unpacked_sizes"] = snd->HasUnpackedSizes;
    // Made an array explicitly: a default JSON value is null, so a list without entries would
    // otherwise come out as null instead of [].
    nlohmann::json list = nlohmann::json::array();
    for (const int32_t i : indices) {
        // The index is the entry's place in the archive's table, not in this list: if a pattern
        // matches only entry 7, the single element still says 7. Sizes are plain byte numbers
        // whatever --human-readable says.
        list.push_back({{"index", i},
                        {"name", BytesToUtf8(archive.GetName(i))},
                        {"offset", files.DataOffset(i)},
                        {"stored_size", files.StoredSize(i)},
                        {"unpacked_size", files.UnpackedSize(i)},
                        {"packed", files.IsPacked(i)}});
    }
    // Nothing is written until the object is complete, so a failure while reading the entries
    // leaves no half JSON on out.
    result["files"] = std::move(list);
    out << result.dump(2) << '\n';
}

// "LOD archive, version QVVI, directory bitmaps, 12 files", and on a line
// of its own how the type was chosen when the version is no row's.
std::string HeaderLine(const TKtQvArchive& archive) {
    std::string line;
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        // Type index 0 is the old style, whose line gives neither version nor directory.
        line = lod->TypeIndex == 0 ? "LOD archive (old style)"
                                   : "LOD archive, version " + ShowName(lod->VersionText()) + ", directory " +
                                         ShowName(lod->DirNameText());
        // A note takes the early return because the file count has to end the first line, before
        // the line break, and not follow the note.
        const std::string note = RowChoiceNote(*lod);
        if (!note.empty()) return line + ", " + FileCount(archive.Count()) + "\n" + note;
    } else if (const auto* snd = dynamic_cast<const TKtSndBase*>(&archive)) {
        line = snd->HasUnpackedSizes ? "SND archive (52-byte entries)" : "SND archive (48-byte entries)";
    } else {
        line = "VID archive";
    }
    return line + ", " + FileCount(archive.Count());
}

void PrintText(TKtQvArchive& archive, const std::vector<int32_t>& indices, bool humanReadable, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    const auto size = [humanReadable](int64_t bytes) {
        return humanReadable ? HumanSize(bytes) : std::to_string(bytes);
    };
    out << HeaderLine(archive) << '\n';
    ColumnTable table({true, false, true, true, false});
    table.AddRow({"index", "name", "stored", "unpacked", "packing"});
    // The sums are kept in bytes and formatted once at the end, so the rounding of single rows
    // never adds up: 600 and 700 are totalled as 1300 and only then shortened.
    int64_t stored = 0, unpacked = 0;
    for (const int32_t i : indices) {
        stored += files.StoredSize(i);
        unpacked += files.UnpackedSize(i);
        table.AddRow({std::to_string(i), ShowName(archive.GetName(i)), size(files.StoredSize(i)),
                      size(files.UnpackedSize(i)), files.IsPacked(i) ? "packed" : "unpacked"});
    }
    // Four cells for five columns: the packing column has no total. The sums cover the listed rows
    // only, while the header counts the whole archive.
    table.AddRow({"", "total", size(stored), size(unpacked)});
    table.Print(out);
}

// Said once, before the list: the table of a cut archive reads whole.
void WarnWhenCut(TKtQvArchive& archive, const std::string& path, std::ostream& err) {
    // The error code form does not throw. The warning is an extra, so when the size cannot be had
    // it is skipped and the listing goes on.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return;
    const TKtCutEntries cut = FindCutEntries(archive, static_cast<int64_t>(size));
    if (!cut.IsCut()) return;
    err << "vantelm: warning: " << ShowPath(path) << ": "
        << CutEntriesText(cut, archive.Count(), [&](int32_t index) { return ShowName(archive.GetName(index)); })
        << '\n';
}

// An archive that ends before the data its table describes is listed all
// the same, after a warning that names the files cut.
int RunList(const ListOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Comparer);
    ForFile(options.archive, [&] {
        // Goes to err, so JSON on out stays parseable even for a cut archive.
        if (!options.quiet) WarnWhenCut(*archive, options.archive, err);
        // Patterns list what they match in table order, each file once.
        std::vector<int32_t> indices = AllEntries(*archive);
        if (!options.patterns.empty()) {
            // Matches may come in another order than the table's, so 7 and 2 are sorted to 2 and
            // 7. Sorting drops no duplicates: that each file appears once rests on FindEntries.
            indices = FindEntries(*archive, options.patterns, options.exact);
            std::sort(indices.begin(), indices.end());
        }
        if (options.json)
            PrintJson(*archive, indices, out);
        else
            PrintText(*archive, indices, options.humanReadable, out);
    });
    return 0;
}

}  // namespace

// Binds the arguments to shared options that outlive this function, as the handler reads them only
// when the command runs.
Command ListCommand() {
    auto options = std::make_shared<ListOptions>();
    Command command{"list", "List the files of an archive in table order.",
                    std::string("With PATTERNs, only the files they match, in table order; the first line and the "
                                "JSON count still tell the whole archive, the total only the files listed.\n") +
                        kPatternsHelp};
    command.Add("ARCHIVE", options->archive, "The archive (" + AllExtensions(", ") + ")").Required();
    command.Add("PATTERN", options->patterns, "Only the files of these names or patterns (letters in either case)");
    command.Add("--json", options->json, "One JSON object instead of text");
    command.Add("--human-readable", options->humanReadable, "Sizes in KiB, MiB and GiB (powers of 1024)");
    AddExactFlag(command, options->exact);
    command.run = Runs(options, RunList);
    return command;
}

}  // namespace vantelm::cli
