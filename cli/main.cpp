// vantelm: the command line over the archive library. It follows the
// programs' rules exactly and adds no behaviour of its own to the archives.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "archive/kinds/ArchiveKinds.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/ImagingModule.h"
#include "cli/Usage.h"
#include "extraction/SafeName.h"
#include "support/RemoveIfKilled.h"

namespace {

using namespace vantelm::cli;
using vantelm::TKtImageWork;

constexpr int kFailure = 2;

constexpr const char* kNamesHelp =
    "Names inside archives are bytes. Text output and messages show bytes 0 to 31, 127 and 128 to 159 as "
    "\\xHH (two hex digits) and a backslash as \\\\; bytes 160 to 255 are the characters U+00A0 to U+00FF. "
    "Names given as arguments take the same escapes; a backslash that starts neither \\xHH nor \\\\ is "
    "taken as it stands. JSON output shows every byte as the character of the same code, unescaped.";

constexpr const char* kCompareHelp =
    "Output: one line per file, a marker, a space and the name. \"A NAME\": new in MODIFIED; "
    "\"M NAME (REASON)\": changed, REASON being content, stored size or unpacked size; both in MODIFIED's table "
    "order. Then \"D NAME\", in ORIGINAL's table order, for each file of ORIGINAL that MODIFIED no longer has: "
    "for information only, since a mod archive cannot delete files and export never includes them.\n"
    "Exit status: 0 when no file is new or changed, 1 when some are (D lines do not count), 2 on failure.";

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

// Whatever a command raised, as the user sees it.
int Report(const std::exception& failure, bool verbose) {
    std::cerr << TerminalText(AboutFile({}, failure));
    const TKtImageWork* images = LoadedImagingModule();
    const TKtImageWork::TWarnings warnings = images != nullptr ? images->Warnings() : TKtImageWork::TWarnings{};
    if (verbose && warnings.Count > 0)
        std::cerr << "vantelm: the image library warned " << warnings.Count
                  << " time(s), first: " << OneLine(warnings.First) << '\n';
    return kFailure;
}

// Output that did not reach its file is a failure, as it is for cat: a full
// disk must not pass for a listing.
int FinishStandardOutput(int status) {
    const bool failedBefore = std::ferror(stdout) != 0 || !std::cout;
    const int earlier = errno;  // most likely still the failed write's reason
    errno = 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failedBefore && !closeFailed) return status;
    const int code = errno != 0 ? errno : earlier != 0 ? earlier : EIO;
    std::cerr << "vantelm: standard output: " << std::strerror(code) << '\n';
    return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    // A compact's copy of the archive must not stay behind when the user
    // stops the program.
    vantelm::RemoveRegisteredFilesOnSignals();
    // Qt Gui is loaded only by a command that adds a bitmap.
    vantelm::SetImageWorkSource(&LoadImagingModule);
    // Past a file-size limit a write then fails (EFBIG) and is reported like
    // a full disk, with every file and archive left whole, instead of the
    // signal ending the program in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Lists, compares, exports and fills the LOD, SND and VID archives of the Quorvan games.", "vantelm"};
    app.set_version_flag("--version", std::string("vantelm ") + VANTELM_VERSION);
    app.require_subcommand(1);
    app.fallthrough();  // -q and -v before or after the command
    app.footer(kNamesHelp);
    bool quiet = false;
    bool verbose = false;
    app.add_flag("-q,--quiet", quiet, "No progress, warnings or per-file reports; results still print");
    app.add_flag("-v,--verbose", verbose, "After a failure, also the image library's first warning");

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand("list", "List the files of an archive in table order.");
    listCommand->add_option("ARCHIVE", list.archive, "The archive (" + vantelm::AllExtensions(", ") + ")")->required();
    listCommand->add_flag("--json", list.json, "One JSON object instead of text");
    listCommand->add_flag("--human-readable", list.humanReadable, "Sizes in KiB, MiB and GiB (powers of 1024)");

