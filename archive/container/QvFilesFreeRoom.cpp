// Where a replacement goes that would once have been written over the
// file's old bytes (a smaller one, or the last file growing): beside them,
// never over them. Until the table names the new place, the entry names the old
// bytes, which nothing touched; a process killed in between (kill -9 too) leaves the file as it was, and one killed
// after it leaves it new. Room that no entry names is taken first, the file's own neighbourhood and the file's unused
// end, so that a file replaced again and again moves to and fro between two places instead of growing the archive every
// time. Without such room the data goes to the end of all data, as a replacement that does not fit always did.
#include <algorithm>
#include <climits>

#include "archive/container/QvFiles.h"

namespace vantelm {

int32_t TKtQvFiles::FreePlaceBeside(int32_t index, int64_t size, int64_t fileLength) {
    const int64_t start = static_cast<uint32_t>(DataOffset(index));
    const int64_t end = start + static_cast<uint32_t>(StoredSize(index));
    // Neither the table nor the room reserved for it.
    int64_t below = std::max<int64_t>(TableEnd(), FLayout.MinDataStart);
    int64_t above = INT64_MAX;
    const auto around = [&](int64_t from, int64_t to) {
        if (to <= start)
            below = std::max(below, to);
        else if (from >= end)
            above = std::min(above, from);
        else {
            // Sharing bytes with the file: no room on that side.
            if (from < start) below = start;
            if (to > end) above = end;
        }
    };
    for (int32_t j = 0; j < FCount; ++j) {
        if (j == index) continue;
        const int64_t from = static_cast<uint32_t>(DataOffset(j));
        around(from, from + static_cast<uint32_t>(StoredSize(j)));
    }
    // Earlier adds of the same change moved files whose old places the
    // file's table names until it is written.
    for (const auto& [from, to] : FNamedOnDisk) around(from, to);
    // Past the last file, up to the file's end, nothing is named either.
    if (above == INT64_MAX) above = std::max(fileLength, end);
    if (start - below >= size) return static_cast<int32_t>(below);
    if (above - end >= size) return static_cast<int32_t>(end);
    // At the end of all data: within the file when its unused end holds it,
    // else the archive grows, once; the old place is then free room.
    return FEndOfData;
}

}  // namespace vantelm
