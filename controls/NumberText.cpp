/*
 * Converts between 32-bit integers and text without using the locale. Formatting builds the text
 * backwards, from the lowest digit to the sign, and turns it round at the end. Parsing walks
 * forward over sign, "$", digits and separators, and describes the outcome in a status to which
 * the trailing flag is added. Both refuse a base outside 2 to 36, and the parser looks up its
 * digits in a table built at compile time.
 */
#include "controls/NumberText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vantelm {
namespace {

constexpr uint8_t kNoDigit = 255;

constexpr std::array<uint8_t, 256> MakeDigitTable() {
    std::array<uint8_t, 256> table{};
    table.fill(kNoDigit);
    // Both letter cases share their values, 'A' and 'a' being 10 and 'Z' and 'z' 35.
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 'a' + 10);
    return table;
}

constexpr std::array<uint8_t, 256> DigitTable = MakeDigitTable();

bool ValidBase(int base) { return base >= 2 && base <= 36; }

char DigitChar(uint32_t d, bool uppercase) {
    if (d < 10) return static_cast<char>('0' + d);
    return static_cast<char>((uppercase ? 'A' : 'a') + d - 10);
}

}  // namespace

int DigitValue(char c, int base) {
    // The unsigned cast keeps bytes above 127 from becoming negative indexes. The marker 255 is
    // above every valid base, so a character that is no digit fails the same comparison as a digit
    // too large for the base.
    const int value = DigitTable[static_cast<unsigned char>(c)];
    return value < base ? value : -1;
}

std::string FormatInteger(int32_t value, int base, char separator, int digits, bool uppercase) {
    if (!ValidBase(base)) return {};
    // Unsigned, so that the lowest value has a magnitude too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string reversed;
    int produced = 0;
    // Runs at least once, so 0 gives "0". A separator goes in before every third further digit:
    // 1234567 with ',' builds "765,432,1", which reads "1,234,567" once reversed.
    do {
        if (separator != 0 && produced > 0 && produced % 3 == 0) reversed += separator;
        reversed += DigitChar(magnitude % static_cast<uint32_t>(base), uppercase);
        magnitude /= static_cast<uint32_t>(base);
        ++produced;
    } while (magnitude != 0);
    const std::size_t width = static_cast<std::size_t>(std::clamp(digits, 0, kMaxFormatDigits));
    // The width is compared with the text so far, separators included, and the zeros are not
    // grouped: 1234 with ',' and 8 digits gives "0001,234".
    if (reversed.size() < width) reversed.append(width - reversed.size(), '0');
    if (value < 0) reversed += '-';
    return {reversed.rbegin(), reversed.rend()};
}

TParsedInteger ParseInteger(std::string_view text, int base, char separator) {
    TParsedInteger result;
    if (text.empty()) {
        result.Status = kParseNoDigits;
        return result;
    }
    if (!ValidBase(base)) {
        result.Status = kParseBadBase;
        return result;
    }
    std::size_t pos = 0;
    const bool negative = text[pos] == '-';
    if (negative || text[pos] == '+') ++pos;
    // The prefix follows the sign, so "-$1F" reads as -31. It replaces the base only after the
    // given one has passed its check.
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    }
    const std::size_t digitsBegin = pos;
    auto skipSeparators = [&] {
        if (separator == 0) return;
        while (pos < text.size() && text[pos] == separator) ++pos;
    };

    int32_t accumulator = 0;
    bool overflow = false;
    for (;;) {
        skipSeparators();
        if (pos >= text.size()) break;
        const int digit = DigitValue(text[pos], base);
        if (digit < 0) break;
        // Both steps are checked: for "2147483648" the product 2147483640 still fits, but adding 8
        // does not. The accumulator is not used after an overflow.
        if (__builtin_mul_overflow(accumulator, base, &accumulator) ||
            __builtin_add_overflow(accumulator, digit, &accumulator)) {
            overflow = true;
            break;
        }
        ++pos;
    }

    if (overflow) {
        result.Value = negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        result.Status = kParseOverflow;
        // Passes over the remaining digits, so that Stop lies behind the whole number and the
        // trailing flag is raised only by what follows it.
        for (;;) {
            skipSeparators();
            if (pos >= text.size() || DigitValue(text[pos], base) < 0) break;
            ++pos;
        }
    } else if (pos == digitsBegin) {
        result.Status = kParseNoDigits;
    } else {
        result.Value = negative ? -accumulator : accumulator;
    }
    // Adds to the status found above: "12x" gives value 12, status 4 and Stop 2, while "x" gives
    // status 5.
    if (pos < text.size()) result.Status += kParseTrailing;
    result.Stop = pos;
    return result;
}

}  // namespace vantelm