    AddOptions add;
    CLI::App* addCommand = app.add_subcommand("add", "Add files to an archive, converting them as the archive wants.");
    addCommand->add_option("ARCHIVE", add.archive, "The archive to add to")->required();
    addCommand->add_option("--palette", add.palette, "Palette number for sprites (any signed 32-bit value)")
        ->default_val(0);
    addCommand->add_flag("--force", add.force, "Replace files whose records already hold the same content");
    addCommand->add_option("FILE", add.files, "Files or folders to add, in this order")->required();
    addCommand->footer(kAddHelp);

    CompareOptions compare;
    CLI::App* compareCommand =
        app.add_subcommand("compare", "List the files of MODIFIED that are new or differ from ORIGINAL.");
    compareCommand->add_option("ORIGINAL", compare.original, "The archive as the game ships it")->required();
    compareCommand->add_option("MODIFIED", compare.modified, "The archive after the changes")->required();
    compareCommand->add_flag("--json", compare.json, "One JSON object, with the reason each file is listed");
    compareCommand->add_flag("--names-only", compare.namesOnly,
                             "Only the names of the new and changed files, bare (what export writes)");
    compareCommand->footer(kCompareHelp);

    ExportOptions exportOptions;
    CLI::App* exportCommand = app.add_subcommand(
        "export", "Write the new and changed files of MODIFIED, in stored form, to a new archive TARGET.");
    exportCommand->add_option("ORIGINAL", exportOptions.original, "The archive as the game ships it")->required();
    exportCommand->add_option("MODIFIED", exportOptions.modified, "The archive after the changes")->required();
    exportCommand->add_option("TARGET", exportOptions.target, "The mod archive to write")->required();
    exportCommand->add_option(
        "--skip", exportOptions.skip,
        "Leave out the listed file of this name (letters in either case, escapes as the list shows "
        "them); repeatable");
    exportCommand->footer(std::string("Files that ORIGINAL has and MODIFIED lacks are never exported: a mod archive "
                                      "cannot delete them.\n") +
                          kNamesHelp);

    ConflictsOptions conflicts;
    CLI::App* conflictsCommand = app.add_subcommand(
        "conflicts", "List the names that two or more archives hold, loaded in the order given, the last winning.");
    conflictsCommand
        ->add_option("ARCHIVE", conflicts.archives,
                     "Two or more archives of one kind, in the order the game loads them")
        ->required();
    conflictsCommand->add_flag("--json", conflicts.json, "One JSON object instead of text");
    conflictsCommand->footer(kConflictsHelp);

    ExtractOptions extract;
    CLI::App* extractCommand = app.add_subcommand(
        "extract",
        "Write files of an archive to a folder, decoded into files that vantelm add takes back, or as stored.");
    extractCommand->add_option("ARCHIVE", extract.archive, "The archive to read")->required();
    extractCommand->add_option("NAME", extract.names,
                               "Only the files of these names (whole names, letters in either case); all when none");
    extractCommand
        ->add_option("-C", extract.folder, "The folder to write into (made when missing); the current one by default")
        ->type_name("DIR");
    extractCommand->add_flag("--raw", extract.raw, "Write the stored bytes unchanged, under the stored names");
    extractCommand->add_flag("--overwrite", extract.overwrite, "Replace files that exist already");
    extractCommand
        ->add_option("--palettes", extract.palettes,
                     "The bitmaps archive whose palNNN records colour the sprites (a grey ramp otherwise)")
        ->type_name("BITMAPS_ARCHIVE");
    extractCommand->footer(
        std::string("Decoded: bitmaps and sprites as 8-bit BMP files (NAME.bmp), old-style NAME.pcx as NAME.bmp, "
                    "palettes as 768-byte NAME.act, data and map records and packed entries unpacked, sounds as "
                    "NAME.wav, videos with .smk or .bik when their names have no extension, and entries the adder "
                    "would wrap or convert as NAME.qvrawdata.\n"
                    "Entries that share a name are all written: the first in table order under the name, each later "
                    "one as NAME~2.EXT, NAME~3.EXT and so on (skipping names other files of the run have), with a "
                    "warning that says which. A NAME that several entries have writes them all.\n") +
        vantelm::kSafeNameHelp);

