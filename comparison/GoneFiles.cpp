#include "comparison/GoneFiles.h"

#include "platform/Paths.h"

namespace vantelm {

std::vector<int32_t> FilesGoneFrom(const TKtQvArchive& original, const TKtQvArchive& modified) {
    const TKtQvFiles& originalFiles = original.Files();
    const TKtQvFiles& modifiedFiles = modified.Files();
    std::vector<int32_t> gone;
    for (int32_t i = 0; i < original.Count(); ++i) {
        const std::string name = originalFiles.EntryName(i);
        // Most files keep their place: no lookup while both tables agree.
        if (i < modifiedFiles.Count() && SameTextAscii(name, modifiedFiles.EntryName(i))) continue;
        int32_t found = 0;
        if (!modifiedFiles.FindByName(name, found)) gone.push_back(i);
    }
    return gone;
}

}  // namespace vantelm
