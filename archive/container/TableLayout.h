// The shape of one archive's file table, as its kind describes it to the
// container.
#pragma once

#include <cstdint>

namespace vantelm {

// Where the fields of a table entry lie; -1 marks a field the format lacks.
// The archive kind fills it while its header is read.
struct TKtQvTableLayout {
    int32_t NameWidth = 0;
    int32_t OffsetPos = -1;
    int32_t SizePos = -1;
    int32_t UnpackedSizePos = -1;
    int32_t PackedSizePos = -1;
    int32_t EntrySize = 0;
    int32_t TableStart = 0;
    int32_t OffsetBase = 0;
    int32_t MinDataStart = 0;

    friend bool operator==(const TKtQvTableLayout&, const TKtQvTableLayout&) = default;
};

}  // namespace vantelm
