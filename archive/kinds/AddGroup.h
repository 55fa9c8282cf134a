// The items of an add run that one write of the table stores: a few at a
// time, so that memory and open files stay bounded and each item's line
// comes soon after it was read, and never two whose names are alike.
//
// Every item of a group is looked up in the table as it was before the
// group, so an item whose lookups an earlier one of the group could change
// waits for the next group. Lookups reach names made from the item's own
// (the same name in either case, NAME without ".act" for a palette, NAME
// for NAME~2 of shared names, the name with or without its extension), so
// names are alike when they agree up to the first "." or "~", ASCII letters
// folded: "b.txt", "B~2.txt", "b.act" and "b" are alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "archive/kinds/ReadyAdd.h"

namespace vantelm {

class TKtAddGroup {
public:
    // At most this many items...
    static constexpr size_t kMaxItems = 256;
    // ...and data of at most this many bytes, unless one item alone is larger.
    static constexpr int64_t kMaxBytes = int64_t{16} << 20;

    // Whether an item of these names may join the group.
    bool Takes(const std::vector<std::string>& names) const;
    void Add(size_t position, TKtReadyAdd ready, const std::vector<std::string>& names);
    bool Full() const { return FItems.size() >= kMaxItems || FBytes >= kMaxBytes; }
    bool Empty() const { return FItems.empty(); }
    size_t Size() const { return FItems.size(); }
    size_t Position(size_t k) const { return FPositions[k]; }
    const TKtReadyAdd& Item(size_t k) const { return FItems[k]; }
    // What is to be stored, and for each the item it belongs to.
    std::vector<const TKtPreparedAdd*> Adds(std::vector<size_t>& items) const;
    void Clear();

private:
    std::vector<TKtReadyAdd> FItems;
    std::vector<size_t> FPositions;
    std::set<std::string> FKeys;
    int64_t FBytes = 0;
};

}  // namespace vantelm
