// Entries whose files would have one name: names the archive holds as one
// (ASCII letters in either case), stored or made from the stored ones (a
// palette p is written as p.act, a record P.ACT as P.ACT). Extract gives
// each later one a file of its own, NAME~2.EXT and up; adding that file
// back goes to the entry it came from. Both sides follow the rule here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"
#include "archive/records/RecordKind.h"

namespace vantelm {

struct TKtNamedFile {
    int32_t Index = 0;     // the entry
    std::string FileName;  // the file it is written as; later ones of a group get their own
};

// The stored names of entries that could be written as fileName (decoded:
// whether files are written decoded), or as the name NAME~N.EXT was made
// from: that name, what adding it stores, or that name without its
// extension (bitmaps, bare palettes, sounds, raw data).
std::vector<std::string> StoredNamesLike(const TKtQvArchive& archive, const std::string& fileName, bool decoded);
// The entries of those names, in table order.
std::vector<int32_t> EntriesNamedLike(const TKtQvArchive& archive, const std::string& fileName, bool decoded);
// The file extract writes the entry as before names are shared out; none
// when it does not decode.
std::optional<std::string> FileNameOf(TKtQvArchive& archive, int32_t index, bool decoded);

// Whether a name a later entry could be written as is free: no entry of the
// archive is found under it, nor under what adding a file of that name
// stores (decoded: whether files are written decoded), so that adding the
// file back cannot reach another entry.
bool FreeInArchive(const TKtQvArchive& archive, const std::string& fileName, bool decoded);

// files: entries of one run. Where two or more have names equal in the
// archive's comparison, the first keeps its name and each later one is
// renamed to its own name's stem, "~N" and extension (header~2.bin), N
// from 2 up, skipping names equal to another file's and those free refuses.
// Answers the groups: positions in files in table order, first the one that
// kept its name.
std::vector<std::vector<size_t>> NameSharedFiles(std::vector<TKtNamedFile>& files,
                                                 const std::function<bool(const std::string&)>& free);

// The entry whose decoded file extract writes as fileName, when that name
// is one of a group's above; none otherwise (the name's entry is then the
// one FindByName gives). FileName: the entry's own file name, as adding
// expects it; Info: its record.
struct TKtSharedEntry {
    int32_t Index = 0;
    std::string FileName;
    TKtRecordInfo Info;
};
std::optional<TKtSharedEntry> SharedNameEntry(TKtQvArchive& archive, const std::string& fileName);

}  // namespace vantelm
