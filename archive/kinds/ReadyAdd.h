// An item of an add run made ready to store: read, converted and looked up
// in the archive as it stands, nothing written yet. A run makes items
// ready in order and stores several of them together.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/container/QvFiles.h"
#include "archive/kinds/PreparedAdd.h"

namespace vantelm {

enum class TKtAddOutcome : uint8_t {
    Added,      // a new entry
    Replaced,   // an entry of that name now holds the file's record
    Unchanged,  // the entry of that name already held the same content; nothing was written
};

struct TKtAddResult {
    std::string Name;  // the entry's name in the table
    TKtAddOutcome Outcome = TKtAddOutcome::Added;
    // The file went to a palette record under the name without ".act" (TKtAddRules).
    bool ToBareName = false;
};

struct TKtReadyAdd {
    // What becomes of the item once stored.
    TKtAddResult Result;
    // What to store; none when nothing is written (Unchanged).
    std::optional<TKtPreparedAdd> Add;
    // What Add's data is read from, kept open until it is stored: the
    // item's file, or another archive's stored data.
    std::unique_ptr<TStream> Input;
    std::unique_ptr<TKtStoredData> Stored;
};

}  // namespace vantelm
