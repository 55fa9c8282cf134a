/*
 * Groups the entries of all archives by lower-cased name, keeps the names with two or more
 * entries, and marks which of those entries differ in content from the winning one. FindConflicts
 * refuses mixed kinds first, then settles every conflict's holders and winner, and only after that
 * compares contents, so just the contested records are compared. Holders refer to archives by
 * position in the caller's vector, and the readers are built in that same order.
 */
#include "comparison/Conflicts.h"

#include <memory>
#include <unordered_map>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/SameContent.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// Entries of every archive by name, letters compared as the tables' lookup
// compares them; names in the order they first appear.
struct TNameHolders {
    // Kept beside the map because an unordered_map has no order of its own to report names in.
    std::vector<std::string> order;  // lower-case keys
    std::unordered_map<std::string, std::vector<TConflictHolder>> holders;
};

TNameHolders HoldersByName(const std::vector<TKtQvArchive*>& archives) {
    TNameHolders names;
    for (size_t a = 0; a < archives.size(); ++a) {
        for (int32_t i = 0; i < archives[a]->Count(); ++i) {
            const std::string key = LowerCaseAscii(archives[a]->GetName(i));
            // An existing key keeps its holders, and isNew is true once per key, so order gets no
            // duplicates.
            auto [at, isNew] = names.holders.try_emplace(key);
            if (isNew) names.order.push_back(key);
            at->second.push_back({a, i, true});
        }
    }
    return names;
}

// Needs at least one holder, in load order, so that back() lies in the last archive. Where that
// archive holds the name twice, its own lookup decides: for holders (0,4), (2,1), (2,7) and a
// lookup that finds entry 1, the result is 1, the place in holders.
size_t WinnerOf(const std::vector<TKtQvArchive*>& archives, const std::vector<TConflictHolder>& holders) {
    const size_t last = holders.back().Archive;
    int32_t found = -1;
    archives[last]->Files().FindByName(archives[last]->GetName(holders.back().Index), found);
    for (size_t h = 0; h < holders.size(); ++h)
        if (holders[h].Archive == last && holders[h].Index == found) return h;
    return holders.size() - 1;  // a lookup always finds one of them; kept total all the same
}

}  // namespace

bool TNameConflict::Differ() const {
    // The winner is never compared with itself and keeps its initial true, so it cannot make this
    // true.
    for (const TConflictHolder& holder : Holders)
        if (!holder.SameAsWinner) return true;
    return false;
}

std::vector<TNameConflict> FindConflicts(const std::vector<TKtQvArchive*>& archives, TRunProgress& progress) {
    // With fewer than two archives the body never runs, so archives[0] is not touched for an empty
    // list.
    for (size_t a = 1; a < archives.size(); ++a)
        if (!SameKind(*archives[0], *archives[a]))
            throw ECompareError(archives[a]->Files().ReadPath() + " is " + KindDescription(*archives[a]) + " and " +
                                archives[0]->Files().ReadPath() + " " + KindDescription(*archives[0]) +
                                ": only archives of one kind load over each other");

    TNameHolders names = HoldersByName(archives);
    std::vector<TNameConflict> conflicts;
    for (const std::string& key : names.order) {
        std::vector<TConflictHolder>& holders = names.holders[key];
        if (holders.size() < 2) continue;
        TNameConflict conflict;
        // Emptying the map's list is harmless, as each key comes up once in order.
        conflict.Holders = std::move(holders);
        conflict.Winner = WinnerOf(archives, conflict.Holders);
        const TConflictHolder& winner = conflict.Holders[conflict.Winner];
        conflict.Name = archives[winner.Archive]->GetName(winner.Index);
        conflicts.push_back(std::move(conflict));
    }

    std::vector<std::unique_ptr<TKtEntryReader>> readers;
    for (TKtQvArchive* archive : archives) readers.push_back(std::make_unique<TKtEntryReader>(*archive));
    // Hides the progress also when a comparison below throws.
    const struct TShown {
        TRunProgress& progress;
        ~TShown() { progress.Hide(); }
    } shown{progress};
    progress.SetPosition(0);
    progress.SetMax(static_cast<int32_t>(conflicts.size()));
    progress.Show();
    for (TNameConflict& conflict : conflicts) {
        const TConflictHolder winner = conflict.Holders[conflict.Winner];
        for (size_t h = 0; h < conflict.Holders.size(); ++h) {
            TConflictHolder& holder = conflict.Holders[h];
            if (h == conflict.Winner) continue;
            try {
                holder.SameAsWinner =
                    SameContent(*readers[holder.Archive], holder.Index, *readers[winner.Archive], winner.Index);
            } catch (const Exception& failure) {
                // Either record may be the damaged one: name both.
                throw ECompareError(conflict.Name + " of " + archives[holder.Archive]->Files().ReadPath() + " and of " +
                                    archives[winner.Archive]->Files().ReadPath() +
                                    " could not be compared: " + failure.what());
            }
        }
        progress.StepIt();
    }
    return conflicts;
}

}  // namespace vantelm
