/*
 * Turns typed names into table indices by parsing each one and asking the archive for every entry
 * that bears it, and builds the escaped text for those it lacks.
 */
#include "cli/EntryNames.h"

#include <algorithm>

#include "cli/Text.h"
#include "platform/Exceptions.h"

namespace vantelm::cli {

std::string ShownName(std::string_view bytes) { return ShowName(bytes); }

std::vector<int32_t> FindEntries(TKtQvArchive& archive, const std::vector<std::string>& typed) {
    std::vector<int32_t> found;
    std::vector<std::string> missing;
    for (const std::string& text : typed) {
        const std::string name = ParseNameArgument(text);
        const std::vector<int32_t> entries = archive.Files().FindAllByName(name);
        if (entries.empty()) missing.push_back(name);
        // Two typed names can find the same entry, so an index already in the list is not added
        // again.
        for (const int32_t index : entries)
            if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
    }
    // Thrown only after the loop, so one failure lists every missing name.
    if (!missing.empty()) throw Exception("Not in the archive: " + MissingNames(missing));
    return found;
}

std::string MissingNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + (name.empty() ? "\"\"" : ShownName(name));
    return text;
}

}  // namespace vantelm::cli
