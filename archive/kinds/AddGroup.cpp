/*
 * Collects ready items for one write, keyed by folded name stem; Add checks nothing itself, so
 * Takes must be asked first.
 */
#include "archive/kinds/AddGroup.h"

#include <algorithm>

namespace vantelm {

namespace {

std::string NameKey(const std::string& name) {
    // Without "." or "~" both finds give npos and the whole name stays; "B~2.txt" gives min(3, 1)
    // = 1, so the key is "b".
    std::string key = name.substr(0, std::min(name.find('.'), name.find('~')));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

bool TKtAddGroup::Takes(const std::vector<std::string>& names) const {
    if (Full()) return false;
    return std::none_of(names.begin(), names.end(),
                        [&](const std::string& name) { return FKeys.contains(NameKey(name)); });
}

void TKtAddGroup::Add(size_t position, TKtReadyAdd ready, const std::vector<std::string>& names) {
    for (const std::string& name : names) FKeys.insert(NameKey(name));
    FKeys.insert(NameKey(ready.Result.Name));
    if (ready.Add) FBytes += ready.Add->DataSize();
    FItems.push_back(std::move(ready));
    FPositions.push_back(position);
}

std::vector<const TKtPreparedAdd*> TKtAddGroup::Adds(std::vector<size_t>& items) const {
    std::vector<const TKtPreparedAdd*> adds;
    items.clear();
    for (size_t k = 0; k < FItems.size(); ++k)
        if (FItems[k].Add) {
            // The pointers reach into FItems, so a later Add or Clear can leave them dangling;
            // items[n] is the FItems index behind adds[n].
            adds.push_back(&*FItems[k].Add);
            items.push_back(k);
        }
    return adds;
}

void TKtAddGroup::Clear() {
    FItems.clear();
    FPositions.clear();
    FKeys.clear();
    FBytes = 0;
}

}  // namespace vantelm
