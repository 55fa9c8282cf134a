/*
 * Checks positions for the in-memory list before an entry is read or erased.
 */
#include "comparison/ResultList.h"

#include "platform/Exceptions.h"

namespace vantelm {

const TResultEntries::TEntry& TResultEntries::At(int32_t position) const {
    if (position < 0 || position >= Count()) throw EListError(position);
    return FEntries[static_cast<size_t>(position)];
}

void TResultEntries::Delete(int32_t position) {
    // Called for its range check alone, since erase has none.
    At(position);
    FEntries.erase(FEntries.begin() + position);
}

}  // namespace vantelm
