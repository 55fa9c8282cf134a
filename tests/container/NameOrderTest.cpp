// The order of names and the two lookups.
#include <gtest/gtest.h>

#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Checks how names compare and how a container finds them in its table. The comparison functions
// are tested directly; for the rest the fixture writes a list of names as a small archive, loads
// it as Adder or Comparer, and asks for the detected order, a position or all matches. The
// variants differ on a table sorted by extension, which only the Adder recognises. Sign reduces a
// comparison to -1, 0 or 1, so the cases state a direction and no magnitude.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareNamesTest, FoldsOnlyAsciiLetters) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"ICON.BMP", "icon.bmp", 0},
        {"a_b", "aab", -1},  // '_' (95) lies below the folded 'a' (97)
        {"A_B", "aab", -1},
        {"abc", "abcd", -1},   // a name sorts before its longer continuations
        {"\xC4", "\xE4", -1},  // A and a umlaut: different names
        {"z", "\x80", -1},     // bytes of 128 and above sort after ASCII
        {"b", "A", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        // Each pair is compared both ways: swapping the names must turn the sign and leave 0 at 0.
        EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
    // No three-byte name can match 99 bytes, so a count left unset would show. abc and abd share
    // two bytes, so the second call gives 2: the count starts anew and does not add up.
    size_t matched = 99;
    EXPECT_EQ(ComparePrefix("abc", "ABC", matched), 0);
    EXPECT_EQ(matched, 3u);
    EXPECT_LT(ComparePrefix("abc", "abd", matched), 0);
    EXPECT_EQ(matched, 2u);
    EXPECT_EQ(ExtensionPart("a.b.pcx"), ".pcx");
    EXPECT_EQ(ExtensionPart("noext"), "");
    EXPECT_LT(CompareByExtension("zzz", "a.bmp"), 0);  // no extension sorts first
    EXPECT_LT(CompareByExtension("b.bmp", "a.pcx"), 0);
}

struct OrderCase {
    std::vector<std::string> names;
    TKtNameOrder adder;
    TKtNameOrder comparer;
};

class NameOrderTest : public ::testing::Test {
protected:
    // Writes the names to the table in the given order, with the same 3 bytes of data for each,
    // since only the names matter here. Every call reuses a.arc.
    std::unique_ptr<TestKind> LoadNames(TKtVariant variant, const std::vector<std::string>& names) {
        std::vector<TestEntry> entries;
        for (const auto& n : names) entries.push_back({n, PatternBytes(3, 1)});
        WriteFileBytes(dir / "a.arc", BuildTestArchive(SizedLayout(), entries));
        auto kind = std::make_unique<TestKind>(variant, SizedLayout());
        kind->Load(dir / "a.arc");
        return kind;
    }
    TempDir dir;
};

TEST_F(NameOrderTest, DetectsTheOrderAfterLoading) {
    // Tables of no or one name count as ByName, having no pair out of order. zz, ab and ad have no
    // extension, and the Adder still calls them Unsorted: equal extensions are ordered by name.
    const OrderCase cases[] = {
        {{}, TKtNameOrder::ByName, TKtNameOrder::ByName},
        {{"x"}, TKtNameOrder::ByName, TKtNameOrder::ByName},
        {{"a", "A", "b"}, TKtNameOrder::ByName, TKtNameOrder::ByName},  // equal neighbours allowed
        {{"b.bmp", "a.pcx", "c.pcx"}, TKtNameOrder::ByExtension, TKtNameOrder::Unsorted},
        {{"zz", "ab", "ad"}, TKtNameOrder::Unsorted, TKtNameOrder::Unsorted},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(LoadNames(TKtVariant::Adder, c.names)->Files().NameOrder(), c.adder);
        EXPECT_EQ(LoadNames(TKtVariant::Comparer, c.names)->Files().NameOrder(), c.comparer);
    }
}

struct LookupCase {
    std::vector<std::string> names;
    std::string wanted;
    bool found;
    // The first match, or the insert position if the name is not found.
    int32_t index;
};

