// Merging archives: every entry of each source copied into the target in
// its stored form, as the mod archive export copies, a later source
// winning over an earlier one. This is how a mod goes into an archive the
// game reads directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/AddRun.h"

namespace vantelm {

struct TKtMergeRequest {
    std::string TargetPath{};
    std::vector<std::string> SourcePaths{};  // in this order, a later one winning
    // Copy from LOD archives of another directory (or header style) too,
    // when their tables agree (KindMatch.h).
    bool AnyDirectory = false;
};

// One entry to copy: the name's entry in the last source that holds it
// (the first of the name in that source's table).
struct TKtMergeEntry {
    size_t Source = 0;  // in TKtMergeRequest::SourcePaths
    int32_t Index = 0;  // in that source's table
    std::string Name;
};

// The merge worked out: the archives open (the sources to read, through
// the handles their tables were read through) and checked to fit, and the
// entries to copy, source by source, each in table order.
class TKtMerge {
public:
    explicit TKtMerge(const TKtMergeRequest& request);
    ~TKtMerge();

    const std::vector<TKtMergeEntry>& Entries() const { return FEntries; }
    // Copies the entries into the target in one batch; an entry whose
    // stored bytes (and sizes) the target's entry of that name holds already
    // is left, Unchanged. Each is reported, its item the source's path.
    void Run(TKtAddReport& report);

private:
    TKtReadyAdd Prepare(size_t position);

    TKtMergeRequest FRequest;
    std::unique_ptr<TKtQvArchive> FTarget;
    std::vector<std::unique_ptr<TKtQvArchive>> FSources;
    std::vector<TKtMergeEntry> FEntries;
};

}  // namespace vantelm
