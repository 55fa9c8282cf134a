// A mod kept as a folder: extract with its manifest, then pack, gives the
// archive back byte for byte, also where another program stored records
// otherwise than add would; an edited folder is converted as add converts;
// the same folder packs to the same bytes every time.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/common/LodExceptions.h"
#include "archive/kinds/AddRun.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/records/RecordKind.h"
#include "extraction/FolderManifest.h"
#include "extraction/FolderPack.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// Keeps one line per reported item, "file name -> record name", so that a test can compare both
// the packing order and the names given. The folder is cut off because it differs from run to run.
class Names : public TKtAddReport {
public:
    void ItemDone(const std::string& item, size_t, const TKtAddResult& result) override {
        lines.push_back(fs::path(item).filename().string() + " -> " + result.Name);
    }
    std::vector<std::string> lines;
};

// Holds the round trip the tests share: ExtractTo writes an archive's records and manifest into a
// folder, Pack builds an archive from such a folder and returns the report lines, and Manifest
// reads the manifest as text for searching. Each test gets its own temporary folder.
class FolderPackTest : public ::testing::Test {
protected:
    void ExtractTo(const std::string& archivePath, const std::string& folder) {
        const auto archive = OpenToRead(archivePath, TKtVariant::Adder);
        TExtractPalettes palettes(nullptr, {}, "", "");
        TExtractOptions options;
        options.Folder = folder;
        ExtractWithManifest(*archive, options, palettes, {});
    }
    std::vector<std::string> Pack(const std::string& folder, const std::string& archivePath) {
        Names report;
        PackFolder({.Folder = folder, .ArchivePath = archivePath}, report);
        return report.lines;
    }
    std::string Manifest(const std::string& folder) {
        const Bytes bytes = ReadFileBytes(folder + "/vantelm.manifest");
        return {bytes.begin(), bytes.end()};
    }
    TempDir dir;
};

TEST_F(FolderPackTest, AnArchiveWeWroteComesBackByteForByteWithNoStoredCopies) {
    const std::string archive = dir / "bitmaps.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {}, PatternBytes(12, 7)));
    WriteFileBytes(dir / "wall01.bmp", PatternBmp(16, 16, 3));
    WriteFileBytes(dir / "pal012.act", PatternBytes(768, 4));
    WriteFileBytes(dir / "notes.txt", PatternBytes(900, 5));
    TKtAddTally tally;
    AddFiles({.ArchivePath = archive, .Files = {dir / "wall01.bmp", dir / "pal012.act", dir / "notes.txt"}}, tally);
    // The archive is compacted before its bytes are taken as the reference, so the comparison does
    // not depend on the layout that adding happened to leave.
    OpenByExtension(archive, TKtVariant::Adder)->Files().Compact();
    const Bytes original = ReadFileBytes(archive);

    ExtractTo(archive, dir / "mod");
    EXPECT_FALSE(fs::exists(dir / "mod/vantelm.stored"));
    // An entry line gives the file, the record name and how to make the record. The word "add"
    // means that converting the file again yields the record, so no stored copy is needed. The two
    // names differ here because a bitmap record loses its extension.
    EXPECT_NE(Manifest(dir / "mod").find("entry wall01.bmp wall01 add\n"), std::string::npos) << Manifest(dir / "mod");
    // The items come in the order of the record names, not in the order in which the files were
    // added.
    EXPECT_EQ(Pack(dir / "mod", dir / "packed.lod"),
              (std::vector<std::string>{"notes.txt -> notes.txt", "pal012.act -> pal012.act", "wall01.bmp -> wall01"}));
    EXPECT_EQ(ReadFileBytes(dir / "packed.lod"), original);
}

