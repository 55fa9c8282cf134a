/*
 * Checks integer formatting, parsing and single digit values against tables of worked cases, then
 * sweeps the bases 2 to 36. In the sweep the text from FormatInteger must equal that of
 * ReferenceFormat, which builds it independently, and must then go back through ParseInteger with
 * the same base and separator to the starting value. ValueClasses supplies the numbers, so one
 * random generator runs through the whole sweep.
 */
#include "controls/NumberText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantelm {
namespace {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

struct FormatCase {
    int32_t value;
    int base;
    // 0 stands for no grouping; any other character is put between groups of three digits, in base
    // 16 as well as in base 10.
    char separator;
    int digits;
    bool uppercase;
    std::string expected;
};

TEST(FormatInteger, Examples) {
    // The width covers digits and separators but not the sign: -5 at 4 digits is "-0005", five
    // characters. A width of 60 stops at 41 characters, a negative one pads nothing, and a base
    // outside 2 to 36 gives an empty text.
    const std::vector<FormatCase> cases = {
        {1000000, 10, ',', 0, true, "1,000,000"},
        {-5, 10, 0, 4, true, "-0005"},
        {255, 16, 0, 0, true, "FF"},
        {255, 16, 0, 0, false, "ff"},
        {4096, 16, ',', 0, true, "1,000"},
        {0, 10, 0, 0, true, "0"},
        {7, 10, 0, 60, true, std::string(40, '0') + "7"},
        {kLowest, 10, 0, 0, true, "-2147483648"},
        // Padding carries no separators and counts the separators already there.
        {1234, 10, ',', 7, true, "001,234"},
        {5, 2, ',', 0, true, "101"},
        {-35, 36, 0, 0, false, "-z"},
        {5, 1, 0, 0, true, ""},
        {5, 37, 0, 0, true, ""},
        {5, 10, 0, -3, true, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInteger(c.value, c.base, c.separator, c.digits, c.uppercase), c.expected)
            << c.value << " base " << c.base << " digits " << c.digits;
}

struct ParseCase {
    std::string text;
    int base;
    char separator;
    int32_t value;
    ParseStatus status;
    // Index of the first character not consumed, which is the text's length when all of it was
    // read.
    std::size_t stop;
};

TEST(ParseInteger, Examples) {
    // The value is kept even when the status is not 0: "12a" still yields 12 with stop 2, and an
    // overflow yields the nearest limit. Code 6 in the overflow case with a trailing x is the 2 of
    // an overflow plus the 4 of text left over. "zZ" shows that both letter cases count alike: 35
    // * 36 + 35 = 1295.
    const std::vector<ParseCase> cases = {
        {"", 10, 0, 0, 1, 0},
        {"-", 10, 0, 0, 1, 1},
        {"+5", 10, 0, 5, 0, 2},
        {"-$1A", 10, 0, -26, 0, 4},
        {"$7FFFFFFF", 10, 0, kHighest, 0, 9},
        {"$80000000", 10, 0, kHighest, 2, 9},
        {"-2147483648", 10, 0, kLowest, 2, 11},
        {"12a", 10, 0, 12, 4, 2},
        {"abc", 10, 0, 0, 5, 0},
        {" 5", 10, 0, 0, 5, 0},
        {"1,234", 10, ',', 1234, 0, 5},
        {",1,,234", 10, ',', 1234, 0, 7},
        {",,,", 10, ',', 0, 0, 3},
        // Without a separator a comma ends the number.
        {"1,234", 10, 0, 1, 4, 1},
        // After an overflow every further digit and separator is passed over.
        {"99999999999,9x", 10, ',', kHighest, 6, 13},
        {"-99999999999", 10, 0, kLowest, 2, 12},
        {"5", 1, 0, 0, 3, 0},
        {"5", 37, 0, 0, 3, 0},
        {"zZ", 36, 0, 35 * 36 + 35, 0, 2},
        {"102", 2, 0, 2, 4, 2},
        {"+-5", 10, 0, 0, 5, 1},
    };
    for (const auto& c : cases) {
        const TParsedInteger parsed = ParseInteger(c.text, c.base, c.separator);
        EXPECT_EQ(parsed.Value, c.value) << "'" << c.text << "'";
        EXPECT_EQ(parsed.Status, c.status) << "'" << c.text << "'";
        EXPECT_EQ(parsed.Stop, c.stop) << "'" << c.text << "'";
    }
}

TEST(DigitValue, Examples) {
    EXPECT_EQ(DigitValue('z', 36), 35);
    EXPECT_EQ(DigitValue('Z', 36), 35);
    EXPECT_EQ(DigitValue('9', 8), -1);
    EXPECT_EQ(DigitValue('7', 8), 7);
    EXPECT_EQ(DigitValue('$', 16), -1);
    // Where plain char is signed this is a negative value, and it still has to come out as no
    // digit.
    EXPECT_EQ(DigitValue('\xff', 36), -1);
}

// A plain reference: the digits from the standard library, then grouping,
// padding and sign put on in the most direct way.
std::string ReferenceFormat(int32_t value, int base, char separator, int digits, bool uppercase) {
    // Widened before the negation, since 2147483648, the magnitude of kLowest, does not fit an
    // int32_t.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    char buffer[80];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr;
    std::string plain(buffer, end);
    if (uppercase)
        for (char& c : plain) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // plain.size() - i digits are still to come, so a separator goes in where that number is a
        // multiple of three: in "1234" at i = 1, giving "1,234". The test on i keeps one from
        // leading the text.
        if (separator != 0 && i > 0 && (plain.size() - i) % 3 == 0) grouped += separator;
        grouped += plain[i];
    }
    // digits must not be negative here, as the cast would turn it into a huge width.
    const std::size_t width = static_cast<std::size_t>(std::min(digits, 41));
    // Padding comes after grouping, so the separators count towards the width and the added zeros
    // get none.
    if (grouped.size() < width) grouped.insert(0, width - grouped.size(), '0');
    return value < 0 ? "-" + grouped : grouped;
}

std::vector<int32_t> ValueClasses(int base, std::mt19937& random) {
    std::vector<int32_t> values = {0, 1, -1, base - 1, base, -base, kHighest, kLowest, kHighest - 1, kLowest + 1};
    // The power is 64 bits wide so that the last multiplication can pass kHighest and end the loop
    // instead of overflowing. For base 2 the last power used is 2^30.
    for (int64_t power = base; power <= kHighest; power *= base) {
        values.push_back(static_cast<int32_t>(power - 1));
        values.push_back(static_cast<int32_t>(power));
        values.push_back(static_cast<int32_t>(-power));
        if (power + 1 <= kHighest) values.push_back(static_cast<int32_t>(power + 1));
    }
    std::uniform_int_distribution<int32_t> any(kLowest, kHighest);
    for (int i = 0; i < 40; ++i) values.push_back(any(random));
    return values;
}

TEST(NumberText, FormatMatchesReferenceAndParsesBack) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937 random(20261215);
    // '#' is a digit of no base; '.' and ',' are the usual separators.
    const char separators[] = {0, ',', '.', '#'};
    // No padding, a width of one, a middling one, the cap of 41 and one beyond the cap.
    const int widths[] = {0, 1, 12, 41, 50};
    for (int base = 2; base <= 36; ++base) {
        for (int32_t value : ValueClasses(base, random)) {
            for (char separator : separators) {
                for (int width : widths) {
                    for (bool uppercase : {true, false}) {
                        const std::string text = FormatInteger(value, base, separator, width, uppercase);
                        ASSERT_EQ(text, ReferenceFormat(value, base, separator, width, uppercase))
                            << value << " base " << base << " width " << width;
                        const TParsedInteger parsed = ParseInteger(text, base, separator);
                        ASSERT_EQ(parsed.Value, value) << text << " base " << base;
                        // The lowest value's magnitude overflows before the sign is applied.
                        ASSERT_EQ(parsed.Status, value == kLowest ? kParseOverflow : kParseOk) << text;
                        ASSERT_EQ(parsed.Stop, text.size()) << text;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vantelm
