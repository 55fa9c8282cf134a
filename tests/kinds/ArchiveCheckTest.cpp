// Checking archives: sound ones of every kind pass, and each kind of damage
// is found on the entry it concerns, with what is wrong.
#include <gtest/gtest.h>

#include <cctype>

#include "archive/kinds/ArchiveCheck.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

// A 2 x 1 sprite: name field, header, one line entry, the packed run.
Bytes Sprite(std::string_view name) {
    const Bytes runs = Compress(TextBytes("AB"));
    return ByteBuilder().Name(name, 16).U16(2).U16(1).I32(7).I32(0).I32(2).U16(0).U16(1).I32(0).Raw(runs).Build();
}

// A sprite of 65535 x 2000 transparent rows: 16 KB of lines claiming 131
// million pixels.
Bytes HugeSprite() {
    ByteBuilder sprite;
    sprite.Name("huge", 16).U16(65535).U16(2000).I32(0).I32(0).I32(0);
    // Each row takes an 8-byte line entry, and 0xFFFF in both of its 16-bit fields marks the row
    // as transparent. No row needs pixel data, so the packed run is empty.
    for (int y = 0; y < 2000; ++y) sprite.U16(0xFFFF).U16(0xFFFF).I32(0);
    return sprite.Raw(Compress({})).Build();
}

// Overwrites four bytes in a copy, so a case can damage one field of an otherwise sound archive.
Bytes Patched(Bytes bytes, size_t at, int32_t value) { return ByteBuilder().Raw(bytes).PatchI32(at, value).Build(); }

// Old-style LOD entries: table at 92, 32 bytes each, the address at 16.
constexpr size_t OldEntry(size_t index) { return 92 + 32 * index; }

// One case for the checker. damagedIndex also tells what sort of outcome is expected: an entry's
// index, -1 for a sound archive, or -2 for a problem of the table itself, where the problem text
// must match in full and not just in part.
struct CheckCase {
    const char* what;
    std::string fileName;
    Bytes archive;
    int32_t damagedIndex;  // -1: sound
    std::string problem;   // a part of what is said about it
    // GoogleTest uses this to show a case by its description; without it, a failure would print
    // the struct's raw bytes.
    friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.what; }
};

Bytes SharedData() {
    const Bytes packed = Compress(PatternBytes(400, 1));
    const Bytes lod = OldLod({{"a", packed, 400, true}, {"b", PatternBytes(30, 2)}, {"c", PatternBytes(30, 2)}});
    // With three entries the data starts at 92 + 96 = 188, so b lies at 188 plus the packed size
    // of a. Writing that address into c's entry makes b and c share their bytes, which are equal
    // anyway.
    return Patched(lod, OldEntry(2) + 16, static_cast<int32_t>(OldEntry(3) + packed.size()));
}

Bytes ManyEntries(int count) {
    std::vector<StoredFile> files;
    for (int i = 0; i < count; ++i) files.push_back({"f" + std::to_string(i), PatternBytes(1, i)});
    // The data start moves up with the count to stay clear of the oversized table. For 10001
    // entries the table ends at 320124 and the data starts at 640124, so only the table is at
    // fault.
    return OldLod(files, 0x1234, 320092 + 32 * count);
}

