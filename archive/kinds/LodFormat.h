// The LOD file format: both header styles and the table layouts they set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/container/TableLayout.h"

namespace vantelm::lod {

// Old style: a 92-byte header, then a table area reserved for 10000 entries.
inline constexpr size_t kOldHeaderSize = 92;
inline constexpr size_t kStyleMarkerAt = 4;  // at most 65535 marks the old style
inline constexpr uint32_t kOldStyleMarkerMax = 65535;
inline constexpr size_t kOldCountAt = 8;
inline constexpr int32_t kOldReserveEnd = 320092;  // 92 + 10000 * 32

// New style: a 256-byte block and a 32-byte directory record.
inline constexpr size_t kNewHeaderSize = 288;
inline constexpr size_t kVersionAt = 4;
inline constexpr size_t kVersionWidth = 80;
inline constexpr size_t kDirNameAt = 256;
inline constexpr size_t kDirNameWidth = 16;
inline constexpr size_t kTableAt = 272;    // T: where the table lies; data positions count from it
inline constexpr size_t kDirSizeAt = 276;  // end of all file data minus T
inline constexpr size_t kNewCountAt = 284;

inline constexpr uint8_t kLanguageRow = 9;  // the one row with 64-byte names

inline constexpr TKtQvTableLayout OldStyleLayout() {
    TKtQvTableLayout layout;
    layout.NameWidth = 16;
    layout.OffsetPos = 16;
    layout.UnpackedSizePos = 20;
    layout.PackedSizePos = 28;
    layout.EntrySize = 32;
    layout.TableStart = static_cast<int32_t>(kOldHeaderSize);
    layout.MinDataStart = kOldReserveEnd;
    return layout;
}

inline constexpr TKtQvTableLayout NewStyleLayout(uint8_t row, int32_t tableStart) {
    const bool language = row == kLanguageRow;
    TKtQvTableLayout layout;
    layout.NameWidth = language ? 64 : 16;
    layout.OffsetPos = language ? 64 : 16;
    layout.UnpackedSizePos = language ? 68 : 20;
    layout.EntrySize = language ? 76 : 32;
    layout.TableStart = tableStart;
    layout.OffsetBase = tableStart;
    return layout;
}

static_assert(OldStyleLayout().TableStart + 10000 * OldStyleLayout().EntrySize == kOldReserveEnd);

}  // namespace vantelm::lod
