// What vantelm says when something fails: the file first, the library's
// text on one line, and the way out where the text alone does not give it.
#include <gtest/gtest.h>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// "a\nb\n" gives two lines: the line feed that ends the text starts no further line. An empty line
// in the middle is kept, and empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct FailureCase {
    std::vector<std::string> args;
    std::string first;   // the whole first line of standard error
    std::string second;  // the start of the second line; empty: there is none
};

// Every failure is status 2 and names its file on one line; a second line
// gives the way out where the first does not.
void ExpectFailures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        const ProgramResult r = Vantelm(c.args);
        const std::vector<std::string> lines = LinesOf(r.err);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
        // A failed ASSERT leaves only this function: the remaining cases are skipped, while the
        // calling test goes on. Without it lines[0] would be read from an empty vector.
        ASSERT_FALSE(lines.empty()) << ::testing::PrintToString(c.args);
        EXPECT_EQ(lines[0], c.first);
        // The first line must match whole, the second only by its beginning, so a case can leave
        // out a long tail. A missing second line is compared as empty text instead of being read
        // past the end of the vector.
        if (c.second.empty())
            EXPECT_EQ(lines.size(), 1u) << r.err;
        else
            EXPECT_EQ(lines.size() > 1 ? lines[1].substr(0, c.second.size()) : "", c.second) << r.err;
    }
}

class FailureMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(lod, OldLod({{"a.txt", PatternBytes(5, 1)}}));
        // a directory no row has, in the case the version table does not write
        WriteFileBytes(dir / "upper.lod", NewLod("QVVI", "Bitmaps\x01", {}));
        // read as an old-style header whose count runs far past the file
        WriteFileBytes(dir / "picture.lod",
                       BmpBuilder(16, 16, 8).Palette(RampPalette()).Pixels(std::vector<uint32_t>(256, 1)).Build());
        WriteFileBytes(dir / "empty.lod", {});
        // A sound archive under a .lod name, and next a video archive ending in .prev: both are
        // opened as LOD because of their extension, and only then recognised by their content.
        WriteFileBytes(dir / "sounds.lod", Snd({{"boom", Wave(400)}}, true));
        WriteFileBytes(dir / "x.vid.prev", Vid({{"intro.smk", SmackerVideo(2, 0, 8, 200)}}));
        WriteFileBytes(dir / "s.snd", Snd({{"boom", Wave(100)}}, true));
        WriteFileBytes(dir / "sprites.lod", NewLod("QVVI", "sprites", {}));
        WriteFileBytes(dir / "imp.bmp", BmpBuilder(2, 2, 8).Palette(RampPalette()).Pixels({0, 3, 4, 0}).Build());
        WriteFileBytes(dir / "one.wav", Wave(10));
        WriteFileBytes(longName, Wave(10));
    }
    // dir must stay declared before lod and longName: members are initialised in the order of
    // declaration, and both are built from it.
    TempDir dir;
    const std::string lod = dir / "a.lod";
    const std::string longName = dir / (std::string(40, 'n') + ".wav");
    const std::string notAnArchive =
        "vantelm: not a LOD archive, the kind its extension chooses (.snd: SND, .vid: VID, any other: LOD)";
};

// The missing archive is tried on both sides of compare, so the message must name the file that
// failed and not simply the first argument.
TEST_F(FailureMessagesTest, AMissingFileIsNamedWithTheSystemsWords) {
    ExpectFailures({
        {{"list", dir / "nosuch.lod"},
         "vantelm: " + dir / "nosuch.lod" + ": System Error.  Code: 2. No such file or directory",
         ""},
        {{"compare", lod, dir / "gone.lod"},
         "vantelm: " + dir / "gone.lod" + ": System Error.  Code: 2. No such file or directory",
         ""},
        {{"compare", dir / "gone.lod", lod},
         "vantelm: " + dir / "gone.lod" + ": System Error.  Code: 2. No such file or directory",
         ""},
    });
}

TEST_F(FailureMessagesTest, AFileThatIsNoArchiveOfItsKindSaysWhatItReadsAs) {
    // The count at offset 8 of the old-style header asks for 32-byte entries.
    const std::string pictureTable = std::to_string(int64_t{I32At(ReadFileBytes(dir / "picture.lod"), 8)} * 32);
    // In a BMP, offset 8 holds two reserved bytes, then the low half of the pixel data's offset.
    // With that data at 1078, after 54 bytes of headers and 256 colours, the count reads as 1078 *
    // 65536 = 70647808 and its table as 2260729856 bytes. That is past int32, so pictureTable is
    // multiplied as int64_t.
    ExpectFailures({
        {{"list", dir / "picture.lod"},
         // The adder's words, as the windows give them: one explanation everywhere.
         "vantelm: " + dir / "picture.lod" + ": Failed to read " + pictureTable + " bytes at offset 92",
         notAnArchive + ": its table would be larger than the file"},
        {{"list", dir / "upper.lod"},
         "vantelm: " + dir / "upper.lod" + ": Unknown LOD version",
         "vantelm: its header gives version \"QVVI\" and directory \"Bitmaps\\x01\", and no type of LOD archive has "
         "that directory: the known ones are bitmaps, icons, sprites, sprites08, maps, chapter and language"},
        {{"list", dir / "empty.lod"},
         "vantelm: " + dir / "empty.lod" + ": Failed to read 92 bytes at offset 0",
         notAnArchive},
        {{"add", dir / "empty.lod", dir / "one.wav"},
         "vantelm: " + dir / "empty.lod" + ": Failed to read 92 bytes at offset 0",
         notAnArchive},
        {{"list", dir / "sounds.lod"},
         "vantelm: " + dir / "sounds.lod" + ": Unknown LOD version",
         "vantelm: not a LOD archive; it reads as a SND archive: name it .snd"},
        {{"show", dir / "x.vid.prev", "intro.smk"},
         "vantelm: " + dir / "x.vid.prev" + ": Unknown LOD version",
         "vantelm: not a LOD archive; it reads as a VID archive: name it .vid"},
    });
}

