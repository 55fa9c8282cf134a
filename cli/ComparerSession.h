// The comparer as the compare and export commands run it: a list in
// memory that leaves out the files the user skips, the terminal's progress
// bar and no message loop to pump.
#pragma once

#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/EntryNames.h"
#include "cli/TerminalProgress.h"
#include "comparison/ArchiveComparer.h"

namespace vantelm::cli {

// The list export writes, less the files the user skips (by name or
// pattern): those never
// enter it, so a comparison run again (the archive changed meanwhile)
// leaves them out too.
class SkippingEntries : public TResultEntries {
public:
    explicit SkippingEntries(std::vector<TypedName> skipped)
        : FSkipped(std::move(skipped)), FMatched(FSkipped.size(), false) {}

    void Append(const std::string& text, int32_t value) override;
    // The skipped names that no new or changed file bore.
    std::vector<std::string> Unmatched() const;

private:
    std::vector<TypedName> FSkipped;
    std::vector<bool> FMatched;
};

// The comparer with what it runs on here.
struct ComparerSession {
    ComparerSession(std::ostream& err, bool quiet, std::vector<TypedName> skipped = {})
        : list(std::move(skipped)), progress(err, STDERR_FILENO, quiet), comparer(list, progress) {}
    SkippingEntries list;
    TerminalProgress progress;
    TArchiveComparer comparer;
};

// Opens both archives first, so that a failure names the file it concerns;
// warns, unless quiet, when they are of different kinds.
void CheckInputs(const std::string& originalPath, const std::string& modifiedPath, bool quiet, std::ostream& err);

}  // namespace vantelm::cli
