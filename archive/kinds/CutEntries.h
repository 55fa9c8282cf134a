// An archive cut short: a copy or a download that stopped leaves a file
// that ends before the data its table describes. The table reads whole, so
// the archive opens; the files whose bytes lie past the end are the ones
// that are cut. Found from the table alone, without reading any data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

struct TKtCutEntries {
    int64_t FileSize = 0;
    int64_t DataEnd = 0;       // where the table's last data ends
    std::vector<int32_t> Cut;  // the entries that reach past the end, in table order
    bool IsCut() const { return !Cut.empty(); }
};

// The entries of archive whose stored bytes reach past fileSize.
TKtCutEntries FindCutEntries(TKtQvArchive& archive, int64_t fileSize);

// "The archive ends at byte 100000, before the data its table describes
// (to byte 401000): 37 of 44 files are cut: a, b, c, d, e and 32 more";
// nameOf shows an entry's name as the caller shows names.
std::string CutEntriesText(const TKtCutEntries& cut, int32_t count, const std::function<std::string(int32_t)>& nameOf);

// What one cut entry's row or preview says in place of the short read.
std::string CutEntryText(TKtQvArchive& archive, const TKtCutEntries& cut, int32_t index);

}  // namespace vantelm
