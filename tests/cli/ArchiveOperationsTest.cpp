// vantelm create, delete and compact end to end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/ReadOnlyFile.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Runs the built program as a process of its own on archives written to a temporary folder, then
// checks its exit status, its output and the bytes it left on disk. The steps of a test share
// state only through those files, so later steps often rest on what earlier ones wrote. Status 0
// covers success with a warning as well, so warnings are looked for in the error text; the
// refusals tested here give 2. The test of a locked folder starts the program through RunProgram
// directly, since it may have to run it as another user.
ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

class ArchiveOperationsTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so no test sees the files of another.
    TempDir dir;
};

TEST_F(ArchiveOperationsTest, CreateMakesAnEmptyArchiveWithTheModelsHeader) {
    WriteFileBytes(dir / "model.lod", NewLod("QVVI", "icons", {{"a", PatternBytes(30, 1)}}, PatternBytes(12, 3)));
    ProgramResult r = Vantelm({"create", dir / "new.lod", "--like", dir / "model.lod"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    // The new archive has to be exactly these 300 bytes: the model's own, with two 4-byte fields
    // cleared. Nothing of the model's file \"a\" may follow them.
    Bytes expected = Slice(ReadFileBytes(dir / "model.lod"), 0, 300);
    std::fill_n(expected.begin() + 276, 4, 0);  // no data
    std::fill_n(expected.begin() + 284, 4, 0);  // no files
    EXPECT_EQ(ReadFileBytes(dir / "new.lod"), expected);
    // The program's own reader has to accept the empty archive too, not just the byte comparison.
    EXPECT_EQ(nlohmann::json::parse(Vantelm({"list", "--json", dir / "new.lod"}).out)["count"], 0);

    // an existing NEW only with --overwrite, which makes it empty
    r = Vantelm({"create", dir / "new.lod", "--like", dir / "model.lod"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + dir / "new.lod" + ": File exists\nvantelm: give --overwrite to replace it\n");
    // The old content is no archive and is longer than the new one: the result may neither depend
    // on it nor keep a tail of it.
    WriteFileBytes(dir / "new.lod", PatternBytes(1000, 1));
    r = Vantelm({"create", dir / "new.lod", "--like", dir / "model.lod", "--overwrite"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "new.lod"), expected);

    // a NEW that its extension would open as another kind
    r = Vantelm({"create", dir / "new.snd", "--like", dir / "model.lod"});
    EXPECT_EQ(r.status, 2);
    // rfind from position 0 matches only at the start, so this pins how the message begins and
    // leaves its end free.
    EXPECT_EQ(r.err.rfind("vantelm: " + dir / "new.snd" + ": its extension would open it as an SND archive", 0), 0u)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new.snd"));
}

TEST_F(ArchiveOperationsTest, CreateWarnsWhenTheEmptyArchiveReadsBackDifferently) {
    WriteFileBytes(dir / "model.snd", Snd({{"a", Wave(20)}}, false));
    WriteFileBytes(dir / "model.vid", Vid({{"intro", BinkVideo(100)}}));
    struct Case {
        std::string target, like, warning;
    };
    // With no entries left, an archive cannot show by them how they were laid out. The SND model
    // has 48-byte entries, but without a Zqsprite.lod beside it the empty copy reads back with
    // 52-byte ones.
    const Case cases[] = {
        {dir / "new.snd", dir / "model.snd", "-byte entries"},
        {dir / "new.vid", dir / "model.vid", "have no extensions"},
    };
    for (const Case& c : cases) {
        ProgramResult r = Vantelm({"create", c.target, "--like", c.like});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        // The first run made the target, so this one needs --overwrite; -q then has to silence the
        // same warning.
        r = Vantelm({"create", "-q", c.target, "--like", c.like, "--overwrite"});
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ArchiveOperationsTest, DeletingEveryFileWarnsWhenTheEmptyArchiveReadsBackDifferently) {
    struct Case {
        std::string archive;
        Bytes bytes;
        std::vector<std::string> names;
        std::string warning;  // empty: none
    };
    std::filesystem::create_directory(dir / "beside");
    // An empty file is enough here: its being there under this name is what lets d.snd below keep
    // its 48-byte entries without a warning.
    WriteFileBytes(dir / "beside/Zqsprite.lod", {});
    const Case cases[] = {
        {dir / "a.snd",
         Snd({{"x", Wave(20)}, {"y", Wave(30)}}, false),
         {"x", "y"},
         "vantelm: warning: " + dir / "a.snd" +
             " reads back with 52-byte entries, it had 48-byte ones: an empty SND archive has 48-byte entries only "
             "beside a Zqsprite.lod\n"},
        {dir / "b.snd", Snd({{"x", Wave(20)}, {"y", Wave(30)}}, false), {"x"}, ""},  // one is left
        {dir / "c.snd", Snd({{"x", Wave(20)}}, true), {"x"}, ""},                    // 52-byte entries come back
        {dir / "beside/d.snd", Snd({{"x", Wave(20)}}, false), {"x"}, ""},            // and 48-byte ones here
        {dir / "e.vid", Vid({{"intro", BinkVideo(100)}}), {"intro"}, "have no extensions"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(c.archive, c.bytes);
        std::vector<std::string> args = {"delete", c.archive};
        args.insert(args.end(), c.names.begin(), c.names.end());
        const ProgramResult r = Vantelm(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // An empty text is found in any string, so the cases without a warning need an exact
        // comparison with silence.
        if (c.warning.empty())
            EXPECT_EQ(r.err, "") << c.archive;
        else
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    }
}

TEST_F(ArchiveOperationsTest, DeleteThenCompactKeepsEveryOtherFileAsItWas) {
    const std::string archive = dir / "a.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps",
                                   {{"a", PatternBytes(300, 1)},
                                    {"b", PatternBytes(40, 2)},
                                    {"c", PatternBytes(70, 3)},
                                    {"d", PatternBytes(20, 4)}}));
    WriteFileBytes(dir / "b", PatternBytes(90, 9));
    ASSERT_EQ(Vantelm({"add", archive, dir / "b"}).status, 0);  // leaves the old b behind
    // Delete changes the archive in place, so the state to compare with is copied first.
    std::filesystem::copy_file(archive, dir / "before.lod");

    // \"A\" finds the entry a: case does not count in the name given, and the report uses the name
    // as the archive spells it.
    ProgramResult r = Vantelm({"delete", archive, "A", "d"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a (deleted)\nd (deleted)\n");
    r = Vantelm({"compare", dir / "before.lod", archive});
    EXPECT_EQ(r.status, 0) << r.err;
    // Differences are not a failure of compare: it lists the two files gone and still ends with 0.
    // That b and c are not listed shows that delete left them alone.
    EXPECT_EQ(r.out, "D a\nD d\n");
    std::filesystem::copy_file(archive, dir / "deleted.lod");

    r = Vantelm({"compact", archive});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(std::filesystem::file_size(archive), std::filesystem::file_size(dir / "deleted.lod"));
    // same table order, same stored bytes: nothing new, changed or gone
    r = Vantelm({"compare", dir / "deleted.lod", archive});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const auto json = nlohmann::json::parse(Vantelm({"list", "--json", archive}).out);
    EXPECT_EQ(json["files"][0]["name"], "b");
    EXPECT_EQ(json["files"][1]["name"], "c");
    // Header, one 32-byte table entry for each file and the stored bytes, with no gap left between
    // them. Stored sizes of 90 and 70, for example, would make 288 + 64 + 160 = 512. The sizes are
    // taken from the listing, so the sum holds however add stored b.
    EXPECT_EQ(std::filesystem::file_size(archive), 288u + 2 * 32 + json["files"][0]["stored_size"].get<size_t>() +
                                                       json["files"][1]["stored_size"].get<size_t>());
}

// The copy a compact writes goes into the archive's folder: a folder that
// refuses it is named as the cause, with the way out, and the archive stays.
TEST_F(ArchiveOperationsTest, CompactInAFolderThatCannotBeWrittenNamesTheFolder) {
    namespace fs = std::filesystem;
    // Lets other users pass through the temporary folder; otherwise the program, run as nobody,
    // could not even reach the archive.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string folder = dir / "locked", archive = folder + "/a.lod";
    fs::create_directory(folder);
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {{"a", PatternBytes(30, 1)}}));
    const Bytes before = ReadFileBytes(archive);
    // All rights less the execute ones leave the archive readable and writable for everyone, so
    // only the folder can be the cause of the refusal.
    fs::permissions(archive,
                    fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    // Everyone may list and enter the folder, but nobody may create a file in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    // Run as root, the program would write anywhere: it runs as nobody then.
    std::vector<std::string> command{VANTELM_PROGRAM, "compact", archive};
    // setpriv goes to the front and becomes the program started, with the vantelm command line as
    // its arguments. Root's supplementary groups are dropped too, since changing the user and
    // group ids alone would not remove them.
    if (geteuid() == 0)
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const ProgramResult r = RunProgram(command.front(), {command.begin() + 1, command.end()});
    // Given back as soon as the program has ended: without the write right, the archive could not
    // be removed from its folder.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.status, 2);
    // The message names the folder with symbolic links resolved, so the expected text needs the
    // canonical path, while the archive is named as it was given.
    EXPECT_EQ(r.err.rfind("vantelm: " + archive + ": Cannot create a file in the folder \"" +
                              fs::canonical(folder).string() + "\" (Permission denied): the new \"a.lod\"",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("make the folder writable, or work on a copy in a folder you can write\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(archive), before);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "a.lod");
}

// A name several entries have (savegames hold two header.bin) deletes them
// all; each entry taken out is reported once, and only what was done.
TEST_F(ArchiveOperationsTest, AnArchiveThatCannotBeWrittenIsNamedWithTheWayOut) {
    const std::string path = dir / "a.lod";
    WriteFileBytes(path, NewLod("QVVI", "icons", {{"a", PatternBytes(30, 1)}, {"b", PatternBytes(30, 2)}}));
    WriteFileBytes(dir / "c.txt", PatternBytes(5, 3));
    const Bytes before = ReadFileBytes(path);
    const ReadOnlyFile readOnly(path);
    // Root writes whatever the permission bits say, so unless its rights are given up the commands
    // would succeed and there would be no refusal to check.
    if (!readOnly.Holds()) GTEST_SKIP() << "cannot give up root's rights here";
    const std::string wayOut = "vantelm: the archive cannot be written: make it and its folder writable (chmod u+w " +
                               path + "), or copy it to a folder you can write and open the copy\n";
    // Each command has to leave the archive untouched, so one comparison after the loop covers all
    // three.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"delete", path, "a"}, {"compact", path}, {"add", path, dir / "c.txt"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramResult r = Vantelm(args);
        EXPECT_EQ(r.status, 2);
        // \"vantelm: \" takes positions 0 to 8 and the path starts at 9, so a search from 10 skips
        // the program's own colon and stops at the one after the path. If there is none, npos + 1
        // wraps to 0 and the empty text fails the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find(':', 10) + 1), "vantelm: " + path + ":") << r.err;
        EXPECT_NE(r.err.find(wayOut), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(ArchiveOperationsTest, DeleteTakesEveryEntryOfANameAndReportsEachOnce) {
    const std::string archive = dir / "save.qv6";
    WriteFileBytes(archive, OldLod({{"header.bin", PatternBytes(10, 1)},
                                    {"dup.bin", PatternBytes(20, 2)},
                                    {"HEADER.BIN", PatternBytes(30, 3)},
                                    {"keep.bin", PatternBytes(40, 4)}}));
    struct Case {
        std::vector<std::string> names;
        int status;
        std::string out, err;
        int count;  // files left
    };
    // The cases run in this order on one archive, and each count builds on the one before: the
    // refused empty name leaves 4, dup.bin given twice takes its single entry and leaves 3, and
    // header.bin takes both spellings and leaves 1.
    const Case cases[] = {
        {{""}, 2, "", "vantelm: " + archive + ": Not in the archive: \"\"\n", 4},
        {{"dup.bin", "dup.bin"}, 0, "dup.bin (deleted)\n", "", 3},
        {{"header.bin"}, 0, "header.bin (deleted)\nHEADER.BIN (deleted)\n", "", 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"delete", archive};
        args.insert(args.end(), c.names.begin(), c.names.end());
        const ProgramResult r = Vantelm(args);
        EXPECT_EQ(r.status, c.status) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(nlohmann::json::parse(Vantelm({"list", "--json", archive}).out)["count"], c.count) << c.out;
    }
}

}  // namespace
}  // namespace vantelm::test
