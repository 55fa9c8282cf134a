// What the browser's actions do to the archive, each a short run over the
// library that opens the archive, does its work and closes it again: the
// window keeps no file open between actions, so that other programs may
// change the archive meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extraction/Extraction.h"
#include "viewing/EntryRef.h"

namespace vantelm {

struct TExtractRequest {
    std::vector<TEntryRef> Entries;  // none: every entry
    TExtractOptions Options;
    std::string PalettesPath;  // the bitmaps archive for sprites, or none
};

// Extract's run on the archive at path. Answers the files written.
std::vector<std::string> ExtractEntries(const std::string& path, const TExtractRequest& request,
                                        const TExtractReport& report);

struct TAddOutcome {
    int Added = 0;
    int Replaced = 0;
    int Unchanged = 0;  // files whose record the archive holds already
};

// The add flow: each file added under its file-name part with the kind's
// conversion and the palette number, one after the other; the first
// failure stops it, and the files before it stay added. Files whose record
// holds the same content already are left as they are, as the command
// line's add leaves them, and a palette X.act goes back to its record X.
TAddOutcome AddFiles(const std::string& path, const std::vector<std::string>& files, int32_t palette);

// The names' entries taken out of the table (every entry of a name that
// several have). Answers the names deleted.
std::vector<std::string> DeleteEntries(const std::string& path, const std::vector<std::string>& names);

struct TCompactOutcome {
    int64_t Before = 0;  // the file's size
    int64_t After = 0;
    std::vector<std::string> Leftovers;  // copies interrupted compacts had left, removed
};

// The archive rewritten without unused bytes, beside itself, taking its
// place only when complete.
TCompactOutcome CompactArchive(const std::string& path);

}  // namespace vantelm
