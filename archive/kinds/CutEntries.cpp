/*
 * Finds the entries whose stored bytes run past the real end of the archive file and words the
 * messages about them. FindCutEntries compares offsets and sizes from the table with the file
 * size; CutEntriesText turns its result into one summary line, and CutEntryText words a single
 * entry. The file size is passed in, and no entry's data is read.
 */
#include "archive/kinds/CutEntries.h"

#include <algorithm>

namespace vantelm {

namespace {

// The names a message lists before it only counts the rest.
constexpr size_t kNamesListed = 5;

std::string Files(size_t count) { return count == 1 ? "1 file" : std::to_string(count) + " files"; }

}  // namespace

TKtCutEntries FindCutEntries(TKtQvArchive& archive, int64_t fileSize) {
    TKtCutEntries cut;
    cut.FileSize = fileSize;
    // Starting at the file size keeps DataEnd from falling below it, so with nothing cut the two
    // are equal.
    cut.DataEnd = fileSize;
    TKtQvFiles& files = archive.Files();
    for (int32_t i = 0; i < archive.Count(); ++i) {
        const int64_t offset = files.DataOffset(i);
        const int64_t stored = files.StoredSize(i);
        // Negative places are damage of another kind: the reader names them.
        if (offset < 0 || stored < 0) continue;
        cut.DataEnd = std::max(cut.DataEnd, offset + stored);
        // With a file of 1000 bytes, an entry at 900 holding 200 ends at 1100 and is cut; one
        // ending exactly at 1000 is whole.
        if (offset + stored > fileSize) cut.Cut.push_back(i);
    }
    return cut;
}

std::string CutEntriesText(const TKtCutEntries& cut, int32_t count, const std::function<std::string(int32_t)>& nameOf) {
    std::string text = "the archive ends at byte " + std::to_string(cut.FileSize) +
                       ", before the data its table describes (to byte " + std::to_string(cut.DataEnd) + "): ";
    // The verb follows the number of cut entries, the noun the total: "1 of 44 files is cut".
    text += cut.Cut.size() == 1
                ? "1 of " + Files(static_cast<size_t>(count)) + " is cut: "
                : std::to_string(cut.Cut.size()) + " of " + Files(static_cast<size_t>(count)) + " are cut: ";
    const size_t listed = std::min(cut.Cut.size(), kNamesListed);
    for (size_t i = 0; i < listed; ++i) text += (i == 0 ? "" : ", ") + nameOf(cut.Cut[i]);
    if (cut.Cut.size() > listed) text += " and " + std::to_string(cut.Cut.size() - listed) + " more";
    return text;
}

// The index should be one of cut.Cut: for a whole entry the difference below would be zero or
// negative.
std::string CutEntryText(TKtQvArchive& archive, const TKtCutEntries& cut, int32_t index) {
    TKtQvFiles& files = archive.Files();
    const int64_t offset = files.DataOffset(index);
    const int64_t end = offset + files.StoredSize(index);
    // Nothing of the entry is in the file when it starts at or past the end. Otherwise its first
    // part is there, and the message gives the missing bytes: end 1100 in a file of 1000 gives
    // 100.
    if (offset >= cut.FileSize)
        return "cut: the archive ends at byte " + std::to_string(cut.FileSize) + ", before this file's data (bytes " +
               std::to_string(offset) + " to " + std::to_string(end) + ")";
    return "cut: the archive ends at byte " + std::to_string(cut.FileSize) + ", " + std::to_string(end - cut.FileSize) +
           " bytes before the end of this file's data";
}

}  // namespace vantelm