TEST_F(FailureMessagesTest, AFileAnAddRefusesIsNamedWithTheWayOut) {
    // Here the added file is at fault, so the message starts with its path and not the archive's.
    // In the last case one.wav went in before nope.wav failed, hence file 2 of 2, and it is not
    // taken out again.
    ExpectFailures({
        {{"add", dir / "sprites.lod", dir / "imp.bmp"},
         "vantelm: " + dir / "imp.bmp" + ": Palette index for sprite must be specified",
         "vantelm: give the sprite's palette number with --palette NUMBER"},
        {{"add", dir / "s.snd", longName},
         "vantelm: " + longName + ": File name (" + std::string(40, 'n') + ") length exceeds 40 symbols",
         "vantelm: the archive's table holds names of up to 39 bytes"},
        {{"add", lod, dir / "one.wav", dir / "nope.wav"},
         "vantelm: " + dir / "nope.wav" + ": Cannot open file \"" + dir / "nope.wav" + "\". No such file or directory",
         "vantelm: adding stopped at file 2 of 2: the file before it was added; this file was not"},
    });
}

TEST_F(FailureMessagesTest, ADeleteOfANameNotInTheArchiveNamesItAndDeletesNothing) {
    // The name is typed as a backslash and x07, the form list prints for such a byte, and the
    // message repeats it in that form. a.txt comes first and does exist, yet it must survive: one
    // unknown name stops the whole delete.
    ExpectFailures({{{"delete", lod, "a.txt", "b\\x07"}, "vantelm: " + lod + ": Not in the archive: b\\x07", ""}});
    EXPECT_NE(Vantelm({"list", lod}).out.find("a.txt"), std::string::npos);
}

TEST_F(FailureMessagesTest, AMistypedCommandLineSaysHowItIsWritten) {
    // In the last case -q stands before the command and does not silence the error. The file f is
    // not created here, but the message is about --palette, since the command line is parsed
    // first.
    ExpectFailures({
        {{"lsit", lod}, "vantelm: unknown command lsit; did you mean list?", "vantelm: "},
        {{"list"}, "vantelm: ARCHIVE is required", "vantelm: usage: vantelm list --help"},
        {{"-q", "add", lod, "--palette", "nine", "f"},
         "vantelm: Could not convert: --palette = nine",
         "vantelm: usage: "},
    });
}

TEST(MessagesTest, ABareCallPrintsTheUsageOnStandardError) {
    const ProgramResult r = Vantelm({});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: vantelm"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("compact"), std::string::npos);
}

TEST(MessagesTest, OutputThatCannotBeWrittenFailsTheCommand) {
    TempDir dir;
    WriteFileBytes(dir / "a.lod", OldLod({{"a.txt", PatternBytes(5, 1)}}));
    // Only the first list names its type; the braced ones after it take theirs from it, as a
    // nested list alone cannot be deduced.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", dir / "a.lod"},
                                                 {"list", "--json", dir / "a.lod"},
                                                 {"compare", "--names-only", dir / "a.lod", dir / "a.lod"}}) {
        // On Linux a write to /dev/full fails with ENOSPC, as on a full disk, so a command with
        // something to print must report failure.
        const ProgramResult r = RunProgram(VANTELM_PROGRAM, args, "/dev/full");
        // An archive compared with itself has no names to list, so the full device is not written
        // to.
        if (args[0] == "compare") {
            EXPECT_EQ(r.status, 0) << r.err;  // nothing to write, nothing failed
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vantelm: standard output: No space left on device\n");
    }
}

TEST(MessagesTest, TheImageLibrarysWarningsStayOffTheTerminalUnlessAsked) {
    TempDir dir;
    WriteFileBytes(dir / "b.lod", NewLod("QVVI", "bitmaps", {}));
    // A BMP whose pixel data ends long before its rows do.
    Bytes damaged = BmpBuilder(64, 64, 8).Palette(RampPalette()).Pixels(std::vector<uint32_t>(64 * 64, 1)).Build();
    // 64 rows of 64 bytes are 4096; taking 3840 off leaves 256, or 4 rows, while the header still
    // promises 64.
    damaged.resize(damaged.size() - 64 * 60);
    WriteFileBytes(dir / "bad.bmp", damaged);
    ProgramResult r = Vantelm({"add", dir / "b.lod", dir / "bad.bmp"});
    // Whether such a file is refused depends on the image library, so the test is skipped where it
    // loads.
    if (r.status == 0) GTEST_SKIP() << "the image library reads this file";
    EXPECT_EQ(LinesOf(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("vantelm: " + dir / "bad.bmp" + ": ", 0), 0u) << r.err;
    // With -v one more line may come through but need not, hence at most two.
    r = Vantelm({"add", dir / "b.lod", dir / "bad.bmp", "-v"});
    EXPECT_LE(LinesOf(r.err).size(), 2u) << r.err;
}

}  // namespace
}  // namespace vantelm::test
