/*
 * Prints a line for each finished item on a terminal that also shows a progress bar. The bar names
 * the item while it is worked on, is hidden while its line is printed, and then moves one step.
 */
#include "cli/AddReport.h"

#include "cli/Text.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

const char* OutcomeText(TKtAddOutcome outcome) {
    switch (outcome) {
        case TKtAddOutcome::Added: return "added";
        case TKtAddOutcome::Replaced: return "replaced";
        case TKtAddOutcome::Unchanged: return "unchanged";
    }
    return "";
}

}  // namespace

TerminalAddReport::TerminalAddReport(std::ostream& out, TerminalProgress& progress, bool quiet, Shown shown)
    : FOut(out), FProgress(progress), FQuiet(quiet), FShown(std::move(shown)) {
    if (!FShown) FShown = [](const std::string& item, size_t) { return ShowPath(item); };
}

void TerminalAddReport::ItemStarting(const std::string& item, size_t) {
    FProgress.SetItem(ShowName(ExtractFileName(item)));
}

void TerminalAddReport::ItemDone(const std::string& item, size_t position, const TKtAddResult& result) {
    if (!FQuiet) {
        // The bar must be gone before the line is written, and the line flushed before the bar
        // returns, or the two could mix on the screen.
        FProgress.Hide();
        FOut << FShown(item, position) << " -> " << ShowName(result.Name) << " (" << OutcomeText(result.Outcome)
             << ")\n"
             << std::flush;
        FProgress.Show();
    }
    // Steps in quiet mode too, once for each item done.
    FProgress.StepIt();
}

}  // namespace vantelm::cli
