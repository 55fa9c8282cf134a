#include "extraction/SharedNames.h"

#include <algorithm>

#include "archive/common/NameEscapes.h"
#include "archive/container/NameCompare.h"
#include "archive/kinds/SharedFileNames.h"

namespace vantelm {

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string GroupLine(const std::vector<WrittenName>& files, const std::vector<std::string>& firstNames,
                      const std::vector<size_t>& positions) {
    std::vector<std::string> indices, stored, written;
    for (const size_t position : positions) {
        indices.push_back(std::to_string(files[position].index));
        stored.push_back(ShowName(files[position].stored));
        written.push_back(ShowName(files[position].name));
    }
    const std::string& first = files[positions.front()].stored;
    const bool oneStoredName = std::all_of(positions.begin(), positions.end(), [&](size_t position) {
        return CompareNames(files[position].stored, first) == 0;
    });
    const std::string shared =
        oneStoredName ? "share the name " + ShowName(first)
                      : "(" + Listed(stored) + ") share the file name " + ShowName(firstNames[positions.front()]);
    return "entries " + Listed(indices) + " " + shared + "; they are written as " + Listed(written);
}

}  // namespace

std::vector<std::string> NameSharedEntries(const TKtQvArchive& archive, bool decoded, std::vector<WrittenName>& files) {
    std::vector<TKtNamedFile> named;
    std::vector<std::string> firstNames;
    for (const WrittenName& file : files) {
        named.push_back({file.index, file.name});
        firstNames.push_back(file.name);
    }
    const std::vector<std::vector<size_t>> groups =
        NameSharedFiles(named, [&](const std::string& name) { return FreeInArchive(archive, name, decoded); });
    for (size_t i = 0; i < files.size(); ++i) files[i].name = named[i].FileName;

    std::vector<std::string> lines;
    for (const std::vector<size_t>& positions : groups) lines.push_back(GroupLine(files, firstNames, positions));
    return lines;
}

}  // namespace vantelm
