/*
 * Finds listed entries again by index and name through one lookup, FindEntry, whose miss becomes
 * an exception naming the lost entries for a batch, and nullopt when one side is read.
 */
#include "viewing/EntryRef.h"

#include "archive/common/NameEscapes.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "viewing/RecordReading.h"

namespace vantelm {

std::optional<int32_t> FindEntry(const TKtQvArchive& archive, const TEntryRef& ref) {
    // The listed place is tried first, so that of two entries with one name the listed one is
    // found; the range check must come before GetName.
    if (ref.Index >= 0 && ref.Index < archive.Count() && SameTextAscii(archive.GetName(ref.Index), ref.Name))
        return ref.Index;
    int32_t index = -1;
    if (!archive.Files().FindByName(ref.Name, index)) return std::nullopt;
    return index;
}

Exception EntriesGone(const std::string& names) { return Exception("No longer in the archive: " + names); }

std::vector<int32_t> ResolveEntries(const TKtQvArchive& archive, const std::vector<TEntryRef>& refs) {
    std::vector<int32_t> indices;
    std::string missing;
    for (const TEntryRef& ref : refs) {
        if (const std::optional<int32_t> index = FindEntry(archive, ref))
            indices.push_back(*index);
        else
            missing += (missing.empty() ? "" : ", ") + ShowName(ref.Name);
    }
    // Raised after the loop, so that one message names each lost entry.
    if (!missing.empty()) throw EntriesGone(missing);
    return indices;
}

std::optional<TRecordSide> ReadEntrySide(const std::string& path, TKtVariant variant, const TEntryRef& ref) {
    const auto archive = OpenToRead(path, variant);
    const std::optional<int32_t> index = FindEntry(*archive, ref);
    if (!index) return std::nullopt;
    return ReadRecordSide(*archive, *index, path);
}

}  // namespace vantelm
