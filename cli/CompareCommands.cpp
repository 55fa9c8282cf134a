// vantelm compare and vantelm export: the comparer's Compare and Create Mod
// Archive, run from the command line.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "deltascan/ArchiveComparer.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// The comparer with what it runs on here: a list in memory, the terminal's
// progress bar and no message loop to pump.
struct ComparerSession {
    explicit ComparerSession(std::ostream& err) : progress(err, STDERR_FILENO), comparer(list, progress, pump) {}
    TResultEntries list;
    TerminalProgress progress;
    TNoMessages pump;
    TArchiveComparer comparer;
};

}  // namespace

int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err) {
    ComparerSession session(err);
    const TResultEntries& list = session.list;
    session.comparer.CompareAndExport(options.original, options.modified);

    if (options.json) {
        nlohmann::json files = nlohmann::json::array();
        for (const auto& entry : list.Entries()) {
            const auto reason = session.comparer.ReasonFor(entry.Value);
            files.push_back({{"index", entry.Value},
                             {"name", BytesToUtf8(entry.Text)},
                             {"reason", reason ? ReasonName(*reason) : ""}});
        }
        out << nlohmann::json{{"files", std::move(files)}}.dump(2) << '\n';
    } else {
        for (const auto& entry : list.Entries()) out << ShowName(entry.Text) << '\n';
    }
    return list.Count() == 0 ? 0 : 1;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    ComparerSession session(err);
    TResultEntries& list = session.list;
    TArchiveComparer& comparer = session.comparer;

    // Compare, trim the list as the user would with the Delete key, then
    // Create Mod Archive: the list is still fresh, so it is reused as left.
    comparer.CompareAndExport(options.original, options.modified);
    std::vector<std::string> skipped;
    for (const std::string& name : options.skip) skipped.push_back(ParseNameArgument(name));
    for (int32_t position = list.Count() - 1; position >= 0; --position) {
        const std::string text = list.Text(position);
        for (const std::string& name : skipped) {
            if (SameTextAscii(text, name)) {
                list.Delete(position);
                break;
            }
        }
    }
    comparer.CompareAndExport(options.original, options.modified, options.target);

    if (list.Count() == 0) err << "vantelm: no new or changed file is left to export; nothing was written\n";
    for (const auto& entry : list.Entries()) out << ShowName(entry.Text) << '\n';
    return 0;
}

}  // namespace vantelm::cli
