// vantelm extract: files out of an archive, decoded by default into files
// that vantelm add takes back as records of the same kind, or as stored.
// The run itself is the extraction library's; this file reports it on the
// terminal.
#include <unistd.h>

#include "cli/Command.h"
#include "cli/EntryNames.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "extraction/Extraction.h"
#include "extraction/FolderPack.h"
#include "extraction/OutputFolder.h"
#include "extraction/SafeName.h"

namespace vantelm::cli {

namespace {

// Fills the options from the command line and turns them into one extraction run. RunExtract opens
// the archive, turns the names into table indices and hands them to the library together with the
// output settings, the palettes and a report. The library calls back through that report for
// warnings, finished files and progress while it works, so the callbacks and the streams they
// refer to live in RunExtract until the run ends. Output failures are turned into CommandFailure
// on the way out, which is where options of this program are named as the way out.
struct ExtractOptions {
    std::string archive;
    std::vector<std::string> names;  // none: every file
    std::string folder;              // empty: the current folder
    bool raw = false;
    bool overwrite = false;
    std::string palettes;   // the bitmaps archive holding the sprites' palettes
    bool manifest = false;  // also the manifest that vantelm pack builds the archive from
    bool exact = false;     // names are no patterns
    bool quiet = false;
};

constexpr const char* kDecodedHelp =
    "Decoded: bitmaps and sprites as 8-bit BMP files (NAME.bmp), old-style NAME.pcx as NAME.bmp, "
    "palettes as 768-byte NAME.act, data and map records and packed entries unpacked, sounds as "
    "NAME.wav, videos with .smk or .bik when their names have no extension, and entries the adder "
    "would wrap or convert as NAME.qvrawdata.\n"
    "Entries that share a name are all written: the first in table order under the name, each later "
    "one as NAME~2.EXT, NAME~3.EXT and so on (skipping names other files of the run have), with a "
    "warning that says which. A NAME that several entries have writes them all.\n"
    "--manifest (every entry, decoded) also writes vantelm.manifest, a text file of a line an entry in table "
    "order, and in vantelm.stored/ the stored bytes of entries that vantelm add would store otherwise (another "
    "program's packing, say): vantelm pack DIR ARCHIVE builds the archive again (vantelm pack --help).\n";

int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err) {
    // Refused before the archive is opened: a manifest covers the whole table, so a choice of
    // names or stored bytes would contradict it.
    if (options.manifest && (options.raw || !options.names.empty()))
        throw CommandFailure({}, "--manifest writes every entry decoded", {"give no NAME and no --raw with it"});
    const auto archive = OpenArchiveToRead(options.archive, TKtVariant::Adder);
    // A stream without a buffer drops all that is written to it, so the warning callback needs no
    // test for quiet. It is declared before the reference that may bind to it and must live as
    // long.
    std::ostream silent(nullptr);
    std::ostream& warnings = options.quiet ? silent : err;
    // With names given, the indices keep the order FindEntries returns; nothing here sorts them,
    // unlike vantelm list. With --manifest there are no names, so this is the whole table and
    // serves only for the step count below.
    const std::vector<int32_t> indices = ForFile(options.archive, [&] {
        return options.names.empty() ? AllEntries(*archive) : FindEntries(*archive, options.names, options.exact);
    });
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    progress.SetCaption("extracting", options.raw ? "files" : "steps (reading, then writing)");
    // The maximum depends on raw because the two runs count differently: stored files count as
    // files, decoded ones as steps of reading and of writing, as the caption says.
    progress.SetMax(ExtractSteps(indices.size(), options.raw));
    progress.Show();
    // Lines between the progress bar's redraws.
    const auto above = [&](std::ostream& stream, const std::string& line) {
        // The bar is drawn on err while the line may go to out, and both may be the same terminal.
        // Without hiding it first, the line would land on the bar's own row.
        progress.Hide();
        stream << line << '\n';
        progress.Show();
    };
    // Only for display; the library gets the folder as typed. No folder gives "", "out/" stays
    // "out/", and "out" becomes "out/", so a.bmp is reported as out/a.bmp without a doubled slash.
    const std::string shownFolder = options.folder.empty()         ? ""
                                    : options.folder.back() == '/' ? options.folder
                                                                   : options.folder + "/";
    TExtractReport report;
    // Set even when quiet, since the stream chosen above decides whether the text shows. It must
    // be assigned before the palettes are made, which are given this same callback.
    report.Warn = [&](const std::string& text) { above(warnings, "vantelm: warning: " + text); };
    report.Progress = &progress;
    // Left unset when quiet, so no line per file is printed.
    if (!options.quiet)
        report.Written = [&](const std::string& fileName) { above(out, ShowPath(shownFolder) + ShowName(fileName)); };

    // Without --palettes the archive pointer is null. The last two texts are how messages refer to
    // this archive and to the option that gives it.
    TExtractPalettes palettes(
        options.palettes.empty() ? nullptr : OpenArchiveToRead(options.palettes, TKtVariant::Adder), report.Warn,
        "the --palettes archive", "--palettes");
    TExtractOptions run{options.folder, options.raw, options.overwrite, "; give --raw to write them as stored"};
    ForFile(options.archive, [&] {
        try {
            if (options.manifest)
                ExtractWithManifest(*archive, run, palettes, report);
            else
                Extract(*archive, indices, run, palettes, report);
        } catch (const EOutputExists& exists) {
            // The library knows of the existing file but not of this program's options, so the way
            // out is added here. The empty first argument names no file: the trouble is with the
            // output, not with the archive being read.
            throw CommandFailure({}, std::string(exists.what()) + "; give --overwrite to replace it");
        } catch (const EExtractOutput& failure) {
            throw CommandFailure({}, failure.what());
        }
    });
    return 0;
}

}  // namespace

// The arguments are bound to fields of the options now but filled in only when the command line is
// parsed, after this function has returned. Hence the options are shared with the run handler
// instead of being a local.
Command ExtractCommand() {
    auto options = std::make_shared<ExtractOptions>();
    Command command{
        "extract",
        "Write files of an archive to a folder, decoded into files that vantelm add takes back, or as stored.",
        std::string(kDecodedHelp) + kPatternsHelp + "\n" + kSafeNameHelp};
    command.Add("ARCHIVE", options->archive, "The archive to read").Required();
    command.Add("NAME", options->names,
                "Only the files of these names or patterns (letters in either case); all when none");
    command.Add("-C", options->folder, "The folder to write into (made when missing); the current one by default")
        .TypeName("DIR");
    command.Add("--raw", options->raw, "Write the stored bytes unchanged, under the stored names");
    command.Add("--overwrite", options->overwrite, "Replace files that exist already");
    command
        .Add("--palettes", options->palettes,
             "The bitmaps archive whose palNNN records colour the sprites (a grey ramp otherwise)")
        .TypeName("BITMAPS_ARCHIVE");
    command.Add("--manifest", options->manifest,
                "Also write DIR/vantelm.manifest, from which vantelm pack builds the archive again");
    AddExactFlag(command, options->exact);
    command.run = Runs(options, RunExtract);
    return command;
}

}  // namespace vantelm::cli
