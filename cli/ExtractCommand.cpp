// vantelm extract: files out of an archive, decoded by default into files
// that vantelm add takes back as records of the same kind, or as stored.
// The run itself is the extraction library's; this file reports it on the
// terminal.
#include <unistd.h>

#include "cli/Commands.h"
#include "cli/EntryNames.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "extraction/Extraction.h"
#include "extraction/OutputFolder.h"

namespace vantelm::cli {

int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchiveToRead(options.archive, TKtVariant::Adder);
    std::ostream silent(nullptr);
    std::ostream& warnings = options.quiet ? silent : err;
    const std::vector<int32_t> indices = ForFile(options.archive, [&] {
        return options.names.empty() ? AllEntries(*archive) : FindEntries(*archive, options.names);
    });
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    progress.SetCaption("extracting", options.raw ? "files" : "steps (reading, then writing)");
    progress.SetMax(ExtractSteps(indices.size(), options.raw));
    progress.Show();
    // Lines between the progress bar's redraws.
    const auto above = [&](std::ostream& stream, const std::string& line) {
        progress.Hide();
        stream << line << '\n';
        progress.Show();
    };
    const std::string shownFolder = options.folder.empty()         ? ""
                                    : options.folder.back() == '/' ? options.folder
                                                                   : options.folder + "/";
    TExtractReport report;
    report.Warn = [&](const std::string& text) { above(warnings, "vantelm: warning: " + text); };
    report.Step = [&] { progress.StepIt(); };
    if (!options.quiet)
        report.Written = [&](const std::string& fileName) { above(out, ShowPath(shownFolder) + ShowName(fileName)); };

    TExtractPalettes palettes(
        options.palettes.empty() ? nullptr : OpenArchiveToRead(options.palettes, TKtVariant::Adder), report.Warn,
        "the --palettes archive", "--palettes");
    TExtractOptions run{options.folder, options.raw, options.overwrite, "; give --raw to write them as stored"};
    ForFile(options.archive, [&] {
        try {
            Extract(*archive, indices, run, palettes, report);
        } catch (const EOutputExists& exists) {
            throw CommandFailure({}, std::string(exists.what()) + "; give --overwrite to replace it");
        } catch (const EExtractOutput& failure) {
            throw CommandFailure({}, failure.what());
        }
    });
    return 0;
}

}  // namespace vantelm::cli
