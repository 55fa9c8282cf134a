// Renaming entries. The table takes the new name and moves the entry to
// where an add would put it; a record that carries its name inside gets a
// copy with the new one, written where an add writes a replacement.
#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/container/QvFiles.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

std::string IndexList(const std::vector<int32_t>& indices) {
    std::string text;
    for (const int32_t index : indices) text += (text.empty() ? "" : ", ") + std::to_string(index);
    return text;
}

std::string Shown(std::string_view name) { return name.empty() ? std::string("\"\"") : std::string(name); }

}  // namespace

TKtQvFiles::TRenamed TKtQvFiles::RenameFiles(std::string_view oldName, std::string_view newName,
                                             const TRenameRules& rules) {
    CheckName(newName);
    TWriteHold hold(FWriteHold);
    KeepOpenForBatch();
    RereadIfChanged(hold.Stream());
    const std::vector<int32_t> renamed = FindAllByName(oldName);
    if (renamed.empty()) throw EKtLodException("Not in the archive: " + Shown(oldName));
    if (renamed.size() > 1 && !rules.All)
        throw EKtSharedName(FormatText("%zu entries are named %s (indexes %s)", renamed.size(),
                                       std::string(oldName).c_str(), IndexList(renamed).c_str()));
    std::vector<int32_t> taken = FindAllByName(newName);
    std::erase_if(taken, [&](int32_t i) { return std::find(renamed.begin(), renamed.end(), i) != renamed.end(); });
    if (!taken.empty() && !rules.Replace)
        throw EKtNameTaken(FormatText("%s is the name of another entry (index %s)", std::string(newName).c_str(),
                                      IndexList(taken).c_str()));
    std::vector<std::optional<std::vector<uint8_t>>> fields;
    for (const int32_t index : renamed) fields.push_back(rules.NameField ? rules.NameField(index) : std::nullopt);

    TRenamed result;
    for (const int32_t index : renamed) result.Renamed.push_back(EntryName(index));
    for (const int32_t index : taken) result.Taken.push_back(EntryName(index));
    ChangeOnDisk(hold.Stream(), [&] {
        for (size_t k = 0; k < renamed.size(); ++k)
            if (fields[k]) PutNameField(renamed[k], *fields[k]);
        MoveRenamed(renamed, taken, newName);
        Save();
    });
    return result;
}

// A copy of the record with its new name field, after the archive's data,
// as an add writes a replacement: the record's bytes stay as they are
// until the table that names the copy is written, so a stop at any point
// leaves the archive as it was or renamed, and an entry that shares those
// bytes keeps them.
void TKtQvFiles::PutNameField(int32_t index, std::span<const uint8_t> field) {
    const int64_t size = StoredSize(index);
    TKtStoredData stored = OpenStoredData(index);
    TMemoryStream copy;
    copy.SetSize(size);
    ReadExactly(stored.Stream(), copy.Memory(), size);
    stored.Close();
    std::copy_n(field.begin(), std::min<int64_t>(size, static_cast<int64_t>(field.size())), copy.Bytes().begin());
    copy.SetPosition(0);
    WriteData(index, copy, size, FEndOfData);
}

// Out of the table, from the last entry down, then back in one after the
// other under the new name.
void TKtQvFiles::MoveRenamed(const std::vector<int32_t>& renamed, const std::vector<int32_t>& taken,
                             std::string_view newName) {
    std::vector<int32_t> leaving = renamed;
    leaving.insert(leaving.end(), taken.begin(), taken.end());
    std::sort(leaving.rbegin(), leaving.rend());
    std::vector<std::pair<std::vector<uint8_t>, std::optional<int32_t>>> moving;
    for (const int32_t index : renamed) {
        const auto entry = Entry(index);
        moving.emplace_back(std::vector<uint8_t>(entry.begin(), entry.end()), FHookSizes[static_cast<size_t>(index)]);
    }
    for (const int32_t index : leaving) {
        EraseEntry(index);
        FHookSizes.erase(FHookSizes.begin() + index);
        FCount = WrapSub(FCount, 1);
    }
    for (auto& [bytes, hookSize] : moving) {
        int32_t index = 0;
        if (FindByName(newName, index)) index = FindAllByName(newName).back() + 1;
        FCount = WrapAdd(FCount, 1);
        InsertEntry(index);
        FHookSizes.insert(FHookSizes.begin() + index, hookSize);
        const auto entry = Entry(index);
        std::copy(bytes.begin(), bytes.end(), entry.begin());
        std::fill_n(entry.begin(), FLayout.NameWidth, uint8_t{0});
        std::copy(newName.begin(), newName.end(), entry.begin());
    }
}

}  // namespace vantelm