// The addresses in the messages follow from the layout. With two entries the table ends at 92 + 64
// = 156, so a fills 156 to 186 and b starts at 186. Cutting the file at 196 leaves b 10 of its 30
// bytes, and moving b to 166 puts it inside a. For the bombs, one row unpacks to far more than its
// claim, and the other claims more than so few packed bytes could ever yield.
const CheckCase kCases[] = {
    // c's entry points at b's bytes: shared data is sound
    {"sound old-style LOD, packed and shared data", "a.lod", SharedData(), -1, ""},
    {"sound bitmaps LOD", "a.lod",
     NewLod("QVVI", "bitmaps",
            {{"tile", BitmapRecordOfPixels("tile", 4, 2, PatternBytes(8, 3), 9)},
             {"text.txt", DataRecord("text.txt", PatternBytes(900, 4), 6)},
             {"pal001", ByteBuilder().Name("pal001", 16).Zeros(32).Raw(PatternBytes(768, 5)).Build()}}),
     -1, ""},
    {"sound sprites LOD", "a.lod", NewLod("QVVI", "sprites08", {{"fire", Sprite("fire")}}), -1, ""},
    {"sound VID", "a.vid", Vid({{"intro.bik", BinkVideo(100)}, {"end.bik", BinkVideo(60)}}), -1, ""},
    {"sound SND", "a.snd", Snd({{"bell", Wave(30)}}, true), -1, ""},
    {"truncated", "a.lod", Slice(OldLod({{"a", PatternBytes(30, 1)}, {"b", PatternBytes(30, 2)}}), 0, 92 + 64 + 40), 1,
     "its 30 bytes at 186 run past the end of the file (196 bytes)"},
    {"overlapping", "a.lod",
     Patched(OldLod({{"a", PatternBytes(30, 1)}, {"b", PatternBytes(30, 2)}}), OldEntry(1) + 16, 92 + 64 + 10), 1,
     "its bytes overlap those of a (index 0)"},
    {"inside the table", "a.lod", Patched(OldLod({{"a", PatternBytes(30, 1)}}), OldEntry(0) + 16, 100), 0,
     "lie inside the header or the table (which end at 124)"},
    {"a zlib bomb in the table's packing", "a.lod", OldLod({{"bomb", Compress(Bytes(64 << 20, 0), 9), 1000, true}}), 0,
     "Packed data unpacks to more than the 1000 bytes claimed"},
    {"a zlib bomb claimed", "a.lod", OldLod({{"bomb", Compress(Bytes(100, 0)), 2'000'000'000, true}}), 0,
     "cannot unpack to the 2000000000 bytes claimed"},
    {"a bad bitmap", "a.lod",
     NewLod("QVVI", "bitmaps", {{"tile", BitmapRecordOfPixels("tile", 4, 2, PatternBytes(8, 3), 9, 8)}}), 0,
     "Packed data is damaged"},
    {"a sprite whose bytes cannot hold its sides", "a.lod", NewLod("QVVI", "sprites", {{"huge", HugeSprite()}}), 0,
     "cannot hold 65535 x 2000 pixels"},
    {"a data record short of its length", "a.lod",
     NewLod("QVVI", "bitmaps", {{"text.txt", Patched(DataRecord("text.txt", PatternBytes(900, 4), 6), 16 + 24, 901)}}),
     0, "unpacks to 900 bytes, not the 901 bytes claimed"},
    {"an old-style table past its reserve", "a.lod", ManyEntries(10'001), -2,
     "its table of 10001 entries runs past the room the old style keeps for it (10000 entries)"},
    {"a video shorter than its room", "a.vid",
     Vid({{"intro.bik", ByteBuilder().Raw(BinkVideo(100)).Zeros(20).Build()}, {"end.bik", BinkVideo(60)}}), 0,
     "its video header gives 100 bytes, but 120 lie before the next video, end.bik (index 1)"},
};

class ArchiveCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    TempDir dir;
};

TEST_P(ArchiveCheckTest, FindsTheDamageOnTheEntryItConcerns) {
    const CheckCase& c = GetParam();
    WriteFileBytes(dir / c.fileName, c.archive);
    // Opening has to succeed for damaged archives too, since the checker works on an opened one.
    const auto archive = OpenToRead(dir / c.fileName, TKtVariant::Adder);
    const TKtCheckReport report = CheckArchive(*archive);
    if (c.damagedIndex == -1) {
        EXPECT_TRUE(report.Sound()) << (report.Damaged.empty() ? report.TableProblems.front()
                                                               : report.Damaged.front().Problems.front());
        return;
    }
    if (c.damagedIndex == -2) {
        ASSERT_EQ(report.TableProblems.size(), 1u);
        EXPECT_EQ(report.TableProblems.front(), c.problem);
        return;
    }
    // Exactly one entry with exactly one problem is expected, so a report that also blames a
    // neighbour, or names the same damage twice, fails.
    ASSERT_EQ(report.Damaged.size(), 1u) << report.Damaged.front().Name;
    EXPECT_EQ(report.Damaged.front().Index, c.damagedIndex);
    ASSERT_EQ(report.Damaged.front().Problems.size(), 1u);
    EXPECT_NE(report.Damaged.front().Problems.front().find(c.problem), std::string::npos)
        << report.Damaged.front().Problems.front();
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveCheckTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest accepts only letters, digits and underscores in these names and needs them
    // unique, so two descriptions must not differ in punctuation alone.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace vantelm::test
