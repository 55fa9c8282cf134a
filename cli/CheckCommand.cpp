// vantelm check: whether archives are sound, over the library's
// CheckArchive; like cmp, the exit status tells.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "archive/kinds/ArchiveCheck.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// Filled by the parser, except quiet, which Runs copies from the program's -q before the run.
// Quiet silences the progress and the closing line of each archive in text output; damage, table
// problems and failures are still printed.
struct CheckOptions {
    std::vector<std::string> archives;
    bool json = false;
    bool quiet = false;
};

constexpr const char* kCheckHelp =
    "Reads every archive whole without changing it. The table: every file's bytes inside the archive and inside "
    "the 2 GB limit, clear of the header and the table, and clear of each other's, unless two files share the very "
    "same bytes; an old-style LOD table inside the room kept for it (10000 entries). Every file: read to its end "
    "and decoded as its record says (packed data unpacking to exactly the size stated, bitmaps, sprites and "
    "palettes to their pixels and colours, maps and data unpacked); a video's size as its Smacker or Bink header "
    "gives it, up to the next video.\n"
    "Output: \"ARCHIVE: NAME (index N): PROBLEM\" for each damaged file (problems joined by \"; \"), "
    "\"ARCHIVE: the table: PROBLEM\", then \"ARCHIVE: N files, sound\" or \"ARCHIVE: N files, M damaged\" (-q leaves "
    "that line out). An archive that cannot be read is reported as a failure and the next one is checked.\n"
    "--json: {\"archives\": [{\"path\", \"count\", \"sound\", \"table\": [PROBLEM...], \"damaged\": [{\"index\", "
    "\"name\", \"problems\": [PROBLEM...]}]}]}, with \"failure\": MESSAGE in place of the rest for an archive that "
    "cannot be read.\n"
    "Exit status: 0 when every archive is sound, 1 when one is damaged, 2 when one cannot be read.";

// The separator goes before each problem but the first, so "a" and "b" give "a; b", and an empty
// list gives empty text.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + ShowName(problem);
    return text;
}

void PrintText(const std::string& path, const TKtCheckReport& report, bool quiet, std::ostream& out) {
    const std::string shown = ShowPath(path) + ": ";
    for (const TKtEntryDamage& damage : report.Damaged)
        out << shown << ShowName(damage.Name) << " (index " << damage.Index << "): " << Joined(damage.Problems) << '\n';
    for (const std::string& problem : report.TableProblems) out << shown << "the table: " << ShowName(problem) << '\n';
    if (!quiet)
        out << shown << FileCount(report.Count) << ", "
            << (report.Sound() ? std::string("sound") : std::to_string(report.Damaged.size()) + " damaged") << '\n';
}

// Names and problems are bytes, and the JSON library raises an error when it writes a string that
// is not UTF-8, so they are converted here first.
nlohmann::json ReportJson(const std::string& path, const TKtCheckReport& report) {
    const auto utf8 = [](const std::vector<std::string>& texts) {
        // Starts as an array, not as a default value, so that a list without problems is written
        // as [] and not as null.
        nlohmann::json list = nlohmann::json::array();
        for (const std::string& text : texts) list.push_back(BytesToUtf8(text));
        return list;
    };
    nlohmann::json damaged = nlohmann::json::array();
    for (const TKtEntryDamage& damage : report.Damaged)
        damaged.push_back(
            {{"index", damage.Index}, {"name", BytesToUtf8(damage.Name)}, {"problems", utf8(damage.Problems)}});
    return {{"path", path},
            {"count", report.Count},
            {"sound", report.Sound()},
            {"table", utf8(report.TableProblems)},
            {"damaged", std::move(damaged)}};
}

// Raises when the archive cannot be opened or its check fails; RunCheck turns that into this
// archive's failure. The bar may still be showing on either way out, so the caller hides it.
TKtCheckReport CheckOne(const std::string& path, TerminalProgress& progress) {
    const auto archive = OpenArchiveToRead(path, TKtVariant::Adder);
    progress.SetMax(archive->Count());
    // One bar serves all the archives: without this, the next archive would start at the position
    // where the last one ended.
    progress.SetPosition(0);
    progress.Show();
    return ForFile(path, [&] {
        return CheckArchive(*archive, [&](int32_t done) {
            progress.SetPosition(done);
            return true;
        });
    });
}

// The exit status is the worst result of all the archives, whatever their order: a sound, an
// unreadable and a damaged one end in 2.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    progress.SetCaption("checking", "files");
    int status = 0;
    nlohmann::json archives = nlohmann::json::array();
    for (const std::string& path : options.archives) {
        // The try is inside the loop, so that one unreadable archive does not keep the later ones
        // from being checked.
        try {
            const TKtCheckReport report = CheckOne(path, progress);
            progress.Hide();
            // Takes the larger value, so that a damaged archive after an unreadable one does not
            // lower 2 to 1.
            if (!report.Sound()) status = std::max(status, 1);
            if (options.json)
                archives.push_back(ReportJson(path, report));
            else
                PrintText(path, report, options.quiet, out);
        } catch (const std::exception& failure) {
            // The failure may have come after the bar was shown, past the Hide above.
            progress.Hide();
            status = 2;
            const EExplainedFailure explained = AboutFile(path, failure);
            // Goes to err with --json and -q too; the JSON entry repeats the message on one line,
            // so out holds nothing but JSON.
            err << TerminalText(explained);
            if (options.json) archives.push_back({{"path", path}, {"failure", OneLine(explained.Message())}});
        }
    }
    // Written once, after the last archive, so that the output is a single JSON document even when
    // some archives failed.
    if (options.json) out << nlohmann::json{{"archives", std::move(archives)}}.dump(2) << '\n';
    return status;
}

}  // namespace

// The arguments keep pointers to the fields of options, and the function in run shares ownership
// of it. The fields therefore stay valid after this returns, as long as run or a copy of it
// exists.
Command CheckCommand() {
    auto options = std::make_shared<CheckOptions>();
    Command command{"check", "Test whether archives are sound: their tables, and every file read and decoded.",
                    kCheckHelp};
    command.Add("ARCHIVE", options->archives, "The archives to check").Required();
    command.Add("--json", options->json, "One JSON object instead of text");
    command.run = Runs(options, RunCheck);
    return command;
}

}  // namespace vantelm::cli
