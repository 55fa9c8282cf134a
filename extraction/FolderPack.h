// A mod kept as a folder, both ways: extract writes the folder with its
// manifest (FolderManifest.h), pack builds the archive from it. The same
// folder gives the same bytes on every run and every machine; an unedited
// folder gives back the archive it came from, byte for byte, when that
// archive's files lie in table order right after its table (as every
// archive pack, export and compact write does); any other archive comes
// back with the same header, table order and stored bytes, its files
// moved together as compact moves them.
#pragma once

#include <string>
#include <vector>

#include "archive/kinds/AddRun.h"
#include "extraction/Extraction.h"

namespace vantelm {

// Extract's run over every entry, decoded, and then the manifest: for each
// entry whose decoded file add would not turn back into the very stored
// bytes (another program's packing, a bitmap's smaller levels drawn
// otherwise), its stored bytes in the stored folder. Answers the files
// written, in order.
std::vector<std::string> ExtractWithManifest(TKtQvArchive& archive, const TExtractOptions& options,
                                             TExtractPalettes& palettes, const TExtractReport& report);

struct TPackRequest {
    std::string Folder{};
    std::string ArchivePath{};  // written anew, taking the place of a file there only when complete
    int32_t PaletteIndex = 0;   // for sprites the manifest gives no number
};

// The folder's files in the order pack adds them: the manifest's, then the
// regular files directly in the folder that it does not list, in byte
// order of their names (none starting with "."). Raises, naming it, for a
// listed file that is missing.
std::vector<std::string> PackedFiles(const std::string& folder);

// Builds the archive: the manifest's header, its entries in its order
// under its names, each file's stored bytes from the stored folder while
// the file is as extract wrote it, else converted as add converts it; then
// the unlisted files, converted and named as add does. Each file is
// reported, its item the file's path. ARCHIVE is made beside its place as
// ARCHIVE.vantelm-pack-PID; copies that packs ended by a kill left there
// (of processes no longer running) are removed first, and answered.
std::vector<std::string> PackFolder(const TPackRequest& request, TKtAddReport& report);

}  // namespace vantelm
