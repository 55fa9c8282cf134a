// vantelm compare and vantelm export end to end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

class CompareExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every reason once, in table order, and two files that stay the same.
        WriteFileBytes(original, OldLod({
                                     {"same.txt", PatternBytes(50, 1)},
                                     {"bytes.txt", PatternBytes(50, 2)},
                                     {"grown.txt", PatternBytes(50, 3)},
                                     {"packed.bin", PatternBytes(40, 4), 100, true},
                                     {"caf\xE9.pcx", PatternBytes(10, 5)},
                                 }));
        // Each change touches one property. The bytes of bytes.txt differ at the same length,
        // grown.txt goes from 50 to 60 bytes, and packed.bin keeps its 40 stored bytes but states
        // 120 unpacked instead of 100. SAME.TXT differs only in letter case, which does not count
        // as a change.
        WriteFileBytes(modified, OldLod({
                                     {"SAME.TXT", PatternBytes(50, 1)},
                                     {"bytes.txt", PatternBytes(50, 9)},
                                     {"grown.txt", PatternBytes(60, 3)},
                                     {"packed.bin", PatternBytes(40, 4), 120, true},
                                     {"caf\xE9.pcx", PatternBytes(10, 5)},
                                     {"new.txt", PatternBytes(5, 6)},
                                 }));
    }
    // Must stay declared before the two paths, which are built from it when the fixture is
    // constructed.
    TempDir dir;
    std::string original = dir / "orig.lod";
    std::string modified = dir / "mod.lod";
};

TEST_F(CompareExportTest, CompareListsNewAndChangedFilesWithTheirReasons) {
    // a file of the original that the modified archive no longer has
    WriteFileBytes(original, OldLod({
                                 {"same.txt", PatternBytes(50, 1)},
                                 {"gone.txt", PatternBytes(8, 1)},
                                 {"bytes.txt", PatternBytes(50, 2)},
                                 {"grown.txt", PatternBytes(50, 3)},
                                 {"packed.bin", PatternBytes(40, 4), 100, true},
                                 {"caf\xE9.pcx", PatternBytes(10, 5)},
                             }));
    ProgramResult r = Vantelm({"compare", original, modified});
    EXPECT_EQ(r.status, 1) << r.err;
    // New and changed files come first, in the table order of the modified archive, and the
    // deleted ones after them, although gone.txt is second in the original.
    EXPECT_EQ(r.out,
              "M bytes.txt (content)\n"
              "M grown.txt (stored size)\n"
              "M packed.bin (unpacked size)\n"
              "A new.txt\n"
              "D gone.txt\n");
    EXPECT_EQ(r.err, "");

    r = Vantelm({"compare", "--names-only", original, modified});
    EXPECT_EQ(r.status, 1) << r.err;
    // The names alone do not tell what happened to a file, and gone.txt is left out.
    EXPECT_EQ(r.out, "bytes.txt\ngrown.txt\npacked.bin\nnew.txt\n");
    // The flag has to work both before and after the command. It silences the list, so the status
    // alone tells that the archives differ.
    for (const auto& quiet : {std::vector<std::string>{"-q", "compare"}, std::vector<std::string>{"compare", "-q"}}) {
        std::vector<std::string> args = quiet;
        args.insert(args.end(), {original, modified});
        r = Vantelm(args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out + r.err, "");
    }

    r = Vantelm({"compare", "--json", original, modified});
    EXPECT_EQ(r.status, 1) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    // Indexes count from 0 in the table the entry belongs to. new.txt is 5 in the modified
    // archive, where the unchanged entries 0 and 4 are passed over, while gone.txt is 1 in the
    // original.
    const nlohmann::json expected = {{"files",
                                      {{{"index", 1}, {"name", "bytes.txt"}, {"reason", "content"}},
                                       {{"index", 2}, {"name", "grown.txt"}, {"reason", "stored-size"}},
                                       {{"index", 3}, {"name", "packed.bin"}, {"reason", "unpacked-size"}},
                                       {{"index", 5}, {"name", "new.txt"}, {"reason", "new"}}}},
                                     {"deleted", {{{"index", 1}, {"name", "gone.txt"}}}}};
    EXPECT_EQ(json, expected);

    // Only new and changed files count for the status.
    r = Vantelm({"compare", original, original});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    r = Vantelm({"compare", modified, original});
    EXPECT_EQ(r.status, 1) << r.err;
    // Without differences both arrays are still there, empty, so a reader of the JSON need not
    // test for the keys.
    r = Vantelm({"compare", "--json", modified, modified});
    EXPECT_EQ(nlohmann::json::parse(r.out),
              (nlohmann::json{{"files", nlohmann::json::array()}, {"deleted", nlohmann::json::array()}}));
}

