// Taking entries out of the table. Only the table shrinks: the data stays
// where it is, unreferenced, until the archive is compacted, so a failed
// write can lose nothing but the deletion itself.
#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/container/QvFiles.h"

namespace vantelm {

std::vector<std::string> TKtQvFiles::DeleteFiles(const std::vector<std::string>& names) {
    TWriteHold hold(FWriteHold);
    KeepOpenForBatch();
    RereadIfChanged(hold.Stream());
    std::vector<int32_t> indices;
    std::string missing;
    for (const std::string& name : names) {
        const std::vector<int32_t> entries = FindAllByName(name);
        if (entries.empty()) missing += (missing.empty() ? "" : ", ") + (name.empty() ? std::string("\"\"") : name);
        indices.insert(indices.end(), entries.begin(), entries.end());
    }
    if (!missing.empty()) throw EKtLodException("Not in the archive: " + missing);

    // From the last entry down, so that the indices still to go stay valid.
    std::sort(indices.rbegin(), indices.rend());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<std::string> deleted;
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) deleted.push_back(EntryName(*index));
    ChangeOnDisk(hold.Stream(), [&] {
        for (const int32_t index : indices) {
            EraseEntry(index);
            FHookSizes.erase(FHookSizes.begin() + index);
            FCount = WrapSub(FCount, 1);
        }
        Save();
    });
    return deleted;
}

}  // namespace vantelm
