// SND archives: the probe that tells 52-byte entries from 48-byte ones, its
// failures, and the names files are added under.
#include <filesystem>

#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

class SndTest : public KindTest {};

// One archive and what loading it must conclude. firstData holds the stored bytes of entry 0, so a
// packed sound is expected in its packed form.
struct ProbeCase {
    const char* what;
    Bytes file;
    bool hasUnpackedSizes;
    std::vector<std::string> names;  // what the table then holds
    Bytes firstData;
};

TEST_P(SndTest, ProbeOfTheFirstFileDecidesTheEntrySize) {
    const Bytes wave = Wave(30), other = Wave(12, 2);
    const Bytes packed = Compress(wave);
    // The zlib case depends on these two bytes, the stream header zlib writes at its default
    // level. If Compress gave another header, the case would no longer test what its name says.
    ASSERT_EQ(packed[0], 0x78);
    ASSERT_EQ(packed[1], 0x9C);
    const ProbeCase cases[] = {
        {"52-byte table, sizes equal", Snd({{"one", wave}, {"two", other}}, true), true, {"one", "two"}, wave},
        // offset 52 holds the wave's first bytes, which are not its stored size
        {"48-byte table, wave right after it", Snd({{"one", wave}}, false), false, {"one"}, wave},
        {"48-byte table, second name at 52", Snd({{"one", wave}, {"two", other}}, false), false, {"one", "two"}, wave},
        // a packed sound is taken for 52-byte entries without comparing sizes
        {"zlib sound", Snd({{"packed", packed, static_cast<int32_t>(wave.size())}}, true), true, {"packed"}, packed},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto snd = LoadAs<TKtSndBase>(c.file, "a.snd");
        EXPECT_EQ(snd->HasUnpackedSizes, c.hasUnpackedSizes);
        EXPECT_EQ(snd->Files().Layout().EntrySize, c.hasUnpackedSizes ? 52 : 48);
        ASSERT_EQ(snd->Count(), static_cast<int32_t>(c.names.size()));
        for (int32_t i = 0; i < snd->Count(); ++i) EXPECT_EQ(snd->GetName(i), c.names[static_cast<size_t>(i)]);
        EXPECT_EQ(StoredBytes(snd->Files(), 0), c.firstData);
    }
}

// The two size fields must not be swapped: the one at entry offset 44 holds the packed length, the
// one at 48 the wave's 344 bytes (a 44-byte header and 300 samples).
TEST_P(SndTest, PackedSoundReportsItsUnpackedSize) {
    const Bytes wave = Wave(300);
    const Bytes packed = Compress(wave);
    auto snd = LoadAs<TKtSndBase>(Snd({{"packed", packed, static_cast<int32_t>(wave.size())}}, true), "a.snd");
    EXPECT_TRUE(snd->Files().IsPacked(0));
    EXPECT_EQ(snd->Files().StoredSize(0), static_cast<int32_t>(packed.size()));
    EXPECT_EQ(snd->Files().UnpackedSize(0), static_cast<int32_t>(wave.size()));
    EXPECT_EQ(StoredBytes(snd->Files(), 0), packed);
}

// With a count of zero there is no first file to probe, so the entry size is decided by what else
// lies in the archive's folder.
TEST_P(SndTest, EmptyArchiveHasShortEntriesOnlyBesideZqspriteLod) {
    const Bytes empty = Snd({}, true);
    ASSERT_EQ(empty.size(), 4u);
    EXPECT_TRUE(LoadAs<TKtSndBase>(empty, "a.snd")->HasUnpackedSizes);
    // the games' file names are matched with ASCII letters in either case
    for (const char* marker : {"Zqsprite.lod", "ZQSPRITE.LOD", "zqsprite.lod"}) {
        // A new folder for each spelling keeps an earlier marker from deciding the result. The
        // archive is loaded from there directly because the marker has to lie beside it.
        TempDir folder;
        WriteFileBytes(folder / marker, {});
        WriteFileBytes(folder / "a.snd", empty);
        TKtSndBase snd(variant());
        snd.Load(folder / "a.snd");
        EXPECT_FALSE(snd.HasUnpackedSizes) << marker;
        EXPECT_EQ(snd.Files().Layout().EntrySize, 48);
    }
    // a folder of that name is no marker
    TempDir folder;
    std::filesystem::create_directory(folder / "Zqsprite.lod");
    WriteFileBytes(folder / "a.snd", empty);
    TKtSndBase snd(variant());
    snd.Load(folder / "a.snd");
    EXPECT_TRUE(snd.HasUnpackedSizes);
}

