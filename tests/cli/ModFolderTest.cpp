// vantelm merge and vantelm pack end to end: what they print, how they
// refuse, and a mod kept as a folder going round through extract --manifest.
#include <gtest/gtest.h>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

TEST(ModFolderTest, MergeReportsEachEntryAndRefusesAnotherDirectoryUnlessForced) {
    TempDir dir;
    WriteFileBytes(dir / "game.lod",
                   NewLod("QVVI", "bitmaps", {{"wall01", DataRecord("wall01", PatternBytes(40, 1), 0)}}));
    // door is new to the game archive and wall01 is already there with other bytes, so one merge
    // shows both added and replaced.
    WriteFileBytes(dir / "mod.lod", NewLod("QVVI", "bitmaps",
                                           {{"door", DataRecord("door", PatternBytes(30, 2), 0)},
                                            {"wall01", DataRecord("wall01", PatternBytes(40, 3), 0)}}));
    WriteFileBytes(dir / "icons.lod", NewLod("QVVI", "icons", {{"icon", DataRecord("icon", PatternBytes(9, 4), 0)}}));

    ProgramResult r = Vantelm({"merge", dir / "game.lod", dir / "mod.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "mod.lod" + ":door -> door (added)\n" + dir / "mod.lod" + ":wall01 -> wall01 (replaced)\n");
    r = Vantelm({"merge", "-q", dir / "game.lod", dir / "mod.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");

    r = Vantelm({"merge", dir / "game.lod", dir / "icons.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("directory icons and " + dir / "game.lod"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--force merges them"), std::string::npos) << r.err;
    r = Vantelm({"merge", "--force", dir / "game.lod", dir / "icons.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The icon still counts as added, so the refused merge before this one had stored nothing.
    EXPECT_EQ(r.out, dir / "icons.lod" + ":icon -> icon (added)\n");
}

TEST(ModFolderTest, ExtractWithAManifestThenPackGivesTheArchiveBackAndAnEditGoesInAsAddMakesIt) {
    TempDir dir;
    const std::string archive = dir / "bitmaps.lod";
    WriteFileBytes(archive,
                   NewLod("QVVI", "bitmaps", {{"notes.txt", DataRecord("notes.txt", PatternBytes(900, 5), 9)}}));
    WriteFileBytes(dir / "wall01.bmp", PatternBmp(32, 32, 3));
    // wall01 goes in through add, so its record is one the program makes itself; pack converts the
    // extracted bitmap again and can then reach the same bytes. compact runs before original is
    // read, so the comparison is with the archive as compact leaves it.
    ASSERT_EQ(Vantelm({"add", "-q", archive, dir / "wall01.bmp"}).status, 0);
    ASSERT_EQ(Vantelm({"compact", "-q", archive}).status, 0);
    const Bytes original = ReadFileBytes(archive);

    ProgramResult r = Vantelm({"extract", "-q", archive, "-C", dir / "mod", "--manifest"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Vantelm({"pack", dir / "mod", dir / "packed.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "mod/notes.txt -> notes.txt (added)\n" + dir / "mod/wall01.bmp -> wall01 (added)\n");
    // Byte for byte the same, so the order of the entries is kept too. The manifest lies in the
    // same folder, but the report above has no line for it.
    EXPECT_EQ(ReadFileBytes(dir / "packed.lod"), original);

    // An edit: the bitmap converted as add converts it, as add would store it into the original.
    WriteFileBytes(dir / "mod/wall01.bmp", PatternBmp(32, 32, 4));
    ASSERT_EQ(Vantelm({"pack", "-q", dir / "mod", dir / "packed.lod"}).status, 0);
    ASSERT_EQ(Vantelm({"add", "-q", archive, dir / "mod/wall01.bmp"}).status, 0);
    // The edit reached one archive through pack and the other through add. Their entries are
    // compared and not the whole files, since the two ways need not lay the data out alike.
    r = Vantelm({"compare", archive, dir / "packed.lod"});
    EXPECT_EQ(r.status, 0) << r.out;

    // --manifest is refused together with a NAME, as the manifest has to stand for the whole
    // archive. The refused extract leaves no manifest in one, which is what pack then reports.
    r = Vantelm({"extract", archive, "wall01", "-C", dir / "one", "--manifest"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("give no NAME and no --raw"), std::string::npos) << r.err;
    r = Vantelm({"pack", dir / "one", dir / "x.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("vantelm.manifest: The folder has no manifest"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantelm::test