    ShowOptions show;
    CLI::App* showCommand =
        app.add_subcommand("show", "Show one file's table entry and what its record holds, without extracting it.");
    showCommand->add_option("ARCHIVE", show.archive, "The archive")->required();
    showCommand->add_option("NAME", show.name, "The file's name (letters in either case)")->required();
    showCommand->add_flag("--json", show.json, "One JSON object instead of text");

    CreateOptions create;
    CLI::App* createCommand =
        app.add_subcommand("create", "Make an empty archive NEW of the kind and header of ARCHIVE.");
    createCommand->add_option("NEW", create.target, "The archive to make; its extension must choose ARCHIVE's kind")
        ->required();
    createCommand->add_option("--like", create.like, "The archive whose kind and header NEW gets")
        ->type_name("ARCHIVE")
        ->required();
    createCommand->add_flag("--overwrite", create.overwrite, "Replace NEW when it exists");

    DeleteOptions remove;
    CLI::App* deleteCommand =
        app.add_subcommand("delete", "Take files out of an archive's table; their bytes stay until vantelm compact.");
    deleteCommand->add_option("ARCHIVE", remove.archive, "The archive")->required();
    deleteCommand->add_option("NAME", remove.names, "The files' names (letters in either case)")->required();
    deleteCommand->footer(
        std::string("A NAME that several entries have takes them all out. Prints \"NAME (deleted)\" for "
                    "each entry taken out, in table order. Nothing is written when any NAME is not in "
                    "the archive.\n") +
        kNamesHelp);

    CompactOptions compact;
    CLI::App* compactCommand = app.add_subcommand(
        "compact", "Rewrite an archive without the bytes no file uses (left by replacing and deleting files).");
    compactCommand->add_option("ARCHIVE", compact.archive, "The archive")->required();
    compactCommand->footer(
        "The table, the header and every file's stored bytes stay as they are; only the files' addresses change. "
        "The new archive is written beside the old one and takes its place only when complete, so a failure "
        "leaves ARCHIVE untouched. A symbolic link is followed and stays a link. Meanwhile the new archive is "
        "ARCHIVE.vantelm-compact-XXXXXX; SIGINT, SIGTERM and SIGHUP remove it, and the next compact removes one "
        "that a kill left.");

    if (argc <= 1) {
        std::cerr << app.help();
        return kFailure;
    }
    std::vector<std::string> commands;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        commands.push_back(command->get_name());
    if (const auto unknown = UnknownCommand(commands, argc, argv)) {
        std::cerr << *unknown;
        return kFailure;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // help and version end well
        std::cerr << UsageErrorText(e.what(), argc, argv);
        return kFailure;
    }
    list.quiet = add.quiet = compare.quiet = conflicts.quiet = exportOptions.quiet = extract.quiet = create.quiet =
        remove.quiet = compact.quiet = quiet;

    int status = kFailure;
    try {
        if (listCommand->parsed()) status = RunList(list, std::cout, std::cerr);
        if (addCommand->parsed()) status = RunAdd(add, std::cout, std::cerr);
        if (compareCommand->parsed()) status = RunCompare(compare, std::cout, std::cerr);
        if (conflictsCommand->parsed()) status = RunConflicts(conflicts, std::cout, std::cerr);
        if (exportCommand->parsed()) status = RunExport(exportOptions, std::cout, std::cerr);
        if (extractCommand->parsed()) status = RunExtract(extract, std::cout, std::cerr);
        if (showCommand->parsed()) status = RunShow(show, std::cout);
        if (createCommand->parsed()) status = RunCreate(create, std::cout, std::cerr);
        if (deleteCommand->parsed()) status = RunDelete(remove, std::cout, std::cerr);
        if (compactCommand->parsed()) status = RunCompact(compact, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        status = Report(failure, verbose);
    }
    return FinishStandardOutput(status);
}
