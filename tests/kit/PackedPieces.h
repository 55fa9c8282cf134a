// Bytes of hundreds of MB or more, made a piece at a time and packed as
// they go: a test builds a record that unpacks to gigabytes holding only its
// packed form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tests/kit/Bytes.h"

namespace vantelm::test {

// fill writes the bytes from offset at on into piece (zeros beforehand).
using PieceFill = std::function<void(int64_t at, std::span<uint8_t> piece)>;

// The zlib stream (at zlib's fastest level unless told) of size bytes that
// fill gives, 64 KiB at a time in order.
Bytes PackedPieces(int64_t size, const PieceFill& fill, int level = 1);
// Each piece of size bytes, in order, as fill gives it.
void EachPiece(int64_t size, const PieceFill& fill, const std::function<void(std::span<const uint8_t>)>& take);

// A LOD data record named name (a 16-byte name field) holding size bytes
// packed as packed.
Bytes PackedDataRecord(const std::string& name, const Bytes& packed, int64_t size);

}  // namespace vantelm::test
