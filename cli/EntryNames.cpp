/*
 * Turns names typed on the command line into entry indexes. ParseTypedName decodes the escapes and
 * decides whether the result is a pattern; FindEntries then looks up each name in turn, merges the
 * hits without repeats and fails if some name found nothing.
 */
#include "cli/EntryNames.h"

#include <algorithm>

#include "archive/container/NamePattern.h"
#include "cli/Text.h"
#include "platform/Exceptions.h"

namespace vantelm::cli {

std::string ShownName(std::string_view bytes) { return ShowName(bytes); }

namespace {

std::vector<int32_t> EntriesOf(TKtQvArchive& archive, const TypedName& name) {
    // A plain name goes to the archive's own lookup; a pattern is tried on every entry in table
    // order.
    if (!name.pattern) return archive.Files().FindAllByName(name.bytes);
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < archive.Count(); ++i)
        if (MatchesNamePattern(name.bytes, archive.GetName(i))) entries.push_back(i);
    return entries;
}

}  // namespace

TypedName ParseTypedName(const std::string& typed, bool exact) {
    TypedName name{ParseNameArgument(typed)};
    name.pattern = !exact && IsNamePattern(name.bytes);
    return name;
}

std::vector<int32_t> FindEntries(TKtQvArchive& archive, const std::vector<std::string>& typed, bool exact) {
    std::vector<int32_t> found;
    // Indexed by entry. The max keeps a negative count from turning into a huge size_t.
    std::vector<bool> taken(static_cast<size_t>(std::max(archive.Count(), 0)), false);  // "*" takes them all
    std::vector<std::string> missing;
    for (const std::string& text : typed) {
        const TypedName name = ParseTypedName(text, exact);
        const std::vector<int32_t> entries = EntriesOf(archive, name);
        if (entries.empty()) missing.push_back(name.bytes);
        for (const int32_t index : entries) {
            if (taken[static_cast<size_t>(index)]) continue;
            taken[static_cast<size_t>(index)] = true;
            found.push_back(index);
        }
    }
    // Thrown only after every name was tried, so one message lists all that are missing.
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