TEST_F(FolderPackTest, RecordsAnotherProgramStoredOtherwiseComeBackFromTheirStoredBytes) {
    struct Case {
        const char* what;
        std::string archive;
        Bytes bytes;
    };
    // Each row holds something a plain add would not reproduce, such as another packing level or
    // table order. In the old-style row, 320092 is where the data starts: 92 bytes before the
    // table plus 10000 entries of 32 bytes.
    const Case cases[] = {
        {"new style, packed at level 9", "other.lod",
         NewLod("QVVI", "icons",
                {{"a.txt", DataRecord("a.txt", PatternBytes(2000, 1), 9)},
                 {"b.txt", DataRecord("b.txt", PatternBytes(100, 2), 0)}})},
        {"old style, packed by the table at level 1, data past the reserve", "old.lod",
         OldLod({{"c.txt", Compress(PatternBytes(3000, 3), 1), 3000, true}, {"d.txt", PatternBytes(50, 4)}}, 0x1234,
                320092)},
        {"sounds", "s.snd", Snd({{"boom", Wave(400)}, {"hiss", Wave(90, 2)}}, true)},
        // Not in name order: the table keeps the manifest's order all the same.
        {"a table in no name order", "unsorted.lod",
         NewLod("QVVI", "bitmaps",
                {{"f2", PatternBytes(30, 5)}, {"f10", PatternBytes(20, 6)}, {"f1", PatternBytes(10, 7)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = dir / c.archive;
        WriteFileBytes(archive, c.bytes);
        const std::string folder = dir / (c.archive + ".d");
        ExtractTo(archive, folder);
        Pack(folder, dir / ("packed-" + c.archive));
        EXPECT_EQ(ReadFileBytes(dir / ("packed-" + c.archive)), c.bytes);
    }
    // The choice is made per record: in the same archive a.txt needs its stored bytes, with 2000
    // as the size of the extracted file, while b.txt can simply be added again.
    EXPECT_NE(Manifest(dir / "other.lod.d").find("entry a.txt a.txt stored 2000 "), std::string::npos)
        << Manifest(dir / "other.lod.d");
    EXPECT_NE(Manifest(dir / "other.lod.d").find("entry b.txt b.txt add"), std::string::npos);
    // When the archive's table does the packing, the entry also has to carry the unpacked size,
    // here the 3000 given to OldLod.
    EXPECT_NE(Manifest(dir / "old.lod.d").find(" packed 3000"), std::string::npos) << Manifest(dir / "old.lod.d");
}

TEST_F(FolderPackTest, AnEditedFolderIsConvertedAsAddConvertsAndUnlistedFilesFollowInByteOrder) {
    const std::string archive = dir / "other.lod";
    WriteFileBytes(archive, NewLod("QVVI", "icons",
                                   {{"a.txt", DataRecord("a.txt", PatternBytes(2000, 1), 9)},
                                    {"b.txt", DataRecord("b.txt", PatternBytes(100, 2), 0)}}));
    const std::string folder = dir / "mod";
    ExtractTo(archive, folder);
    // The new content is 1500 bytes where the manifest recorded 2000, so the file no longer
    // matches its entry and is converted afresh.
    WriteFileBytes(folder + "/a.txt", PatternBytes(1500, 9));  // edited: its stored copy no longer counts
    // Z.txt is written before B2.txt, so the order expected below cannot come from the order of
    // creation. Listed files keep their manifest places first, which is why a.txt and b.txt
    // precede both capitals.
    WriteFileBytes(folder + "/Z.txt", PatternBytes(10, 1));
    WriteFileBytes(folder + "/B2.txt", PatternBytes(10, 2));
    WriteFileBytes(folder + "/.hidden", PatternBytes(10, 3));
    EXPECT_EQ(Pack(folder, dir / "packed.lod"),
              (std::vector<std::string>{"a.txt -> a.txt", "b.txt -> b.txt", "B2.txt -> B2.txt", "Z.txt -> Z.txt"}));

    // What add makes of the edited file, in an archive of the same header.
    const std::string expected = dir / "expected.lod";
    // The reference archive has the same header as the packed one, because how add converts a file
    // may depend on the archive it goes into.
    WriteFileBytes(expected, NewLod("QVVI", "icons", {}));
    WriteFileBytes(dir / "a.txt", PatternBytes(1500, 9));
    TKtAddTally tally;
    AddFiles({.ArchivePath = expected, .Files = {dir / "a.txt"}}, tally);
    const auto packed = OpenToRead(dir / "packed.lod", TKtVariant::Adder);
    const auto added = OpenToRead(expected, TKtVariant::Adder);
    TKtEntryReader packedReader(*packed), addedReader(*added);
    // a.txt is entry 0 in both archives, and its stored bytes are compared, not its unpacked
    // content, so the packing has to agree too.
    EXPECT_EQ(packedReader.StoredBytes(0), addedReader.StoredBytes(0));
    // Two listed and two unlisted files make four; the file whose name starts with a dot is left
    // out.
    ASSERT_EQ(packed->Count(), 4);

    // A listed file that is gone must stop the packing, name the file concerned and leave no
    // archive behind, rather than quietly drop the record.
    fs::remove(folder + "/b.txt");
    try {
        Pack(folder, dir / "again.lod");
        FAIL() << "packed without a listed file";
    } catch (const EExplainedFailure& failure) {
        EXPECT_EQ(failure.File(), folder + "/b.txt");
    }
    EXPECT_FALSE(fs::exists(dir / "again.lod"));
}

TEST_F(FolderPackTest, TheSameFolderPacksToTheSameBytesEveryTime) {
    const std::string archive = dir / "old.lod";
    WriteFileBytes(archive, OldLod({{"c.txt", Compress(PatternBytes(3000, 3), 1), 3000, true}}));
    const std::string folder = dir / "mod";
    ExtractTo(archive, folder);
    // An unlisted file is included so that the repeated runs also cover a record that has no
    // manifest entry.
    WriteFileBytes(folder + "/new.txt", PatternBytes(5000, 8));
    Pack(folder, dir / "one.lod");
    Pack(folder, dir / "two.lod");
    // Packing onto an existing archive has to replace it. If the records were added to the old
    // ones, one.lod would differ from two.lod.
    Pack(folder, dir / "one.lod");  // over the earlier one
    EXPECT_EQ(ReadFileBytes(dir / "one.lod"), ReadFileBytes(dir / "two.lod"));
    // Neither the first runs nor the overwriting one may leave a working file beside the archives.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().string().find("vantelm-pack"), std::string::npos) << entry.path();
}

TEST(FolderManifestTest, FieldsWithSpacesAndControlBytesReadBackAndDamageNamesTheLine) {
    TFolderManifest manifest{.Kind = "LOD", .EntrySize = 32, .Header = {0, 1, 0xab}};
    // Spaces separate the fields and line ends separate the entries, so a space, a control byte or
    // a backslash inside a name has to be escaped. "a b\c.txt" is written as a\x20b\\c.txt and
    // must read back unchanged.
    manifest.Entries.push_back({.File = "a b\\c.txt", .Name = std::string("x\x01y", 3)});
    // The hash has its top bit set, so it reads back correctly only if it is parsed as an unsigned
    // 64-bit number.
    manifest.Entries.push_back(
        {.File = "s", .Name = "s", .Stored = true, .FileSize = 9, .FileHash = 0xfedcba9876543210, .UnpackedSize = 7});
    // A negative palette number checks that the sign survives the text form.
    manifest.Entries.back().Palette = -3;
    const std::string text = ManifestText(manifest);
    EXPECT_NE(text.find("entry a\\x20b\\\\c.txt x\\x01y add\n"), std::string::npos) << text;
    const TFolderManifest back = ParseManifest(text);
    ASSERT_EQ(back.Entries.size(), 2u);
    EXPECT_EQ(back.Entries[0].File, "a b\\c.txt");
    EXPECT_EQ(back.Entries[0].Name, std::string("x\x01y", 3));
    EXPECT_EQ(back.Entries[1].FileHash, 0xfedcba9876543210u);
    EXPECT_EQ(back.Entries[1].UnpackedSize, 7);
    EXPECT_EQ(back.Entries[1].Palette, -3);
    EXPECT_EQ(back.Header, manifest.Header);
    try {
        ParseManifest(text + "entry q q copied\n");
        FAIL();
    } catch (const EKtLodException& failure) {
        EXPECT_NE(std::string(failure.what()).find("Line 7"), std::string::npos) << failure.what();
    }
}

}  // namespace
}  // namespace vantelm::test
