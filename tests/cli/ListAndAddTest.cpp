// The vantelm program end to end: list, add, statuses and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// Every test gets its own fixture object and so its own dir. dir / name gives the path as a
// string, and / binds tighter than +, so expected messages can be joined from paths and text
// without brackets.
class CliTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CliTest, HelpVersionAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string inOut;
    };
    const Case cases[] = {
        {{"--version"}, 0, "vantelm "},
        {{"--help"}, 0, "list"},
        {{"list", "--help"}, 0, "--json"},
        {{"add", "--help"}, 0, "--palette"},
        {{}, 2, ""},
        {{"list"}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{"add", "x.lod", "--palette", "nine", "f"}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProgramResult r = Vantelm(c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, ListShowsTheArchiveThenEveryFileInTableOrderInAlignedColumns) {
    // zeta.txt stands before a.pcx in the table, so a list sorted by name would fail here. The 900
    // is the unpacked size given for the table, not measured from the 20 stored bytes; the totals
    // are 1234 + 20 = 1254 stored and 1234 + 900 = 2134 unpacked.
    WriteFileBytes(dir / "a.lod",
                   OldLod({{"zeta.txt", PatternBytes(1234, 1)}, {"a.pcx", PatternBytes(20, 2), 900, true}}));
    ProgramResult r = Vantelm({"list", dir / "a.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "LOD archive (old style), 2 files\n"
              "index  name      stored  unpacked  packing\n"
              "    0  zeta.txt    1234      1234  unpacked\n"
              "    1  a.pcx         20       900  packed\n"
              "       total       1254      2134\n");

    // 3500000 / 1048576 is 3.34, shown as 3.3 MiB, and 1536 / 1024 is 1.5 KiB. The total, 3501536
    // bytes, comes to 3.3 MiB as well.
    WriteFileBytes(dir / "b.lod",
                   NewLod("QVVI", "bitmaps", {{"big", PatternBytes(3500000, 1)}, {"k", PatternBytes(1536, 2)}}));
    r = Vantelm({"list", "--human-readable", dir / "b.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "LOD archive, version QVVI, directory bitmaps, 2 files\n"
              "index  name    stored  unpacked  packing\n"
              "    0  big    3.3 MiB   3.3 MiB  unpacked\n"
              "    1  k      1.5 KiB   1.5 KiB  unpacked\n"
              "       total  3.3 MiB   3.3 MiB\n");

    // The false makes the 48-byte entries, which the JSON test below sees as unpacked_sizes false.
    // One file also checks the singular in the heading.
    WriteFileBytes(dir / "s.snd", Snd({{"boom", Wave(100)}}, false));
    r = Vantelm({"list", dir / "s.snd"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "SND archive (48-byte entries), 1 file");
    WriteFileBytes(dir / "v.vid", Vid({}));
    r = Vantelm({"list", dir / "v.vid"});
    EXPECT_EQ(r.out, "VID archive, 0 files\nindex  name   stored  unpacked  packing\n       total       0         0\n");
}

TEST_F(CliTest, ListWarnsOnceThatACutArchiveEndsBeforeItsDataAndNamesTheFilesCut) {
    std::vector<StoredFile> files;
    // Eight files of 100 bytes: the 650 bytes cut from the end take f7 back to f2 whole, 600
    // bytes, and the last 50 of f1. Only f0 keeps all its data.
    for (int i = 0; i < 8; ++i) files.push_back({"f" + std::to_string(i) + ".txt", PatternBytes(100, i)});
    const Bytes whole = NewLod("QVVI", "chapter", files);
    // Cut inside f1.txt: it and the six after it are cut.
    const size_t cutAt = whole.size() - 650;
    WriteFileBytes(dir / "cut.lod", Slice(whole, 0, cutAt));
    ProgramResult r = Vantelm({"list", dir / "cut.lod"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The message names the first five cut files and counts the rest, 5 + 2 = 7, so a long list of
    // names cannot swamp the line.
    EXPECT_EQ(r.err, "vantelm: warning: " + dir / "cut.lod" + ": the archive ends at byte " + std::to_string(cutAt) +
                         ", before the data its table describes (to byte " + std::to_string(whole.size()) +
                         "): 7 of 8 files are cut: f1.txt, f2.txt, f3.txt, f4.txt, f5.txt and 2 more\n");
    EXPECT_NE(r.out.find("f7.txt"), std::string::npos) << "the list still shows every file";
    EXPECT_EQ(Vantelm({"--quiet", "list", dir / "cut.lod"}).err, "");
    WriteFileBytes(dir / "whole.lod", whole);
    EXPECT_EQ(Vantelm({"list", dir / "whole.lod"}).err, "");
}

TEST_F(CliTest, ListAsJsonGivesTheKindHeaderAndEveryEntry) {
    // a name with bytes above 127 comes out as the characters of the same codes
    WriteFileBytes(dir / "b.lod", NewLod("QVVI", "bitmaps", {{"caf\xE9", PatternBytes(7, 1)}}));
    WriteFileBytes(dir / "s.snd", Snd({{"boom", Wave(100)}}, false));
    ProgramResult r = Vantelm({"list", "--json", dir / "b.lod"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lod = nlohmann::json::parse(r.out);
    EXPECT_EQ(lod["kind"], "lod");
    EXPECT_EQ(lod["type_index"], 1);
    EXPECT_EQ(lod["version"], "QVVI");
    EXPECT_EQ(lod["directory"], "bitmaps");
    EXPECT_EQ(lod["count"], 1);
    // The single byte E9 becomes U+00E9, which takes two bytes in UTF-8. Passed on as it is, the
    // byte would not be valid UTF-8 and the parse would fail.
    EXPECT_EQ(lod["files"][0]["name"], "caf\u00e9");
    EXPECT_EQ(lod["files"][0]["offset"], 288 + 32);
    EXPECT_EQ(lod["files"][0]["stored_size"], 7);
    EXPECT_EQ(lod["files"][0]["unpacked_size"], 7);
    EXPECT_EQ(lod["files"][0]["packed"], false);

    r = Vantelm({"list", dir / "s.snd", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto snd = nlohmann::json::parse(r.out);
    EXPECT_EQ(snd["kind"], "snd");
    EXPECT_EQ(snd["unpacked_sizes"], false);
    EXPECT_FALSE(snd.contains("type_index"));
    EXPECT_EQ(snd["files"][0]["name"], "boom");
}

TEST_F(CliTest, NamesReachTheTerminalEscapedOneLineEach) {
    // Clear the screen, then a line feed in the middle of the name.
    WriteFileBytes(dir / "c.lod", OldLod({{"a\x1b[2J\nb", PatternBytes(3, 1)}, {"c\\d", PatternBytes(4, 1)}}));
    ProgramResult r = Vantelm({"list", dir / "c.lod"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The output is compared from the first row on, found by its right-aligned index. The column
    // is as wide as the escaped name, 13 characters for the first file, and a backslash in a name
    // is doubled so that it cannot be mistaken for the start of an escape.
    EXPECT_EQ(r.out.substr(r.out.find("    0")),
              "    0  a\\x1b[2J\\x0ab       3         3  unpacked\n"
              "    1  c\\\\d                4         4  unpacked\n"
              "       total               7         7\n");
    r = Vantelm({"list", "--json", dir / "c.lod"});
    // JSON has its own escapes, so the parsed name has its original bytes back.
    EXPECT_EQ(nlohmann::json::parse(r.out)["files"][0]["name"], "a\x1b[2J\nb");

    // A name the table refuses is quoted in the message, escaped the same way.
    WriteFileBytes(dir / "s.snd", Snd({}, true));
    // Four bytes and 40 x make 44, over the 39 the table holds. The extension is not counted: the
    // quoted name comes without it.
    const std::string longName = "\x1b]0;" + std::string(40, 'x');
    WriteFileBytes(dir / (longName + ".wav"), Wave(10));
    r = Vantelm({"add", dir / "s.snd", dir / (longName + ".wav")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + dir / ("\\x1b]0;" + std::string(40, 'x') + ".wav") + ": File name (\\x1b]0;" +
                         std::string(40, 'x') +
                         ") length exceeds 40 symbols\nvantelm: the archive's table holds names of up to 39 bytes\n");

    // Paths too: add's FILE -> NAME line, and the file a message is about.
    std::filesystem::create_directory(dir / "e\x1b[2J\nd");
    WriteFileBytes(dir / "e\x1b[2J\nd/w.wav", Wave(10));
    r = Vantelm({"add", dir / "s.snd", dir / "e\x1b[2J\nd/w.wav"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "e\\x1b[2J\\x0ad/w.wav -> w (added)\n");
    r = Vantelm({"list", dir / "e\x1b[2J\nd/w.wav"});
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves the rest open.
    EXPECT_EQ(r.err.rfind("vantelm: " + dir / "e\\x1b[2J\\x0ad/w.wav: ", 0), 0u) << r.err;
}

TEST_F(CliTest, AddStopsAtTheFirstFailureAndKeepsWhatWasAdded) {
    WriteFileBytes(dir / "s.snd", Snd({}, true));
    WriteFileBytes(dir / "one.wav", Wave(10));
    WriteFileBytes(dir / "three.wav", Wave(30));
    // The -7 must be taken as the value of --palette, not as an option of its own. missing.wav
    // stands between two good files to show what is kept before a failure and what is not tried
    // after it.
    const ProgramResult r =
        Vantelm({"add", dir / "s.snd", "--palette", "-7", dir / "one.wav", dir / "missing.wav", dir / "three.wav"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, dir / "one.wav" + " -> one (added)\n");  // stored without extension
    EXPECT_EQ(
        r.err.rfind("vantelm: " + dir / "missing.wav" + ": Cannot open file \"" + dir / "missing.wav" + "\". ", 0), 0u)
        << r.err;

    // Read back from the archive itself: a count of 1 means one.wav stayed and three.wav was not
    // stored.
    const auto list = nlohmann::json::parse(Vantelm({"list", "--json", dir / "s.snd"}).out);
    EXPECT_EQ(list["count"], 1);
    EXPECT_EQ(list["files"][0]["name"], "one");
}

TEST_F(CliTest, AddConvertsByTheArchivesVersionWithTheGivenPalette) {
    WriteFileBytes(dir / "sprites.lod", NewLod("QVVI", "sprites", {}));
    WriteFileBytes(dir / "Imp.BMP", BmpBuilder(2, 2, 8).Palette(RampPalette()).Pixels({0, 3, 4, 0}).Build());
    // The lowest value an int32 holds, to show that a number at the edge of the range reaches the
    // record unchanged.
    const ProgramResult r = Vantelm({"add", dir / "sprites.lod", "--palette", "-2147483648", dir / "Imp.BMP"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "Imp.BMP" + " -> Imp (added)\n");
    const ProgramResult list = Vantelm({"list", "--json", dir / "sprites.lod"});
    const auto json = nlohmann::json::parse(list.out);
    EXPECT_EQ(json["files"][0]["name"], "Imp");  // a sprite record, stored without extension
    const Bytes file = ReadFileBytes(dir / "sprites.lod");
    // The offset that list gives counts from the start of the file, so it indexes the archive's
    // bytes directly. The palette number is then read 20 bytes into the record.
    const auto offset = static_cast<size_t>(json["files"][0]["offset"].get<int32_t>());
    EXPECT_EQ(I32At(file, offset + 16 + 4), INT32_MIN);  // the palette number, as given
}

}  // namespace
}  // namespace vantelm::test
