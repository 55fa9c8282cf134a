// Taking entries out of the table. Only the table shrinks: the data stays
// where it is, unreferenced, until the archive is compacted, so a failed
// write can lose nothing but the deletion itself.
#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/container/QvFiles.h"

namespace vantelm {

void TKtQvFiles::DeleteFiles(const std::vector<std::string>& names) {
    TWriteHold hold(*this);
    RereadIfChanged(hold.Stream());
    std::vector<int32_t> indices;
    std::string missing;
    for (const std::string& name : names) {
        int32_t index = 0;
        if (!FindByName(name, index))
            missing += (missing.empty() ? "" : ", ") + name;
        else if (std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    }
    if (!missing.empty()) throw EKtLodException("Not in the archive: " + missing);

    // From the last entry down, so that the indices still to go stay valid.
    std::sort(indices.rbegin(), indices.rend());
    ChangeOnDisk(hold.Stream(), [&] {
        for (const int32_t index : indices) {
            const auto at = FTable.begin() + static_cast<ptrdiff_t>(index) * FLayout.EntrySize;
            FTable.erase(at, at + FLayout.EntrySize);
            FHookSizes.erase(FHookSizes.begin() + index);
            FCount = WrapSub(FCount, 1);
        }
        Save();
    });
}

}  // namespace vantelm