TEST_F(CompareExportTest, ComparingArchivesOfDifferentKindsWarns) {
    // Neither archive has entries, so nothing differs and the status stays 0: the difference in
    // kind is told by the warning alone.
    WriteFileBytes(dir / "s.snd", Snd({}, true));
    WriteFileBytes(dir / "empty.lod", OldLod({}));
    const ProgramResult r = Vantelm({"compare", dir / "empty.lod", dir / "s.snd"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("vantelm: warning: " + dir / "empty.lod" + " is read as a LOD archive and " + dir / "s.snd" +
                              " as an SND archive",
                          0),
              0u)
        << r.err;
}

TEST_F(CompareExportTest, ExportWritesTheEntriesLeftAfterSkipping) {
    const std::string target = dir / "out/mod.lod";
    // BYTES.txt is skipped in spite of its letter case. same.txt is in the archive but has not
    // changed, so skipping it has no effect, which gives a warning and not a failure. Nothing in
    // this test makes the out directory, so the export has to.
    ProgramResult r = Vantelm(
        {"export", original, modified, target, "--skip", "BYTES.txt", "--skip", "new.txt", "--skip", "same.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "grown.txt\npacked.bin\n");
    // The size is that of the whole file: the data starts at 320092, as checked below, and 60 + 40
    // stored bytes follow. 320192 / 1024 is 312.69, shown as 312.7.
    EXPECT_EQ(r.err,
              "vantelm: warning: --skip same.txt matches no new or changed file\n"
              "vantelm: 2 files, 312.7 KiB written to " +
                  target + "\n");

    r = Vantelm({"list", "--json", target});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["count"], 2);
    EXPECT_EQ(json["files"][0]["name"], "grown.txt");
    EXPECT_EQ(json["files"][1]["name"], "packed.bin");
    EXPECT_EQ(json["files"][1]["unpacked_size"], 120);  // still packed, as stored
    EXPECT_EQ(json["files"][1]["packed"], true);
    // room for exactly the two entries left: the old style keeps its reserve
    EXPECT_EQ(json["files"][0]["offset"], 320092);
    const Bytes header = Slice(ReadFileBytes(target), 0, 92);
    Bytes expectedHeader = Slice(ReadFileBytes(modified), 0, 92);
    // The header is that of the modified archive except for the number of entries, here 2 where
    // that archive has 6.
    expectedHeader[8] = 2;
    EXPECT_EQ(header, expectedHeader);
}

TEST_F(CompareExportTest, SkipNamesAreTypedAsTheListShowsThem) {
    WriteFileBytes(modified, OldLod({{"caf\xE9.pcx", PatternBytes(10, 7)}}));
    // The archive holds the accented letter as the single byte E9, while the argument has it as
    // the two bytes of UTF-8, so the names match only after conversion. The ASCII letters around
    // it may differ in case.
    const ProgramResult r = Vantelm({"export", original, modified, dir / "none.lod", "--skip", "CAF\u00e9.PCX"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The only changed file is skipped, so nothing is left to export. That is no error, but no
    // empty archive is made either.
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(dir / "none.lod").good());
}

TEST_F(CompareExportTest, NamesAreShownAndSkippedWithTheirEscapes) {
    // Both names hold a control character. Printed as it is, the line feed would split one entry
    // over two lines of the output; as \x0a it stays on one.
    WriteFileBytes(modified, OldLod({{"bell\x07", PatternBytes(3, 7)}, {"line\nfeed", PatternBytes(3, 8)}}));
    ProgramResult r = Vantelm({"compare", original, modified});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "A bell\\x07\nA line\\x0afeed\nD same.txt\nD bytes.txt\nD grown.txt\nD packed.bin\nD caf\u00e9.pcx\n");
    // The doubled backslash reaches the program as one, so the name is typed just as compare
    // prints it. Letter case is ignored here too.
    r = Vantelm({"export", original, modified, dir / "mod2.lod", "--skip", "BELL\\x07"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "line\\x0afeed\n");
}

TEST_F(CompareExportTest, ExportRefusesToWriteOverAnInputArchive) {
    const Bytes before = ReadFileBytes(original);
    // This leads to the original by another spelling, which a plain comparison of the two path
    // texts would not notice.
    const ProgramResult r = Vantelm({"export", original, modified, dir / "sub/../orig.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vantelm: ", 0), 0u) << r.err;
    // The status alone would not show that the refusal came in time: the original must still have
    // the bytes it had before.
    EXPECT_EQ(ReadFileBytes(original), before);
}

}  // namespace
}  // namespace vantelm::test
