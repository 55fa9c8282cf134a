/*
 * Gives entries that would come out under the same file name distinct names with ~2, ~3 and so on,
 * and finds the entry behind such a name again. NameSharedFiles does the numbering;
 * SharedNameEntry gathers the possible entries, numbers them the same way and picks the one that
 * got the wanted name. That works because the numbers follow the entries' indexes and not the
 * order in which the files are passed.
 */
#include "archive/kinds/SharedFileNames.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "archive/common/NameExtension.h"
#include "archive/container/NameCompare.h"
#include "archive/kinds/EntryRecord.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Two names that CompareNames finds equal are one key in the sets and maps here, even when their
// bytes differ.
struct ArchiveOrder {
    bool operator()(const std::string& a, const std::string& b) const { return CompareNames(a, b) < 0; }
};
using NameSet = std::set<std::string, ArchiveOrder>;

std::string Renamed(const std::string& fileName, int n) {
    return WithoutExtension(fileName) + "~" + std::to_string(n) + NameExtension(fileName);
}

// NAME~N.EXT without its "~N" (N from 2, no leading zero); empty for any other name.
std::string WithoutSuffix(const std::string& fileName) {
    const std::string stem = WithoutExtension(fileName);
    const size_t tilde = stem.rfind('~');
    // The last tilde counts, so "a~2~3.txt" gives "a~2.txt" and loses one suffix, not both.
    if (tilde == std::string::npos || tilde + 1 == stem.size() || stem[tilde + 1] == '0') return {};
    const std::string digits = stem.substr(tilde + 1);
    // Nine digits at most keeps the number within the int that Renamed takes; "1" is refused
    // because numbering starts at 2.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c) != 0; }) ||
        digits == "1")
        return {};
    return stem.substr(0, tilde) + NameExtension(fileName);
}

// The record an entry holds, or none when it lies outside the file or does
// not decode (extract fails on it, so no file of it comes back).
std::optional<TKtRecordInfo> RecordOf(TKtQvArchive& archive, int32_t index) {
    try {
        TKtStoredData data = archive.Files().OpenStoredData(index, true);
        TKtEntryReader reader(archive, data.Stream());
        if (!reader.WithinFile(index)) return std::nullopt;
        return reader.Inspect(index);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> StoredNamesLike(const TKtQvArchive& archive, const std::string& fileName, bool decoded) {
    std::vector<std::string> stored;
    // "a~2.txt" may be an entry's own name or the second file of "a.txt", so both readings are
    // looked up.
    for (const std::string& name : {fileName, WithoutSuffix(fileName)}) {
        if (name.empty()) continue;
        stored.push_back(name);
        if (!decoded) continue;
        for (const std::string& made : {StoredNameOfAdded(archive, name), WithoutExtension(name)})
            if (!made.empty() && CompareNames(made, name) != 0) stored.push_back(made);
    }
    return stored;
}

std::vector<int32_t> EntriesNamedLike(const TKtQvArchive& archive, const std::string& fileName, bool decoded) {
    return archive.Files().FindAllByNames(StoredNamesLike(archive, fileName, decoded));
}

std::optional<std::string> FileNameOf(TKtQvArchive& archive, int32_t index, bool decoded) {
    if (!decoded) return archive.GetName(index);
    const std::optional<TKtRecordInfo> info = RecordOf(archive, index);
    if (!info) return std::nullopt;
    return DecodedNameFor(ContextOf(archive), *info, archive.GetName(index)).FileName;
}

bool FreeInArchive(const TKtQvArchive& archive, const std::string& fileName, bool decoded) {
    int32_t index = 0;
    if (archive.Files().FindByName(fileName, index)) return false;
    if (!decoded) return true;
    const std::string stored = StoredNameOfAdded(archive, fileName);
    // An empty stored name means there is no second name to look for, so the file name counts as
    // free.
    return stored.empty() || !archive.Files().FindByName(stored, index);
}

std::vector<std::vector<size_t>> NameSharedFiles(std::vector<TKtNamedFile>& files,
                                                 const std::function<bool(const std::string&)>& free) {
    std::map<std::string, std::vector<size_t>, ArchiveOrder> byName;  // positions, in table order
    // Filled with every file's name before any is numbered: for a.txt, a.txt and a~2.txt, the
    // second file skips ~2 and becomes a~3.txt if free allows it.
    NameSet taken;
    for (size_t i = 0; i < files.size(); ++i) {
        byName[files[i].FileName].push_back(i);
        taken.insert(files[i].FileName);
    }
    std::vector<std::vector<size_t>> groups;
    for (auto& [name, positions] : byName) {
        if (positions.size() < 2) continue;
        // The entry with the lowest index comes first and keeps the plain name.
        std::sort(positions.begin(), positions.end(),
                  [&](size_t a, size_t b) { return files[a].Index < files[b].Index; });
        groups.push_back(std::move(positions));
    }
    std::sort(groups.begin(), groups.end(),
              [&](const auto& a, const auto& b) { return files[a.front()].Index < files[b.front()].Index; });

    for (const std::vector<size_t>& positions : groups) {
        // The count runs on through the group, so a number passed over or used is not tried again
        // for its later files.
        int n = 2;
        for (size_t k = 1; k < positions.size(); ++k) {
            TKtNamedFile& file = files[positions[k]];
            std::string name;
            do {
                // FileName stays unchanged until a name is found; otherwise a second try would put
                // a suffix on top of the first.
                name = Renamed(file.FileName, n++);
            } while (taken.count(name) > 0 || !free(name));
            taken.insert(name);
            file.FileName = name;
        }
    }
    return groups;
}

std::optional<TKtSharedEntry> SharedNameEntry(TKtQvArchive& archive, const std::string& fileName) {
    const std::vector<int32_t> candidates = EntriesNamedLike(archive, fileName, true);
    if (candidates.size() < 2) return std::nullopt;
    const TKtEntryContext context = ContextOf(archive);
    std::vector<TKtNamedFile> files;
    std::vector<TKtSharedEntry> entries;
    for (const int32_t index : candidates) {
        const std::optional<TKtRecordInfo> info = RecordOf(archive, index);
        // An entry without a readable record gives no file and so uses up no number.
        if (!info) continue;
        const std::string name = DecodedNameFor(context, *info, archive.GetName(index)).FileName;
        // Both lists grow together, so a position in one fits the other. The numbering changes the
        // names in files, while entries keeps the plain ones.
        files.push_back({index, name});
        entries.push_back({index, name, *info});
    }
    const auto groups =
        NameSharedFiles(files, [&](const std::string& name) { return FreeInArchive(archive, name, true); });
    // If entries 5 and 9 both give a.txt and ~2 is free, asking for a~2.txt finds entry 9. A file
    // name that no other entry shares is in no group, so it gives none.
    for (const std::vector<size_t>& positions : groups)
        for (const size_t position : positions)
            if (CompareNames(files[position].FileName, fileName) == 0) return entries[position];
    return std::nullopt;
}

}  // namespace vantelm