TEST_P(SndTest, UnknownContentIsAnUnknownSndFormat) {
    ByteBuilder notASound;
    // With one 52-byte entry the data starts at 4 + 52 = 56, so the patch turns RIFF into XYFF,
    // neither a wave nor a zlib stream.
    notASound.Raw(Snd({{"one", Wave(30)}}, true)).PatchBytes(56, TextBytes("XY"));
    const Bytes cases[] = {Slice(Snd({}, true), 0, 3), notASound.Build(), {}};
    for (const Bytes& file : cases) {
        try {
            LoadAs<TKtSndBase>(file, "a.snd");
            // Reached only when the load returns normally; without it a file that loads would pass
            // unnoticed.
            ADD_FAILURE() << file.size() << " bytes loaded";
        } catch (const EKtLodException& e) {
            EXPECT_EQ(e.Message(), "Unknown SND format");
        }
    }
}

TEST_P(SndTest, CountWithoutRoomForTheProbeTakesShortEntriesAndThenTheTableFails) {
    ByteBuilder file;
    file.I32(1).Name("one", 36);  // 40 bytes: less than one entry of either size
    // The expected failure is the table read: one 48-byte entry wanted at offset 4, where only 36
    // bytes remain.
    ExpectShortRead([&] { LoadAs<TKtSndBase>(file.Build(), "a.snd"); }, 48, 4);
}

TEST_P(SndTest, FirstDataPastTheFileIsAShortRead) {
    ByteBuilder file;
    // Offset 44 is the first entry's data position (table start 4 plus the 40-byte name). The file
    // has only 130 bytes, so the probe's two-byte read at 5000 finds nothing.
    file.Raw(Snd({{"one", Wave(30)}}, true)).PatchI32(44, 5000);
    ExpectShortRead([&] { LoadAs<TKtSndBase>(file.Build(), "a.snd"); }, 2, 5000);
}

TEST_P(SndTest, AddedNamesLoseTheirExtensionAndTheComparerAddsNone) {
    auto snd = LoadAs<TKtSndBase>(Snd({}, true), "a.snd");
    auto data = MemoryStreamOf(Wave(20));
    if (variant() == TKtVariant::Comparer) {
        EXPECT_THROW(snd->AddFromStream("boom.wav", *data, -1, 0), EAssertionFailed);
        // The refused add must leave the archive on disk as it was, still just the count.
        EXPECT_EQ(ReadFileBytes(dir / "a.snd"), Snd({}, true));
        return;
    }
    snd->AddFromStream("boom.wav", *data, -1, 0);
    snd->AddFromStream("dir.d/plain", *MemoryStreamOf(Wave(8)), -1, 0);  // a dot before the separator is no extension
    auto again = LoadAs<TKtSndBase>(ReadFileBytes(dir / "a.snd"), "again.snd");
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->GetName(0), "boom");
    EXPECT_EQ(again->GetName(1), "dir.d/plain");
    // The empty archive began with 52-byte entries, and the reload has to reach the same answer by
    // probing the wave just added.
    EXPECT_TRUE(again->HasUnpackedSizes);
    EXPECT_EQ(again->Files().UnpackedSize(0), static_cast<int32_t>(Wave(20).size()));
    EXPECT_EQ(StoredBytes(again->Files(), 0), Wave(20));
}

TEST_P(SndTest, CreateLikeKeepsTheEntrySize) {
    auto snd = LoadAs<TKtSndBase>(Snd({{"one", Wave(30)}}, false), "a.snd");
    // An expected count of 1 reserves exactly one 48-byte entry, so the data lands at 52, right
    // behind the table, and the saved file can match the builder's output byte for byte.
    auto like = snd->CreateLike(dir / "mod.snd", 1);
    EXPECT_FALSE(dynamic_cast<TKtSndBase&>(*like).HasUnpackedSizes);
    like->Files().AddFile("one", *MemoryStreamOf(Wave(30)));
    EXPECT_EQ(ReadFileBytes(dir / "mod.snd"), Snd({{"one", Wave(30)}}, false));
}

VANTELM_BOTH_VARIANTS(SndTest);

}  // namespace
}  // namespace vantelm::test
