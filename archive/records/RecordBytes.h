// Growing a record stream field by field.
#pragma once

#include <cstdint>
#include <span>

#include "platform/MemoryStream.h"

namespace vantelm {

// Appends count zero bytes and answers where they start; the record is
// left positioned at its end, ready for what follows.
inline int64_t AppendZeros(TMemoryStream& record, int64_t count) {
    const int64_t start = record.Size();
    record.SetSize(start + count);
    record.SetPosition(start + count);
    return start;
}

// The record's bytes from at onwards, for the little-endian field helpers.
inline std::span<uint8_t> BytesFrom(TMemoryStream& record, int64_t at) {
    return record.Bytes().subspan(static_cast<size_t>(at));
}

}  // namespace vantelm
