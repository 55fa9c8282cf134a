// The library's read-or-fail helpers.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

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

// The short-read failure of a table that the file cannot hold, raised
// before any of it is read: the variant's short-read failure, told apart by
// IsTableBeyondFile so that the user learns why the file is no archive.
[[noreturn]] void RaiseTableBeyondFile(TKtVariant variant, int64_t n, int64_t offset);
bool IsTableBeyondFile(const std::exception& failure);
// What a short read of a file tells a person, the same in either variant:
// "Failed to read %d bytes at offset %d". The comparer's variant raises
// the platform's "Stream read error", which keeps the numbers for this;
// none for any other failure, or a short read of memory.
std::optional<std::string> ShortReadText(const std::exception& failure);

// Sizes `into` to n bytes and fills it from the stream's position, checking
// first that the stream holds them, so a size read from a damaged file never
// makes the program allocate what the file cannot hold.
void ReadIntoMemory(TKtVariant variant, TStream& stream, TMemoryStream& into, int64_t n);

}  // namespace vantelm
