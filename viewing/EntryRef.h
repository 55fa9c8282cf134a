// An entry as a window lists it, and finding it again in an archive that
// may have changed since it was listed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/common/Variant.h"
#include "platform/Exceptions.h"
#include "viewing/RecordSide.h"

namespace vantelm {

class TKtQvArchive;

// An entry as the window lists it: its place in the table it was listed
// from, and its name, which finds it again when the table changed since.
struct TEntryRef {
    int32_t Index = 0;
    std::string Name;
};

// The index of ref in archive: the same index while it still holds that
// name (in the table's way of comparing names), else the first entry of
// the name; none when the name is gone.
std::optional<int32_t> FindEntry(const TKtQvArchive& archive, const TEntryRef& ref);

// What is raised for entries gone from the archive, names as ShowName shows them.
Exception EntriesGone(const std::string& names);

// The indices of refs in archive, as FindEntry finds them. Names gone
// meanwhile raise, naming them.
std::vector<int32_t> ResolveEntries(const TKtQvArchive& archive, const std::vector<TEntryRef>& refs);

// The entry ref names in the archive at path, opened to read and closed
// again here, decoded as the viewer shows it; none when the archive holds
// no entry of the name.
std::optional<TRecordSide> ReadEntrySide(const std::string& path, TKtVariant variant, const TEntryRef& ref);

}  // namespace vantelm
