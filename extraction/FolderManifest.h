// The manifest of a mod kept as a folder: what an archive's extract wrote,
// so that pack builds the same archive from the folder again. A text file,
// one line an entry, that version control shows line by line:
//
//   vantelm-manifest 1
//   kind LOD
//   entry-size 32
//   header 00000000...            (an empty archive's header, in hex)
//   entry wall01.bmp wall01 add
//   entry notes.txt notes.txt stored 900 7a0c3e5b91f2d804 packed 2100
//   entry ghost.bmp ghost add palette 7
//
// Each entry line: the file in the folder, the entry's name in the table,
// and how its stored bytes come back. "add": converting the file as add
// converts it gives them. "stored SIZE HASH": they are kept in the stored
// folder under the file's name, used while the file still has SIZE bytes
// and that content hash; "packed N" when the table packs them (N unpacked
// bytes). "palette N": a sprite's palette number. Fields are separated by
// one space; a space, a backslash and the bytes 0 to 31 and 127 in a field
// are written \x20, \\ and \xHH.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Stream.h"

namespace vantelm {

inline constexpr std::string_view kManifestName = "vantelm.manifest";
// The folder, beside the files, holding the stored bytes of "stored" entries.
inline constexpr std::string_view kStoredFolderName = "vantelm.stored";

struct TManifestEntry {
    std::string File{};  // a file directly in the folder
    std::string Name{};  // the entry's name in the table
    bool Stored = false;
    // With Stored: the file as extract wrote it, and how the table holds the bytes.
    int64_t FileSize = 0;
    uint64_t FileHash = 0;
    int32_t UnpackedSize = -1;  // -1: not packed by the table
    std::optional<int32_t> Palette{};
};

struct TFolderManifest {
    std::string Kind{};  // "LOD", "SND" or "VID"
    int32_t EntrySize = 0;
    std::vector<uint8_t> Header{};  // as an empty archive of this kind and version holds it
    std::vector<TManifestEntry> Entries{};
};

std::string ManifestText(const TFolderManifest& manifest);
// Raises EKtLodException naming the line for text that is not a manifest.
TFolderManifest ParseManifest(std::string_view text);

// The content hash of the manifest's "stored" entries: 64-bit FNV-1a over
// the stream's bytes from its position to its end.
uint64_t ContentHash(TStream& stream);

}  // namespace vantelm
