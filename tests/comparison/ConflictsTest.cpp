// Mods that hold the same names: which entries hold a name, which one the
// game gets, and whether their contents differ by the modder's rule.
#include <gtest/gtest.h>

#include "archive/kinds/OpenByExtension.h"
#include "comparison/Conflicts.h"
#include "tests/kit/Archives.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// A 2 x 1 sprite of the pixels 5 and 7, its runs packed at level.
Bytes SpriteRecord(int32_t palette, uint8_t second, int level) {
    // The two pixels are 5 and second. level reaches only the packed run, while palette and second
    // belong to the sprite itself, so a case can vary the packing and the picture separately.
    return ByteBuilder()
        .Name("x", 16)
        .U16(2)
        .U16(1)
        .I32(palette)
        .U16(0)
        .U16(1)
        .I32(2)  // sides, palette, 0, 1, runs length
        .U16(0)
        .U16(1)
        .I32(0)  // the row: columns 0 to 1 from run offset 0
        .Raw(Compress(Bytes{5, second}, level))
        .Build();
}

// Name field, 32 header bytes all zero, then the colours unpacked. With every length zero, nothing
// but the palette follows the header.
Bytes PaletteRecord(const Bytes& palette) { return ByteBuilder().Name("x", 16).Zeros(32).Raw(palette).Build(); }

// A map record of a GameQVVI maps archive, packed at level.
Bytes MapRecord(const Bytes& content, int level) {
    // Packed first, because the header gives the packed size ahead of the data. The second length
    // is the unpacked one and stays 2000 for kContent at any level.
    const Bytes packed = Compress(content, level);
    return ByteBuilder()
        .I32(91969)
        .Text("wyrt")
        .I32(static_cast<int32_t>(packed.size()))
        .I32(static_cast<int32_t>(content.size()))
        .Raw(packed)
        .Build();
}

// The sizes fit together: 256 bytes are 16 x 16 pixels, 84 are the levels of 8 x 8, 4 x 4 and 2 x
// 2 (64 + 16 + 4), and 768 are 256 colours of three bytes. These constants must stay above kRules,
// whose initializer reads them: globals of one source file are initialized in the order they are
// defined.
const Bytes kLevel0 = PatternBytes(256, 1), kSmaller = PatternBytes(84, 2), kPalette = PatternBytes(768, 3);
const Bytes kContent = PatternBytes(2000, 4);

// One pair of entries under the same name. archive is a plain function pointer, not a
// std::function, so that the test can compare it with Sounds to choose the file extension.
struct RuleCase {
    const char* what;
    Bytes (*archive)(const std::vector<StoredFile>&);
    StoredFile first, second;
    bool same;
};

// GoogleTest finds this by argument lookup and prints the label for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.what; }

// The builders take different arguments, so these wrappers give them the one signature that
// RuleCase::archive can hold.
Bytes Bitmaps(const std::vector<StoredFile>& files) { return NewLod("QVVI", "bitmaps", files); }
Bytes Sprites(const std::vector<StoredFile>& files) { return NewLod("QVVI", "sprites08", files); }
Bytes Maps(const std::vector<StoredFile>& files) { return NewLod("GameQVVI", "maps", files); }
Bytes Old(const std::vector<StoredFile>& files) { return OldLod(files); }
Bytes Sounds(const std::vector<StoredFile>& files) { return Snd(files, true); }

// Flips the lowest bit of the middle byte and keeps the size, so a difference can come only from
// content: for the 768-byte palette that is byte 384, in entry 128. bytes must not be empty, or
// the index would be out of range.
Bytes Other(const Bytes& bytes) {
    Bytes changed = bytes;
    changed[changed.size() / 2] ^= 1;
    return changed;
}

