// Copying into a buffer that lives on from one add to the next.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace vantelm {

// Copies into to, whose room grows in steps, not to the byte: tables grow by
// one entry per add, and a room fitted each time would be allocated anew on
// every add.
template <class T>
void AssignGrowing(std::vector<T>& to, std::span<const T> from) {
    if (to.capacity() < from.size()) to.reserve(std::max(from.size(), 2 * to.capacity()));
    to.assign(from.begin(), from.end());
}

}  // namespace vantelm
