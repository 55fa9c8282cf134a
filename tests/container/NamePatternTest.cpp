// Names as patterns: one table of cases, each a pattern, a name and whether
// the one matches the other.
#include <gtest/gtest.h>

#include "archive/container/NamePattern.h"

namespace vantelm {
namespace {

struct PatternCase {
    std::string_view pattern;
    std::string_view name;
    bool matches;
};

const PatternCase kCases[] = {
    // whole names, letters in either case
    {"icons.lod", "icons.lod", true},
    {"ICONS.Lod", "icons.lod", true},
    {"icons", "icons.lod", false},
    {"", "", true},
    {"", "a", false},
    // "*": any run of bytes, the empty one too, bytes of 128 and above too
    {"*.txt", "readme.txt", true},
    {"*.txt", ".txt", true},
    {"*.txt", "readme.txt.bak", false},
    {"*.TXT", "readme.txt", true},
    {"*", "", true},
    {"*", "\xe9t\xe9", true},
    {"a*b*c", "aXXbYYc", true},
    {"a*b*c", "aXXbYY", false},
    {"a*b", "abab", true},
    {"**a", "bba", true},
    {"*x*", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    // "?": exactly one byte
    {"pal00?", "pal001", true},
    {"pal00?", "pal00", false},
    {"pal00?", "pal0011", false},
    {"???", "\x01\x02\x03", true},
    // sets, ranges, negation, classes
    {"pal[0-9][0-9][0-9]", "pal123", true},
    {"pal[0-9]", "palx", false},
    {"[abc]x", "Bx", true},
    {"[A-C]x", "bx", true},
    {"[a-B]", "B", true},  // range ends fold as names do: "[a-b]"
    {"[-^-B]", "b", true},
    {"[!a-c]x", "dx", true},
    {"[!a-c]x", "Ax", false},
    {"[^a-c]x", "ax", false},
    {"[]]", "]", true},
    {"[!]]", "]", false},
    {"[a-]", "-", true},
    {"[[:digit:]]*", "7up", true},
    {"[[:digit:]]*", "up7", false},
    {"[[:upper:]]", "a", true},  // letters in either case
    {"[[:alpha:]]", "\xe9", false},
    {"[[:punct:][:space:]]", " ", true},
    // the ways to a pattern character itself
    {"a[*]", "a*", true},
    {"a[*]", "ab", false},
    {"what[?]", "what?", true},
    {"[[]x]", "[x]", true},
    // a "[" that opens no whole set is itself; a backslash is a byte
    {"a[b", "a[b", true},
    {"a[b", "ab", false},
    {"a\\*", "a\\bc", true},
    {"a\\*", "a*", false},
};

TEST(NamePatternTest, MatchesAsTheShellMatchesFileNames) {
    for (const PatternCase& c : kCases)
        EXPECT_EQ(MatchesNamePattern(c.pattern, c.name), c.matches)
            << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
}

TEST(NamePatternTest, ATextWithoutPatternCharactersIsNoPattern) {
    EXPECT_FALSE(IsNamePattern("icons.lod"));
    EXPECT_FALSE(IsNamePattern("a[b"));
    EXPECT_FALSE(IsNamePattern("a]b\\"));
    EXPECT_TRUE(IsNamePattern("*.txt"));
    EXPECT_TRUE(IsNamePattern("a?"));
    EXPECT_TRUE(IsNamePattern("a[bc]"));
}

}  // namespace
}  // namespace vantelm
