// How a spin edit's value and its text relate: the bases it reads and writes
// in, the separator it groups with, and its range.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace vantelm {

// Base 0 is decimal, 1 hexadecimal shown with "$", 2 to 36 that base.
// Reading: a "$" in the text switches to 16 anyway.
int ReadingBase(int base);
int WritingBase(int base);
// The base whose digits may be typed: bases 0 and 1 count as 16, because of
// the "$" prefix.
int InputBase(int base);

// value limited to min..max; not limited at all when max < min.
int32_t ClampValue(int32_t value, int32_t minValue, int32_t maxValue);

// The value as shown: uppercase digits, "$" after a leading '-' in base 1.
QString SpinValueText(int32_t value, int base, char separator, int digits);

// The text as the single-byte characters the number reader takes; a
// character with no single byte becomes '?', which is no digit.
std::string TextBytes(const QString& text);

// The desktop's thousands separator as one byte: a space of any kind
// becomes the no-break space.
char SystemThousandsSeparator();

}  // namespace vantelm
