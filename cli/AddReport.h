// How add, merge and pack report each item on the terminal: a line
// "ITEM -> NAME (added)", "(replaced)" or "(unchanged)", between the steps
// of the progress bar.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "archive/kinds/AddRun.h"
#include "cli/TerminalProgress.h"

namespace vantelm::cli {

class TerminalAddReport : public TKtAddReport {
public:
    // shown: the item as its line starts; the item's path by default.
    using Shown = std::function<std::string(const std::string& item, size_t position)>;
    TerminalAddReport(std::ostream& out, TerminalProgress& progress, bool quiet, Shown shown = {});

    void ItemStarting(const std::string& item, size_t position) override;
    void ItemDone(const std::string& item, size_t position, const TKtAddResult& result) override;

private:
    std::ostream& FOut;
    TerminalProgress& FProgress;
    bool FQuiet;
    Shown FShown;
};

}  // namespace vantelm::cli
