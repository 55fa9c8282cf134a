// Names shown on the terminal and typed back as arguments.
#include <gtest/gtest.h>

#include <string>

#include "cli/Text.h"

namespace vantelm::cli {
namespace {

using namespace std::string_literals;

TEST(NameTextTest, ShowNameEscapesWhatATerminalWouldObey) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"nul\0end"s, "nul\\x00end"},
        {"\x7f\x80\x9b\x9f", "\\x7f\\x80\\x9b\\x9f"},
        {"\xa0\xe9\xff", "\u00a0\u00e9\u00ff"},  // no control codes: characters as before
        {"back\\slash\\x41", "back\\\\slash\\\\x41"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowName(c.bytes), c.shown) << c.shown;
}

TEST(NameTextTest, ShowPathEscapesAsNamesAreButKeepsUtf8) {
    struct Case {
        std::string path;
        std::string shown;
    };
    const Case cases[] = {
        {"work/caf\u00e9/\u65e5.bmp", "work/caf\u00e9/\u65e5.bmp"},  // UTF-8 stays as it is
        {"o/\x1b[2J\nx.bmp", "o/\\x1b[2J\\x0ax.bmp"},
        {"back\\slash", "back\\\\slash"},
        {"c1/\u009b/\u007f", "c1/\\xc2\\x9b/\\x7f"},  // U+009B, a control code to some terminals
        {"latin1/\xe9t\xe9", "latin1/\\xe9t\\xe9"},   // not UTF-8: each byte escaped
        {"cut/\xe6\x97", "cut/\\xe6\\x97"},           // a character cut short
        {"over/\xc0\xaf", "over/\\xc0\\xaf"},         // an overlong slash
    };
    for (const Case& c : cases) EXPECT_EQ(ShowPath(c.path), c.shown) << c.shown;
    // messages keep their backslashes: the names they quote are escaped already
    EXPECT_EQ(ShowMessage("Cannot write \"a\\x1b\x1b\": reason"), "Cannot write \"a\\x1b\\x1b\": reason");
}

TEST(NameTextTest, ParseNameArgumentUndoesEscapesAndTakesMalformedOnesLiterally) {
    struct Case {
        std::string typed;
        std::string bytes;
    };
    const Case cases[] = {
        {"caf\u00e9\\x0a", "caf\xe9\n"},
        {"\\x1B\\x1b", "\x1b\x1b"},  // hex digits in either case
        {"\\x00", "\0"s},
        {"\\xe9\\x80", "\xe9\x80"},
        {"\\\\x41", "\\x41"},  // an escaped backslash, then text
        {"\\x4", "\\x4"},      // too few digits
        {"\\xg1", "\\xg1"},
        {"\\q", "\\q"},
        {"end\\", "end\\"},          // a lone trailing backslash
        {"\u0100\\x41", "\u0100A"},  // beyond U+00FF: the text as typed
        {"\xff\\x41",
         "\xff"
         "A"},  // not UTF-8: the text as typed
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNameArgument(c.typed), c.bytes) << c.typed;
}

TEST(NameTextTest, EveryByteStringComesBackFromItsShownText) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    ASSERT_EQ(ParseNameArgument(ShowName(all)), all);
    // Every pair, so that each byte meets every neighbour it could merge with.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(ParseNameArgument(ShowName(bytes)), bytes) << a << ' ' << b;
        }
    }
    ASSERT_EQ(ParseNameArgument(ShowName("\\x41")), "\\x41");
}

TEST(HumanSizeTest, PowersOf1024WithOneDecimalAndNoUnitRoundedIntoTheNext) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KiB"},
        {1535, "1.5 KiB"},
        {1048575, "1.0 MiB"},
        {3565158, "3.4 MiB"},
        {int64_t{1} << 31, "2.0 GiB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(HumanSize(bytes), text) << bytes;
}

}  // namespace
}  // namespace vantelm::cli
