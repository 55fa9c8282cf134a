/*
 * Runs one action on an archive given by its path: renames an entry, collects an entry's facts or
 * checks the whole. Each function opens the archive itself and holds it only in a local, so
 * nothing carries over from one action to the next. An entry comes as a reference and is resolved
 * against the archive just opened, before it is used.
 */
#include "browser/EntryWork.h"

#include <algorithm>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// The kinds whose width and height are told as the "size" fact.
bool HasSides(TKtRecordKind kind) {
    return kind == TKtRecordKind::Bitmap || kind == TKtRecordKind::OldBitmap || kind == TKtRecordKind::Sprite;
}

// Which of the entries that share the name this one is, in table order.
std::string SharedNameText(const TKtQvArchive& archive, int32_t index) {
    const std::vector<int32_t> all = archive.Files().FindAllByName(archive.GetName(index));
    if (all.size() < 2) return "its own";
    // Counted from one: for index 9 among 3, 9 and 14 the text is "2 of 3 entries of this name".
    const auto rank = std::find(all.begin(), all.end(), index) - all.begin() + 1;
    return std::to_string(rank) + " of " + std::to_string(all.size()) + " entries of this name";
}

}  // namespace

TKtRenameResult RenameArchiveEntry(const std::string& path, const TEntryRef& ref, const std::string& newName,
                                   const TKtRenameRules& rules) {
    const auto archive = OpenArchive(path, TKtVariant::Adder);
    // The index found is not needed, as RenameEntry goes by name; a reference that fails to
    // resolve raises here, before anything is renamed.
    ResolveEntries(*archive, {ref});
    return RenameEntry(*archive, ref.Name, newName, rules);
}

TEntryFacts EntryFactsOf(const std::string& path, const TEntryRef& ref) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    const int32_t index = ResolveEntries(*archive, {ref}).front();
    TKtQvFiles& files = archive->Files();
    TKtEntryReader reader(*archive);
    TKtRecordInfo info;
    // Only reading the record gets the entry's name put before the message; failures to open or
    // resolve pass through as they are.
    try {
        info = reader.Inspect(index);
    } catch (const Exception& failure) {
        throw Exception(ShowName(ref.Name) + ": " + failure.what());
    }
    // These eight facts are given for every entry. Those added below depend on the record's kind
    // or on what it holds, so callers cannot count on a fixed number of lines.
    TEntryFacts facts{{"index", std::to_string(index)},
                      {"name", ShowName(archive->GetName(index))},
                      {"shared name", SharedNameText(*archive, index)},
                      {"offset", std::to_string(files.DataOffset(index))},
                      {"stored size", std::to_string(files.StoredSize(index))},
                      {"unpacked size", std::to_string(files.UnpackedSize(index))},
                      {"packed", files.IsPacked(index) ? "yes" : "no"},
                      {"record", RecordKindName(info.Kind)}};
    if (HasSides(info.Kind)) facts.emplace_back("size", std::to_string(info.Width) + "x" + std::to_string(info.Height));
    if (!info.Levels.empty()) facts.emplace_back("levels", RecordLevelsText(info.Levels));
    if (info.Palette) facts.emplace_back("palette", std::to_string(*info.Palette));
    // The record's own packing, told apart from the table's sizes above.
    if (info.PackedSize) facts.emplace_back("record packed size", std::to_string(*info.PackedSize));
    if (info.UnpackedSize) facts.emplace_back("record unpacked size", std::to_string(*info.UnpackedSize));
    return facts;
}

TKtCheckReport TestArchive(const std::string& path, const TKtCheckProgress& checked) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    return CheckArchive(*archive, checked);
}

}  // namespace vantelm
