/*
 * Collects the original's entries that are neither marked as matched nor found by name in the
 * modified archive.
 */
#include "comparison/GoneFiles.h"

namespace vantelm {

std::vector<int32_t> FilesGoneFrom(const TKtQvArchive& original, const TKtQvArchive& modified,
                                   const std::vector<bool>& matched) {
    std::vector<int32_t> gone;
    for (int32_t i = 0; i < original.Count(); ++i) {
        // A matched vector shorter than the table is allowed; entries beyond it are looked up.
        if (static_cast<size_t>(i) < matched.size() && matched[static_cast<size_t>(i)]) continue;
        int32_t found = 0;
        if (!modified.Files().FindByName(original.GetName(i), found)) gone.push_back(i);
    }
    return gone;
}

}  // namespace vantelm
