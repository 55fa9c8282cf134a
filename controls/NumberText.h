// Signed 32-bit integers as text in the bases 2 to 36, with optional
// thousands grouping, zero padding and a "$" prefix that switches the reader
// to hexadecimal. Characters are single bytes. The reader reports what it
// found as a status instead of raising: the spin edit decides what a bad text
// means for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantelm {

// 0: a number was read; 1: no digits; 2: overflow, the value saturated;
// 3: the base is outside 2 to 36. kParseTrailing is added when characters
// remain after the number.
using ParseStatus = int;
inline constexpr ParseStatus kParseOk = 0;
inline constexpr ParseStatus kParseNoDigits = 1;
inline constexpr ParseStatus kParseOverflow = 2;
inline constexpr ParseStatus kParseBadBase = 3;
inline constexpr ParseStatus kParseTrailing = 4;

// The largest padding width honoured; wider requests act as this.
inline constexpr int kMaxFormatDigits = 41;

struct TParsedInteger {
    int32_t Value = 0;
    ParseStatus Status = kParseOk;
    // Where reading stopped, as an index into the text.
    std::size_t Stop = 0;
};

// The value of c as a digit when it is below base, else -1.
int DigitValue(char c, int base);

// Separator 0 means no grouping; digits is the minimum width of the digits
// (the sign comes on top). A base outside 2 to 36 gives an empty text.
std::string FormatInteger(int32_t value, int base, char separator, int digits, bool uppercase);

// Never skips blanks. Separator 0 means none; separators are skipped
// anywhere among the digits.
TParsedInteger ParseInteger(std::string_view text, int base, char separator);

}  // namespace vantelm
