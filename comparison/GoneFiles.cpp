#include "comparison/GoneFiles.h"

namespace vantelm {

std::vector<int32_t> FilesGoneFrom(const TKtQvArchive& original, const TKtQvArchive& modified) {
    std::vector<int32_t> gone;
    for (int32_t i = 0; i < original.Count(); ++i) {
        int32_t found = 0;
        if (!modified.Files().FindByName(original.GetName(i), found)) gone.push_back(i);
    }
    return gone;
}

}  // namespace vantelm
