#include "extraction/SharedNames.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "archive/common/NameEscapes.h"
#include "archive/container/NameCompare.h"
#include "archive/kinds/SharedFileNames.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// Entries outside a run whose files would share a name with one of the
// run's: they keep their place in the numbering, so that an entry gets the
// same file name whichever entries a run takes.
std::vector<TKtNamedFile> OthersSharing(TKtQvArchive& archive, bool decoded, const std::vector<WrittenName>& files) {
    std::vector<TKtNamedFile> others;
    if (files.size() >= static_cast<size_t>(std::max(archive.Count(), 0))) return others;
    std::set<int32_t> seen;
    for (const WrittenName& file : files) seen.insert(file.index);
    std::unordered_map<std::string, std::vector<int32_t>> byName;  // stored names, letters folded
    for (int32_t i = 0; i < archive.Count(); ++i) byName[LowerCaseAscii(archive.GetName(i))].push_back(i);
    for (const WrittenName& file : files)
        for (const std::string& stored : StoredNamesLike(archive, file.name, decoded)) {
            const auto found = byName.find(LowerCaseAscii(stored));
            if (found == byName.end()) continue;
            for (const int32_t index : found->second) {
                if (!seen.insert(index).second) continue;
                if (const std::optional<std::string> name = FileNameOf(archive, index, decoded))
                    others.push_back({index, *name});
            }
        }
    return others;
}

// A run's files first, then the entries outside it that share a name with
// them: each one's file name as shared out, its stored name, and its file
// name before.
struct RunNames {
    std::vector<TKtNamedFile> named;
    std::vector<std::string> stored;
    std::vector<std::string> first;
    size_t inRun = 0;
};

// One group: its entries (by index), the name they share, and the files the
// run writes of them.
std::string GroupLine(const RunNames& names, const std::vector<size_t>& positions) {
    std::vector<std::string> indices, stored, inRun, written;
    for (const size_t position : positions) {
        indices.push_back(std::to_string(names.named[position].Index));
        stored.push_back(ShowName(names.stored[position]));
        if (position >= names.inRun) continue;
        inRun.push_back(std::to_string(names.named[position].Index));
        written.push_back(ShowName(names.named[position].FileName));
    }
    const std::string& first = names.stored[positions.front()];
    const bool oneStoredName = std::all_of(positions.begin(), positions.end(), [&](size_t position) {
        return CompareNames(names.stored[position], first) == 0;
    });
    const std::string shared =
        oneStoredName ? "share the name " + ShowName(first)
                      : "(" + Listed(stored) + ") share the file name " + ShowName(names.first[positions.front()]);
    const bool whole = inRun.size() == positions.size();
    const std::string writtenAs = whole ? "they are written as " + Listed(written)
                                        : (inRun.size() == 1 ? "entry " : "entries ") + Listed(inRun) +
                                              (inRun.size() == 1 ? " is" : " are") + " written as " + Listed(written);
    return "entries " + Listed(indices) + " " + shared + "; " + writtenAs;
}

}  // namespace

std::vector<std::string> NameSharedEntries(TKtQvArchive& archive, bool decoded, std::vector<WrittenName>& files) {
    RunNames names;
    for (const WrittenName& file : files) {
        names.named.push_back({file.index, file.name});
        names.stored.push_back(file.stored);
    }
    names.inRun = files.size();
    for (TKtNamedFile& other : OthersSharing(archive, decoded, files)) {
        names.stored.push_back(archive.GetName(other.Index));
        names.named.push_back(std::move(other));
    }
    for (const TKtNamedFile& file : names.named) names.first.push_back(file.FileName);
    const std::vector<std::vector<size_t>> groups =
        NameSharedFiles(names.named, [&](const std::string& name) { return FreeInArchive(archive, name, decoded); });
    for (size_t i = 0; i < files.size(); ++i) files[i].name = names.named[i].FileName;

    std::vector<std::string> lines;
    for (const std::vector<size_t>& positions : groups)
        if (std::any_of(positions.begin(), positions.end(), [&](size_t position) { return position < names.inRun; }))
            lines.push_back(GroupLine(names, positions));
    return lines;
}

}  // namespace vantelm
