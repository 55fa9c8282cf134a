// Reading the records the viewer and the browser's preview show, a piece
// at a time: whatever a record unpacks to, a side holds no more than its
// first bytes, an image of at most kMostShownPixels, and what it counted on
// the way (sizes, a sound's length). Whatever is packed is still unpacked
// to its end, so a record damaged anywhere fails here as it fails in
// extract; bytes stored as they are are read no further than shown.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "archive/common/ByteSource.h"
#include "viewing/RecordSide.h"

namespace vantelm {

class TKtQvArchive;

// The record's bytes from their first on, handed to use; any packing of the table is checked to its end after use,
// however far use read.
using TRecordReading = std::function<void(const std::function<void(TKtByteSource&)>&)>;

// One record of size bytes decoded as the viewer shows it; a record that
// does not decode says why.
TRecordSide ReadRecordSide(const TKtRecordInfo& info, int64_t size, const TRecordReading& reading);
// The same over a record held whole.
TRecordSide DecodeRecordSide(const TKtRecordInfo& info, std::span<const uint8_t> bytes);
// Entry index of archive, opened with OpenToRead from path. When even the
// table's packing does not undo, the failure comes with the stored bytes.
TRecordSide ReadRecordSide(TKtQvArchive& archive, int32_t index, const std::string& path);

// The whole content of a side to sink: what it holds when that is all, or
// else read again from its place. Raises when the entry is gone or no
// longer what the side shows.
void CopyWholeContent(const TRecordSide& side, const TKtByteSink& sink);

}  // namespace vantelm
