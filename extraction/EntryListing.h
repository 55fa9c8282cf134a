// What an archive holds, one row an entry, for a window that lists it: the
// table's sizes and packing, and what each record's first bytes say of its
// kind and sides. Read in one pass over the archive, which is closed again
// before the listing is answered: a window that shows it keeps no file open,
// so other programs can change the archive meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/kinds/CutEntries.h"
#include "archive/records/RecordKind.h"

namespace vantelm {

struct TEntrySummary {
    int32_t Index = 0;  // in table order
    std::string Name;   // the stored name's bytes
    std::string Shown;  // the name as the command line shows it (ShowName)
    // "bitmap", "sprite", "palette", "data", "map", "sound", "video" or
    // "raw"; "unreadable" when the first bytes cannot be read, and why.
    std::string Kind;
    std::string Failure;
    int64_t StoredSize = 0;
    // The table's (the record once the table's packing is undone), or, for
    // a record that packs its own contents, the size they unpack to.
    int64_t UnpackedSize = 0;
    // "zlib" when the table or the record packs the bytes, else "none".
    std::string Packing;
    int32_t Width = 0;  // images
    int32_t Height = 0;
    int32_t Levels = 0;  // bitmap records: the stored sizes, the full one included
    // Entries that share this name (ASCII letters in either case), and which of them this
    // is in table order, from 1; 0 and 0 when the name is the entry's own.
    int32_t Shared = 0;
    int32_t SharedRank = 0;
    bool Cut = false;  // the archive ends before its data; Failure says where
};

struct TArchiveListing {
    std::string Path;
    std::string KindName;  // "LOD", "SND", "VID"
    // For a LOD archive whose version text no row holds, the type it is
    // read as ("type 6 (GameQVVI maps)") and how that was chosen
    // (RowChoiceNote); else both empty.
    std::string ReadAs;
    std::string TypeNote;
    std::vector<TEntrySummary> Entries;
    // The entries the file ends before; their rows are unreadable and say so.
    TKtCutEntries Cut;
    // What to tell once on opening when the archive is cut short; else empty.
    std::string CutText;
};

// The archive at path, opened by its extension to read.
TArchiveListing ListArchive(const std::string& path);

}  // namespace vantelm