// Packing and a bitmap's smaller levels do not count as content; level 0, the palette, a sprite's
// palette number and its pixels do. The kind of record counts too: a palette and a data record
// with the same 768 bytes differ.
const std::vector<RuleCase> kRules = {
    {"bitmap with other smaller levels and packing",
     Bitmaps,
     {"x", BitmapRecord("x", 16, kLevel0, kSmaller, kPalette, 9)},
     {"x", BitmapRecord("x", 16, kLevel0, Other(kSmaller), kPalette, 0)},
     true},
    {"bitmap with another level 0",
     Bitmaps,
     {"x", BitmapRecord("x", 16, kLevel0, kSmaller, kPalette, 9)},
     {"x", BitmapRecord("x", 16, Other(kLevel0), kSmaller, kPalette, 9)},
     false},
    {"bitmap with another palette",
     Bitmaps,
     {"x", BitmapRecord("x", 16, kLevel0, kSmaller, kPalette, 9)},
     {"x", BitmapRecord("x", 16, kLevel0, kSmaller, Other(kPalette), 9)},
     false},
    {"palette", Bitmaps, {"x", PaletteRecord(kPalette)}, {"x", PaletteRecord(kPalette)}, true},
    {"another palette", Bitmaps, {"x", PaletteRecord(kPalette)}, {"x", PaletteRecord(Other(kPalette))}, false},
    {"data packed and not", Bitmaps, {"x", DataRecord("x", kContent, 9)}, {"x", DataRecord("x", kContent, 0)}, true},
    {"other data", Bitmaps, {"x", DataRecord("x", kContent, 9)}, {"x", DataRecord("x", Other(kContent), 9)}, false},
    {"a palette and data of its bytes",
     Bitmaps,
     {"x", PaletteRecord(kPalette)},
     {"x", DataRecord("x", kPalette, 0)},
     false},
    {"sprite packed at other levels", Sprites, {"x", SpriteRecord(7, 9, 1)}, {"x", SpriteRecord(7, 9, 9)}, true},
    {"sprite with another palette number", Sprites, {"x", SpriteRecord(7, 9, 1)}, {"x", SpriteRecord(8, 9, 1)}, false},
    {"sprite with another pixel", Sprites, {"x", SpriteRecord(7, 9, 1)}, {"x", SpriteRecord(7, 10, 1)}, false},
    {"map packed at other levels", Maps, {"x.blv", MapRecord(kContent, 1)}, {"x.blv", MapRecord(kContent, 9)}, true},
    {"another map", Maps, {"x.blv", MapRecord(kContent, 1)}, {"x.blv", MapRecord(Other(kContent), 1)}, false},
    {"old-style entry packed by the table and not",
     Old,
     {"x.txt", Compress(kContent), static_cast<int32_t>(kContent.size()), true},
     {"x.txt", kContent},
     true},
    {"sound packed by the table and not",
     Sounds,
     {"x", Compress(Wave(900)), static_cast<int32_t>(Wave(900).size())},
     {"x", Wave(900)},
     true},
    {"another sound", Sounds, {"x", Wave(900, 1)}, {"x", Wave(900, 2)}, false},
};

class ContentRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Each archive holds just the one entry, so exactly one conflict must come out whether or not the
// contents agree; same decides only how it is flagged.
TEST_P(ContentRuleTest, TwoModsHoldingTheNameDifferOnlyByContent) {
    const RuleCase& c = GetParam();
    TempDir dir;
    // The opener goes by the extension, and sounds are the only cases here that are not LOD
    // archives.
    const std::string extension = c.archive == Sounds ? ".snd" : ".lod";
    WriteFileBytes(dir / ("a" + extension), c.archive({c.first}));
    WriteFileBytes(dir / ("b" + extension), c.archive({c.second}));
    const auto a = OpenToRead(dir / ("a" + extension), TKtVariant::Comparer);
    const auto b = OpenToRead(dir / ("b" + extension), TKtVariant::Comparer);
    TSilentProgress progress;

    // The order of the list decides the winner: b comes last, so holder 1 wins and holder 0, from
    // a, is the one measured against it.
    const std::vector<TNameConflict> conflicts = FindConflicts({a.get(), b.get()}, progress);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].Differ(), !c.same);
    EXPECT_EQ(conflicts[0].Holders[0].SameAsWinner, c.same);
    EXPECT_EQ(conflicts[0].Winner, 1u);
}

