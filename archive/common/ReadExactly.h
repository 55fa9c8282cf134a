// The library's read-or-fail helpers.
#pragma once

#include <cstdint>

#include "archive/common/Variant.h"

namespace vantelm {

class TStream;
class TMemoryStream;

// Reads n bytes from the stream's position or fails: a memory stream with
// the platform's "Stream read error", any other stream with the assertion
// "Failed to read %d bytes at offset %d".
void ReadExactly(TStream& stream, void* buffer, int64_t n);

// The read-or-fail of each library variant: ReadExactly in the adder's, the
// platform's whole-buffer read ("Stream read error") in the comparer's.
void ReadOrFail(TKtVariant variant, TStream& stream, void* buffer, int64_t n);

// The variant's short-read failure for n bytes at offset.
[[noreturn]] void RaiseShortRead(TKtVariant variant, int64_t n, int64_t offset);

// Sizes `into` to n bytes and fills it from the stream's position, checking
// first that the stream holds them, so a size read from a damaged file never
// makes the program allocate what the file cannot hold.
void ReadIntoMemory(TKtVariant variant, TStream& stream, TMemoryStream& into, int64_t n);

}  // namespace vantelm
