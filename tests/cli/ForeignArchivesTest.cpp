// Archives as the games and their mods ship them, whose version texts the
// version table does not hold, through every command: what list and show
// say of them, and that extract, add, compare, export, create and compact
// work on them and keep their header's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/cli/RunProgram.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// Takes the command line as a list of words without the program's own name. Commands run one after
// another in a test share state only through the files they leave in the temporary folder.
ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// The header's bytes but for the count and the directory size, which every save rewrites.
Bytes KeptHeader(const std::string& path) {
    Bytes header = Slice(ReadFileBytes(path), 0, kNewLodHeaderSize);
    // Bytes 276 to 279 and 284 to 287 become zero in both headers compared, so archives with
    // different numbers of files can still match; bytes 280 to 283 between them stay part of the
    // comparison.
    std::fill_n(header.begin() + 276, 4, 0);
    std::fill_n(header.begin() + 284, 4, 0);
    return header;
}

// The text list --json must give as type_chosen_by. Matched leaves the switch for the return below
// it; with no default label, a compiler that checks enum switches can point out a choice added
// later.
const char* ChoiceKey(TKtLodRowChoice choice) {
    switch (choice) {
        case TKtLodRowChoice::ByDirectory: return "directory";
        case TKtLodRowChoice::ByMapRecords: return "map_records";
        case TKtLodRowChoice::FirstOfTwo: return "first_of_two";
        case TKtLodRowChoice::Matched: break;
    }
    return "version";
}

// Each test runs once per foreign header, and googletest builds a new fixture for each run, so no
// run sees another's archives.
class ForeignArchivesTest : public ::testing::TestWithParam<ForeignHeader> {
protected:
    TempDir dir;
};

TEST_P(ForeignArchivesTest, ListAndShowSayWhatTheArchiveIsReadAs) {
    const ForeignHeader& header = GetParam();
    const std::string original = dir / "original.lod";
    WriteFileBytes(original, ForeignLod(header));

    ProgramResult r = Vantelm({"list", original});
    ASSERT_EQ(r.status, 0) << r.err;
    // The closing " (" ends the number: "type 3 (" is not found in "type 30 (".
    const std::string type = "type " + std::to_string(header.row) + " (";
    // rfind from position 0 can match only at the very start, so this output must begin with the
    // text, not merely contain it.
    EXPECT_EQ(r.out.rfind("LOD archive, version QVMod 2.1, directory " + std::string(header.dirName) + ", ", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("\nversion QVMod 2.1 is not in the version table: read as " + type), std::string::npos)
        << r.out;
    const nlohmann::json json = nlohmann::json::parse(Vantelm({"list", "--json", original}).out);
    EXPECT_EQ(json["version"], kForeignVersion);
    EXPECT_EQ(json["directory"], header.dirName);
    EXPECT_EQ(json["type_index"], header.row);
    EXPECT_EQ(json["type_chosen_by"], ChoiceKey(header.choice));

    r = Vantelm({"show", original, "readme.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t archiveRow = r.out.find("\narchive ");
    ASSERT_NE(archiveRow, std::string::npos) << r.out;
    // The search starts at the archive row, so the same note printed earlier in the output would
    // not count.
    EXPECT_NE(r.out.find("  version QVMod 2.1 is not in the version table: read as " + type, archiveRow),
              std::string::npos)
        << r.out;
    if (header.maps != MapRecords::None) {
        const nlohmann::json map = nlohmann::json::parse(Vantelm({"show", "--json", original, "d01.blv"}).out);
        EXPECT_EQ(map["record"]["kind"], "map");
        EXPECT_EQ(map["archive"]["type_index"], header.row);
    }
}

TEST_P(ForeignArchivesTest, ExtractAddCompareExportCreateAndCompactKeepTheHeader) {
    const ForeignHeader& header = GetParam();
    const bool sprites = header.row == 3 || header.row == 4;
    const std::string original = dir / "original.lod", modified = dir / "modified.lod";
    WriteFileBytes(original, ForeignLod(header));
    // The original stays unchanged as the baseline; add and compact work on the copy.
    fs::copy_file(original, modified);

    ASSERT_EQ(Vantelm({"extract", original, "-C", dir / "work"}).status, 0);
    // sprite archives take bitmaps only: what they hold besides comes back through the raw-data extension
    const std::string readme = dir / (sprites ? "work/readme.txt.qvrawdata" : "work/readme.txt");
    EXPECT_EQ(ReadFileBytes(readme), TextBytes("Made with a mod tool of its own.\r\n"));
    // The extracted readme goes back in with the bytes it came out with, so the later compare must
    // not name it.
    std::vector<std::string> add = {"add", modified, readme};
    if (header.maps != MapRecords::None) {
        EXPECT_EQ(ReadFileBytes(dir / "work/d01.blv"), ForeignMapContent());
        WriteFileBytes(dir / "d02.blv", PatternBytes(500, 2));
        add.insert(add.end(), {dir / "work/d01.blv", dir / "d02.blv"});
    } else {
        // The raw-data extension is dropped when the file is added: new.qvrawdata is stored as
        // "new", the name expected below.
        WriteFileBytes(dir / "new.qvrawdata", PatternBytes(500, 2));
        add.push_back(dir / "new.qvrawdata");
    }
    ProgramResult r = Vantelm(add);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string added = header.maps != MapRecords::None ? "d02.blv" : "new";
    // An exact match: with maps the whole output is "d02.blv" and a newline, so readme.txt or
    // d01.blv changed by the round trip would fail here.
    EXPECT_EQ(Vantelm({"compare", "--names-only", original, modified}).out, added + "\n");
    EXPECT_EQ(KeptHeader(modified), KeptHeader(original));

    ASSERT_EQ(Vantelm({"export", original, modified, dir / "mod.lod"}).status, 0);
    EXPECT_EQ(KeptHeader(dir / "mod.lod"), KeptHeader(original));
    EXPECT_EQ(nlohmann::json::parse(Vantelm({"list", "--json", dir / "mod.lod"}).out)["files"][0]["name"], added);

    r = Vantelm({"create", dir / "empty.lod", "--like", original});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(KeptHeader(dir / "empty.lod"), KeptHeader(original));
    // only an empty copy of a 16-byte maps or chapter archive reads back as another type
    EXPECT_EQ(r.err.find("reads back as type") != std::string::npos, header.maps == MapRecords::Long) << r.err;

    ASSERT_EQ(Vantelm({"compact", modified}).status, 0);
    EXPECT_EQ(KeptHeader(modified), KeptHeader(original));
    // The same answer as before compacting shows that compact neither lost nor altered a file.
    EXPECT_EQ(Vantelm({"compare", "--names-only", original, modified}).out, added + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryDirectory, ForeignArchivesTest, ::testing::ValuesIn(ForeignHeaders()),
                         [](const ::testing::TestParamInfo<ForeignHeader>& info) {
                             std::string name = Label(info.param);
                             // googletest allows only letters, digits and underscores in parameter
                             // names, so a slash in the label has to go.
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
}  // namespace vantelm::test
