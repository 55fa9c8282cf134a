/*
 * Checks the new name, returns early when the entries already carry it, and otherwise leaves the
 * table change to the container's RenameFiles. NameFieldOf goes along as a callback that works
 * out, from an entry's index, the name bytes its record is to carry inside, or none. It detects
 * the record's kind from the stored head as well as the entry's name.
 */
#include "archive/kinds/RenameEntry.h"

#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/records/LodRecords.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

void CheckNewName(const TKtQvFiles& files, const std::string& name) {
    if (name.empty()) throw EKtLodWrongFileName("The new name is empty");
    // Names an add stores come from file names, which hold neither.
    if (name.find('\0') != std::string::npos) throw EKtLodWrongFileName("File name cannot hold a zero byte");
    if (name.find('/') != std::string::npos) throw EKtLodWrongFileName("File name (" + name + ") cannot hold \"/\"");
    files.CheckName(name);
}

// The name field the entry's record carries once renamed, when it carries one.
std::optional<std::vector<uint8_t>> NameFieldOf(TKtQvArchive& archive, int32_t index, const std::string& newName) {
    const TKtEntryContext context = ContextOf(archive);
    const bool recordRow = context.TypeIndex == 1 || context.TypeIndex == 2 || context.TypeIndex == 9;
    const bool spriteRow = context.TypeIndex == 3 || context.TypeIndex == 4;
    if (context.Family != TKtArchiveFamily::Lod || (!recordRow && !spriteRow)) return std::nullopt;
    TKtQvFiles& files = archive.Files();
    const int32_t size = files.StoredSize(index);
    // The head is cut to what the entry holds, so ReadExactly asks for no more than that: a
    // 10-byte entry gives at most 10 bytes, and a negative size gives an empty head.
    std::vector<uint8_t> head(std::min(RecordHeadSize(context), static_cast<size_t>(std::max(size, 0))));
    TKtStoredData data = files.OpenStoredData(index, true);
    ReadExactly(data.Stream(), head.data(), static_cast<int32_t>(head.size()));
    data.Close();
    const TKtRecordInfo info = DetectRecord(context, archive.GetName(index), head, size);
    std::string fieldName = newName;
    switch (info.Kind) {
        // PAL012.ACT is 10 characters long, so cutting 4 leaves PAL012; the extension matches in
        // either case and the rest keeps its own.
        case TKtRecordKind::Palette:
            // As an add of NAME.act fills it: the name without ".act".
            if (LowerCaseAscii(ExtractFileExt(newName)) == ".act") fieldName.resize(newName.size() - 4);
            break;
        case TKtRecordKind::Bitmap:
        case TKtRecordKind::Data:
        case TKtRecordKind::Sprite: break;
        default: return std::nullopt;
    }
    TMemoryStream field;
    WriteNameField(field, fieldName, context.NameWidth);
    // Copied out because field owns the bytes and ends with this function.
    const auto bytes = field.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TKtRenameResult RenameEntry(TKtQvArchive& archive, const std::string& oldName, const std::string& newName,
                            const TKtRenameRules& rules) {
    TKtQvFiles& files = archive.Files();
    CheckNewName(files, newName);
    TKtRenameResult result;
    // The table as loaded tells whether there is anything to do; the
    // container looks again under the hold before it writes.
    const std::vector<int32_t> entries = files.FindAllByName(oldName);
    // The empty test matters because all_of is true for an empty list, and an absent name has to
    // reach RenameFiles. So does a shared name without All. The comparison is exact, so a change
    // of case alone still goes on to the write.
    if (!entries.empty() && (rules.All || entries.size() == 1) &&
        std::all_of(entries.begin(), entries.end(), [&](int32_t i) { return archive.GetName(i) == newName; })) {
        for (const int32_t index : entries) result.Renamed.push_back(archive.GetName(index));
        result.Unchanged = true;
        return result;
    }
    TKtQvFiles::TRenameRules table{rules.All, rules.Replace,
                                   [&](int32_t index) { return NameFieldOf(archive, index, newName); }};
    TKtQvFiles::TRenamed renamed = files.RenameFiles(oldName, newName, table);
    result.Renamed = std::move(renamed.Renamed);
    result.Taken = std::move(renamed.Taken);
    return result;
}

}  // namespace vantelm
