// Names given as patterns to the commands that take names, end to end:
// which files each command reaches, the ways to a pattern character
// itself, and a pattern that matches nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

class PatternsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(archive, OldLod({{"readme.txt", PatternBytes(5, 1)},
                                        {"a*b", PatternBytes(6, 2)},
                                        {"Notes.TXT", PatternBytes(7, 3)},
                                        {"pal001", PatternBytes(8, 4)},
                                        {"pal002", PatternBytes(9, 5)}}));
    }
    // The names list --json gives for these arguments after the archive.
    std::vector<std::string> Listed(const std::vector<std::string>& arguments) {
        std::vector<std::string> args{"list", "--json", archive};
        args.insert(args.end(), arguments.begin(), arguments.end());
        const ProgramResult r = Vantelm(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> names;
        const auto listed = nlohmann::json::parse(r.out);
        for (const auto& file : listed["files"]) names.push_back(file["name"]);
        return names;
    }

    TempDir dir;
    std::string archive = dir / "a.lod";
};

TEST_F(PatternsTest, ListShowsWhatThePatternsMatchInTableOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(Listed({"*.txt"}), (Names{"readme.txt", "Notes.TXT"}));
    EXPECT_EQ(Listed({"pal00?", "*.txt"}), (Names{"readme.txt", "Notes.TXT", "pal001", "pal002"}));
    EXPECT_EQ(Listed({"PAL00[2-9]", "pal002"}), (Names{"pal002"}));
    // a pattern character itself: in a set of one, or every name --exact
    EXPECT_EQ(Listed({"a[*]b"}), (Names{"a*b"}));
    EXPECT_EQ(Listed({"--exact", "A*B"}), (Names{"a*b"}));
    EXPECT_EQ(Listed({"a\\x2ab"}), (Names{"a*b"}));  // the escape first, then a "*" like any other
    EXPECT_EQ(Listed({}).size(), 5u);
}

TEST_F(PatternsTest, APatternOrNameThatMatchesNothingIsAnErrorNamingIt) {
    for (const std::string command : {"list", "extract", "show", "delete"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args{command, archive, "*.zip"};
        if (command != "show") args.push_back("readme.txt");  // show takes one
        const ProgramResult r = Vantelm(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Not in the archive: *.zip"), std::string::npos) << r.err;
    }
    const ProgramResult r = Vantelm({"list", "--exact", archive, "a?b"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Not in the archive: a?b"), std::string::npos) << r.err;
    EXPECT_EQ(Listed({}).size(), 5u);  // delete wrote nothing
}

TEST_F(PatternsTest, ExtractShowAndDeleteTakePatterns) {
    ProgramResult r = Vantelm({"extract", "-q", archive, "-C", dir / "out", "*.TXT"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out/readme.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/Notes.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/pal001"));

    // a pattern shows every file it matches; a name one object, as before
    r = Vantelm({"show", "--json", archive, "pal*"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto shown = nlohmann::json::parse(r.out);
    ASSERT_TRUE(shown.is_array());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]["name"], "pal002");
    EXPECT_TRUE(nlohmann::json::parse(Vantelm({"show", "--json", archive, "pal001"}).out).is_object());

    r = Vantelm({"delete", archive, "pal*", "readme.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "readme.txt (deleted)\npal001 (deleted)\npal002 (deleted)\n");
    EXPECT_EQ(Listed({}), (std::vector<std::string>{"a*b", "Notes.TXT"}));
}

TEST_F(PatternsTest, ExportSkipsWhatTheSkipPatternsMatch) {
    const std::string modified = dir / "modified.lod";
    WriteFileBytes(modified, OldLod({{"readme.txt", PatternBytes(15, 1)},
                                     {"a*b", PatternBytes(16, 2)},
                                     {"Notes.TXT", PatternBytes(17, 3)},
                                     {"pal001", PatternBytes(18, 4)},
                                     {"pal002", PatternBytes(9, 5)}}));
    const ProgramResult r =
        Vantelm({"export", "-q", archive, modified, dir / "mod.lod", "--skip", "*.txt", "--skip", "pal00[!2]"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a*b\n");
}

}  // namespace
}  // namespace vantelm::test