TEST_F(NameOrderTest, FindsNamesAndInsertPositionsInEveryOrder) {
    // d goes in front of e at 2, and z behind the last entry at 4. By extension, b.pcx sorts after
    // b.bmp and a.pcx and gets 2. In the unsorted table ac gets 2, the place of ad, although zz at
    // 0 already sorts after it.
    const LookupCase cases[] = {
        {{"a", "c", "e", "g"}, "E", true, 2},
        {{"a", "c", "e", "g"}, "d", false, 2},
        {{"a", "c", "e", "g"}, "z", false, 4},
        {{"a", "c", "e", "g"}, "", false, 0},
        {{"b.bmp", "a.pcx", "c.pcx"}, "b.pcx", false, 2},
        {{"b.bmp", "a.pcx", "c.pcx"}, "C.PCX", true, 2},
        {{"zz", "ab", "ad"}, "ac", false, 2},
        {{"zz", "ab", "ad"}, "zy", false, 0},
        {{"zz", "ab", "ad"}, "AD", true, 2},
        {{"zz", "ab", "ab"}, "ab", true, 1},  // the first equal entry wins
        // sorted: the first equal entry too, wherever the search meets the name
        {{"a", "b", "B", "b", "b", "c"}, "b", true, 1},
        {{"b", "b"}, "B", true, 0},
        {{"a.bmp", "h.pcx", "H.PCX", "h.pcx"}, "h.pcx", true, 1},
        {{}, "any", false, 0},
    };
    for (const LookupCase& c : cases) {
        auto kind = LoadNames(TKtVariant::Adder, c.names);
        int32_t index = -1;
        EXPECT_EQ(kind->Files().FindByName(c.wanted, index), c.found) << c.wanted;
        EXPECT_EQ(index, c.index) << c.wanted;
    }
}

// Every entry of the name in table order, whichever one the search meets.
TEST_F(NameOrderTest, FindsEveryEntryOfANameInEveryOrder) {
    struct Case {
        std::vector<std::string> names;
        std::string wanted;
        std::vector<int32_t> found;
    };
    const Case cases[] = {
        {{"a", "h", "H", "h", "z"}, "h", {1, 2, 3}},                       // by name
        {{"a.bmp", "h.bmp", "z.bmp", "h.pcx", "H.PCX"}, "h.pcx", {3, 4}},  // by extension
        {{"h", "a", "H", "z", "h"}, "H", {0, 2, 4}},                       // unsorted
        {{"a", "b"}, "c", {}},
        {{"a", "b"}, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadNames(TKtVariant::Adder, c.names)->Files().FindAllByName(c.wanted), c.found) << c.wanted;
    }
    // several names at once: their entries in table order, each once
    struct Several {
        std::vector<std::string> names, wanted;
        std::vector<int32_t> found;
    };
    // H and h fold to one name, yet its entries 0, 2 and 4 are listed once; z adds 3 at its table
    // position, though it was asked for first.
    const Several several[] = {
        {{"h", "a", "H", "z", "h"}, {"z", "H", "h"}, {0, 2, 3, 4}},  // unsorted
        {{"a", "h", "H", "h", "z"}, {"z", "h"}, {1, 2, 3, 4}},       // by name
        {{"h", "a", "ha"}, {"", "x"}, {}},
    };
    for (const Several& c : several)
        EXPECT_EQ(LoadNames(TKtVariant::Adder, c.names)->Files().FindAllByNames(c.wanted), c.found) << c.wanted[0];
}

TEST_F(NameOrderTest, ComparerSearchesAnExtensionSortedTableLinearly) {
    // Extension order counts as Unsorted for the Comparer, so its search cannot rely on it.
    auto kind = LoadNames(TKtVariant::Comparer, {"b.bmp", "a.pcx", "c.pcx"});
    int32_t index = -1;
    EXPECT_TRUE(kind->Files().FindByName("A.PCX", index));
    EXPECT_EQ(index, 1);
}

TEST_F(NameOrderTest, NewContainersStartUnsortedInTheAdderAndSortedInTheComparer) {
    EXPECT_EQ(TKtQvFiles(TKtVariant::Adder).NameOrder(), TKtNameOrder::Unsorted);
    EXPECT_EQ(TKtQvFiles(TKtVariant::Comparer).NameOrder(), TKtNameOrder::ByName);
    // Clear sets the order that an empty loaded table has, so a new and a cleared Adder container
    // differ.
    TKtQvFiles cleared(TKtVariant::Adder);
    cleared.Clear();
    EXPECT_EQ(cleared.NameOrder(), TKtNameOrder::ByName);
}

}  // namespace
}  // namespace vantelm::test