INSTANTIATE_TEST_SUITE_P(ByRecordKind, ContentRuleTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "bitmap with another level 0" becomes
                             // bitmap_with_another_level_0. Labels must stay distinct after this,
                             // since names may not repeat within a suite.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Conflicts, NamesInTheOrderTheyAppearTheLastArchiveWinningAndTwiceInOneArchiveCounted) {
    TempDir dir;
    // only.txt is held once in all and must not be reported. Both.txt has the same bytes as
    // both.TXT in b, so it is a conflict without a difference.
    WriteFileBytes(dir / "a.lod", OldLod({{"only.txt", PatternBytes(5, 1)}, {"Both.txt", PatternBytes(5, 2)}}));
    // Unsorted, so that the lookup finds the first of the two.
    WriteFileBytes(dir / "b.lod", OldLod({{"twice.txt", PatternBytes(5, 3)},
                                          {"both.TXT", PatternBytes(5, 2)},
                                          {"twice.txt", PatternBytes(5, 4)}}));
    const auto a = OpenToRead(dir / "a.lod", TKtVariant::Comparer);
    const auto b = OpenToRead(dir / "b.lod", TKtVariant::Comparer);
    TSilentProgress progress;

    const std::vector<TNameConflict> conflicts = FindConflicts({a.get(), b.get()}, progress);
    ASSERT_EQ(conflicts.size(), 2u);
    EXPECT_EQ(conflicts[0].Name, "both.TXT");  // as the winner spells it
    EXPECT_FALSE(conflicts[0].Differ());
    EXPECT_EQ(conflicts[1].Name, "twice.txt");
    ASSERT_EQ(conflicts[1].Holders.size(), 2u);
    // Between archives the last one wins, but within one archive the first entry does: table index
    // 0, not 2. The contents of the two differ, so the name still counts as differing.
    EXPECT_EQ(conflicts[1].Holders[conflicts[1].Winner].Index, 0);
    EXPECT_TRUE(conflicts[1].Differ());
}

TEST(Conflicts, ArchivesOfDifferentKindsAreRefused) {
    TempDir dir;
    // Each pair is the bytes of b.lod and a text the message must contain. The first text
    // describes a.lod, the second b.lod, so between them both sides of the message are checked.
    const std::pair<Bytes, std::string> cases[] = {
        {NewLod("QVVI", "bitmaps", {}), "version QVVI, directory icons"},
        // the type it is read as decides, and the message gives the header's own texts
        {ForeignLod({"bitmaps", MapRecords::None, 1, TKtLodRowChoice::ByDirectory}),
         "version QVMod 2.1, directory bitmaps (read as type 1 (QVVI bitmaps))"},
    };
    WriteFileBytes(dir / "a.lod", NewLod("QVVI", "icons", {}));
    for (const auto& [bytes, described] : cases) {
        // The readers of the previous pass are closed at the end of its scope, before b.lod is
        // written again.
        WriteFileBytes(dir / "b.lod", bytes);
        const auto a = OpenToRead(dir / "a.lod", TKtVariant::Comparer);
        const auto b = OpenToRead(dir / "b.lod", TKtVariant::Comparer);
        TSilentProgress progress;
        try {
            FindConflicts({b.get(), a.get()}, progress);
            // Reached only when nothing was thrown; an exception of another type escapes the
            // handler and fails the test as well.
            ADD_FAILURE() << "no failure";
        } catch (const ECompareError& failure) {
            EXPECT_NE(std::string(failure.what()).find(described), std::string::npos) << failure.what();
        }
    }
    // of one type, whatever their version texts
    WriteFileBytes(dir / "b.lod", ForeignLod({"icons", MapRecords::None, 2, TKtLodRowChoice::ByDirectory}));
    // a.lod on disk is still the icons archive written before the loop, so both files are now
    // icons archives.
    const auto a = OpenToRead(dir / "a.lod", TKtVariant::Comparer);
    const auto b = OpenToRead(dir / "b.lod", TKtVariant::Comparer);
    TSilentProgress progress;
    EXPECT_NO_THROW(FindConflicts({a.get(), b.get()}, progress));
}

}  // namespace
}  // namespace vantelm::test
