// Which state of the archive library a caller acts for: the adder's or the
// comparer's, whose checks and messages differ in a few places.
#pragma once

#include <cstdint>

namespace vantelm {

// The two states of the archive library. The adder (packfill) has the newer
// one; the comparer (deltascan) carries an older one with a few different
// checks and messages, and everything acting for the comparer uses it.
enum class TKtVariant : uint8_t { Adder, Comparer };

}  // namespace vantelm
