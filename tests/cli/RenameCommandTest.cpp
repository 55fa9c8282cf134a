// vantelm rename end to end: its report, its exit status, and the ways out
// it gives when the table's names need the user's leave.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// The steps share one archive and build on each other: three refusals that must leave it
// untouched, then three renames, each starting from the names the one before left.
TEST(RenameCommandTest, ReportsAsAddReportsAndSaysTheWayOut) {
    TempDir dir;
    const std::string archive = dir / "a.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps",
                                   {{"a.txt", DataRecord("a.txt", PatternBytes(5, 1), 0)},
                                    {"b.txt", DataRecord("b.txt", PatternBytes(6, 2), 0)},
                                    {"b.txt", DataRecord("b.txt", PatternBytes(7, 3), 0)}}));
    const Bytes original = ReadFileBytes(archive);

    // B.TXT finds both b.txt entries, so names match regardless of case; the message repeats the
    // name as typed and gives table indexes, where a.txt is 0.
    ProgramResult r = Vantelm({"rename", archive, "a.txt", "B.TXT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + archive + ": B.TXT is the name of another entry (index 1, 2)\n" +
                         "vantelm: give --replace to take that entry out and rename over it\n");
    r = Vantelm({"rename", archive, "b.txt", "c.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + archive + ": 2 entries are named b.txt (indexes 1, 2)\n" +
                         "vantelm: give --all to rename them all\n");
    // The program receives the backslash escape as four characters and decodes it to one byte, so
    // the name is 13 + 1 + 2 = 16 bytes, which is already refused. The message shows the escaped
    // spelling again.
    r = Vantelm({"rename", archive, "a.txt", "sixteen-bytes\\x07xy"});  // escapes as names take them
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("File name (sixteen-bytes\\x07xy) length exceeds 16"), std::string::npos) << r.err;
    // This has to come before the first rename that succeeds, as it compares the whole file with
    // its first bytes.
    EXPECT_EQ(ReadFileBytes(archive), original);

    // The report gives the stored spelling, a.txt, not the typed A.TXT.
    r = Vantelm({"rename", archive, "A.TXT", "b.txt", "--replace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a.txt -> b.txt (replaced)\n");
    r = Vantelm({"rename", "-q", archive, "b.txt", "c\\x7f"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The old name matches without regard to case and the new one equals what is stored, so there
    // is nothing to change.
    r = Vantelm({"rename", archive, "C\\x7F", "c\\x7f"});
    EXPECT_EQ(r.out, "c\\x7f -> c\\x7f (unchanged)\n");
    // One entry left shows that --replace took out both b.txt entries, not just the first. JSON
    // carries the byte 0x7f itself, not the escape.
    const auto listed = nlohmann::json::parse(Vantelm({"list", "--json", archive}).out);
    ASSERT_EQ(listed["files"].size(), 1u);
    EXPECT_EQ(listed["files"][0]["name"], "c\x7f");
}

TEST(RenameCommandTest, WarnsWhenTheNewNameMakesAnotherRecordOrOneExtractCannotGiveBack) {
    TempDir dir;
    const std::string old = dir / "old.lod", bitmaps = dir / "bitmaps.lod";
    // an old-style bitmap: length, width, height, the pixels, the palette
    WriteFileBytes(old, OldLod({{"wall.pcx", ByteBuilder().I32(4).I32(2).I32(2).Zeros(4 + 768).Build()}}));
    WriteFileBytes(bitmaps, NewLod("QVVI", "bitmaps", {{"a.txt", DataRecord("a.txt", PatternBytes(5, 1), 0)}}));
    // A warning does not stop the rename: the status stays 0.
    ProgramResult r = Vantelm({"rename", old, "wall.pcx", "wall.bmp"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "vantelm: warning: wall.bmp: the record read as old-bitmap under wall.pcx is read as raw under "
              "this name: this archive tells records by their extensions\n");
    r = Vantelm({"rename", bitmaps, "a.txt", "a.bmp"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "vantelm: warning: a.bmp: extracted as a.bmp and added back, it would not give the same record; "
              "extract takes it with --raw only\n");
    // Renames the entry left by the step above back to a.txt; joining both streams checks in one
    // go that neither a report nor a warning appears.
    r = Vantelm({"rename", "-q", bitmaps, "a.bmp", "a.txt"});
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
}  // namespace vantelm::test
