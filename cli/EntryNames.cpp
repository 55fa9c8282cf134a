#include "cli/EntryNames.h"

#include <algorithm>

#include "cli/Text.h"
#include "platform/Exceptions.h"

namespace vantelm::cli {

std::string ShownName(std::string_view bytes) { return ShowName(bytes); }

std::vector<int32_t> FindEntries(TKtQvArchive& archive, const std::vector<std::string>& typed) {
    std::vector<int32_t> found;
    std::string missing;
    for (const std::string& text : typed) {
        const std::string name = ParseNameArgument(text);
        int32_t index = 0;
        if (!archive.Files().FindByName(name, index)) {
            missing += (missing.empty() ? "" : ", ") + ShownName(name);
        } else if (std::find(found.begin(), found.end(), index) == found.end()) {
            found.push_back(index);
        }
    }
    if (!missing.empty()) throw Exception("Not in the archive: " + missing);
    return found;
}

}  // namespace vantelm::cli
