// The modder's loop end to end: extract an archive, edit a few files, add
// the whole folder back, compare with the original. Only the edited files
// may come out changed, whoever made the archive's records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// An edit a modder could make: a BMP's first stored pixel, any other
// file's last byte (where a video keeps frame data, not its sizes).
void Edit(const std::string& path) {
    Bytes bytes = ReadFileBytes(path);
    const bool bmp = path.size() > 4 && path.substr(path.size() - 4) == ".bmp";
    const size_t at = bmp ? static_cast<size_t>(I32At(bytes, 10)) : bytes.size() - 1;
    bytes[at] = static_cast<uint8_t>(bytes[at] + 1);
    WriteFileBytes(path, bytes);
}

// Extracts modified into a folder, edits the files named, adds the whole
// folder back and answers what compare lists then (names only).
std::vector<std::string> RunLoop(const std::string& original, const std::string& modified,
                                 const std::vector<std::string>& edits, std::string* addOutput = nullptr) {
    fs::copy_file(original, modified, fs::copy_options::overwrite_existing);
    const std::string work = modified + ".files";
    ProgramResult r = Vantelm({"extract", modified, "-C", work});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& file : edits) Edit(work + "/" + file);
    r = Vantelm({"add", modified, work});
    EXPECT_EQ(r.status, 0) << r.err;
    // Every file of the folder is reported, the edited ones replaced and the rest unchanged.
    for (const std::string& line : Lines(r.out)) {
        const bool edited = std::any_of(edits.begin(), edits.end(), [&](const std::string& file) {
            return line.rfind(work + "/" + file + " -> ", 0) == 0;
        });
        EXPECT_TRUE(line.ends_with(edited ? " (replaced)" : " (unchanged)")) << line;
    }
    if (addOutput != nullptr) *addOutput = r.out;
    // Nothing edited, nothing written.
    if (edits.empty()) {
        EXPECT_EQ(ReadFileBytes(modified), ReadFileBytes(original));
    }
    r = Vantelm({"compare", "--names-only", original, modified});
    EXPECT_EQ(r.status, edits.empty() ? 0 : 1) << r.err;
    return Lines(r.out);
}

struct LoopCase {
    const char* label;
    const char* extension;
    Bytes empty;
    std::vector<std::pair<std::string, Bytes>> files;  // added to make the original
    std::vector<std::string> edits;                    // extracted files edited
    std::vector<std::string> listed;                   // what compare lists afterwards
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.label; }

const std::vector<LoopCase> kLoops = {
    {"bitmaps",
     ".lod",
     NewLod("QVVI", "bitmaps", {}),
     {{"tile.bmp", PatternBmp(16, 16, 1)},  // four levels, packed
      {"wall.bmp", PatternBmp(64, 32, 2)},  // four levels
      {"odd.bmp", PatternBmp(20, 16, 3)},   // one level
      {"photo.bmp", TrueColourBmp(16, 8)},  // reduced to 256 colours
      {"pal001.act", PatternBytes(768, 4)},
      {"table.txt", PatternBytes(3000, 5)},  // a packed data record
      {"short.txt", PatternBytes(100, 6)}},
     {"wall.bmp", "table.txt"},
     {"table.txt", "wall"}},
    {"icons",
     ".lod",
     NewLod("QVVI", "icons", {}),
     {{"a.bmp", PatternBmp(32, 32, 7)}, {"b.bmp", PatternBmp(8, 8, 8)}, {"c.bmp", PatternBmp(4, 4, 9)}},
     {"a.bmp", "c.bmp"},
     {"a", "c"}},
    {"sprites",
     ".lod",
     NewLod("QVVI", "sprites08", {}),
     {{"imp.bmp", PatternBmp(9, 6, 10)}, {"orc.bmp", PatternBmp(12, 20, 11)}, {"bat.bmp", PatternBmp(5, 5, 12)}},
     {"imp.bmp", "bat.bmp"},
     {"bat", "imp"}},
    {"maps",
     ".lod",
     NewLod("GameQVVI", "maps", {}),
     {{"d01.blv", PatternBytes(5000, 13)}, {"out.odm", PatternBytes(4000, 14)}, {"readme.txt", PatternBytes(90, 15)}},
     {"d01.blv", "readme.txt"},
     {"d01.blv", "readme.txt"}},
    {"old",
     ".lod",
     OldLod({}),
     {{"Wall.bmp", PatternBmp(24, 24, 16)},
      {"Sky.bmp", TrueColourBmp(7, 4)},
      {"notes.txt", PatternBytes(3000, 17)},  // packed by the table
      {"tiny.txt", PatternBytes(20, 18)}},
     {"Sky.bmp", "notes.txt"},
     {"Sky.pcx", "notes.txt"}},
    {"snd",
     ".snd",
     Snd({}, true),
     {{"boom.wav", Wave(500, 1)}, {"hit.wav", Wave(300, 2)}, {"step.wav", Wave(200, 3)}},
     {"boom.wav", "step.wav"},
     {"boom", "step"}},
    {"vid",
     ".vid",
     Vid({}),
     {{"intro.smk", SmackerVideo(3, 1, 40, 64)}, {"end.smk", SmackerVideo(2, 0, 30, 50)}, {"logo.bik", BinkVideo(300)}},
     {"intro.smk", "logo.bik"},
     {"intro.smk", "logo.bik"}},
};

class ModderLoopTest : public ::testing::TestWithParam<LoopCase> {};

// The archive made by vantelm add from a folder of files, then the loop.
TEST_P(ModderLoopTest, CompareListsExactlyTheEditedFiles) {
    const LoopCase& c = GetParam();
    TempDir dir;
    const std::string original = dir / (std::string("original") + c.extension);
    WriteFileBytes(original, c.empty);
    fs::create_directory(dir / "src");
    for (const auto& [name, bytes] : c.files) WriteFileBytes(dir / ("src/" + name), bytes);
    const ProgramResult made = Vantelm({"add", "--palette", "7", original, dir / "src"});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(Lines(made.out).size(), c.files.size()) << made.out;

    EXPECT_EQ(RunLoop(original, dir / (std::string("untouched") + c.extension), {}), std::vector<std::string>{});
    EXPECT_EQ(Sorted(RunLoop(original, dir / (std::string("modified") + c.extension), c.edits)), c.listed);
}

INSTANTIATE_TEST_SUITE_P(EveryArchiveKind, ModderLoopTest, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.label); });

// A bitmaps archive as another program made it: smaller levels that are not
// what ours would draw, pixels left unpacked where we would pack them, data
// packed at another level, a palette named as the games name them.
Bytes ElsewhereBitmap(const std::string& name, int16_t side, int level, uint32_t seed) {
    const auto area = static_cast<size_t>(side) * side;
    return BitmapRecord(name, side, PatternBytes(area, seed), PatternBytes(area / 4 + area / 16 + area / 64, seed + 1),
                        PatternBytes(768, seed + 2), level);
}

TEST(ModderLoop, RecordsMadeElsewhereComeBackUnchangedAndTheirPaletteInItsPlace) {
    TempDir dir;
    const std::string original = dir / "games.lod";
    const Bytes palette = PatternBytes(768, 40);
    WriteFileBytes(original, NewLod("QVVI", "bitmaps",
                                    {{"notes.txt", DataRecord("notes.txt", PatternBytes(2000, 41), 1)},
                                     {"pal012", ByteBuilder().Name("pal012", 16).Zeros(32).Raw(palette).Build()},
                                     {"tile", ElsewhereBitmap("tile", 16, 9, 42)},
                                     {"wall", ElsewhereBitmap("wall", 32, 0, 44)}}));

    std::string added;
    EXPECT_EQ(RunLoop(original, dir / "untouched.lod", {}, &added), std::vector<std::string>{});
    EXPECT_NE(added.find("/pal012.act -> pal012 (unchanged)"), std::string::npos) << added;
    // The palette file goes back to its record, under the record's own name.
    EXPECT_EQ(Sorted(RunLoop(original, dir / "modified.lod", {"tile.bmp", "pal012.act"}, &added)),
              (std::vector<std::string>{"pal012", "tile"}));
    EXPECT_NE(added.find("/pal012.act -> pal012 (replaced)"), std::string::npos) << added;
    EXPECT_EQ(Vantelm({"list", dir / "modified.lod"}).out.find("pal012.act"), std::string::npos);
}

TEST(ModderLoop, ForceReplacesWhatWouldBeKept) {
    TempDir dir;
    const std::string original = dir / "games.lod";
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"tile", ElsewhereBitmap("tile", 16, 9, 50)}}));
    fs::copy_file(original, dir / "modified.lod");
    ASSERT_EQ(Vantelm({"extract", original, "-C", dir / "work"}).status, 0);

    const ProgramResult r = Vantelm({"add", "--force", dir / "modified.lod", dir / "work/tile.bmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "work/tile.bmp" + " -> tile (replaced)\n");
    // Made anew, with our smaller levels.
    EXPECT_EQ(Vantelm({"compare", "--names-only", original, dir / "modified.lod"}).out, "tile\n");
}

TEST(ModderLoop, ARecordThatDoesNotDecodeIsReplacedAsBefore) {
    TempDir dir;
    Bytes damaged = ElsewhereBitmap("tile", 16, 9, 60);
    damaged[16 + 32 + 5] ^= 0xFF;  // inside the zlib stream of the pixels
    const std::string archive = dir / "games.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {{"tile", damaged}}));
    WriteFileBytes(dir / "tile.bmp", PatternBmp(16, 16, 61));

    const ProgramResult r = Vantelm({"add", archive, dir / "tile.bmp"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir / "tile.bmp" + " -> tile (replaced)\n");
}

TEST(ModderLoop, AFolderAddsItsOwnFilesInByteOrderAndSaysWhatItLeftOut) {
    TempDir dir;
    const std::string archive = dir / "b.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {}));
    const std::string in = dir / "in";
    fs::create_directories(in + "/sub");
    WriteFileBytes(in + "/b.txt", PatternBytes(10, 1));
    WriteFileBytes(in + "/B.txt", PatternBytes(10, 2));  // "B" sorts before "a" and "b"
    WriteFileBytes(in + "/a.txt", PatternBytes(10, 3));
    WriteFileBytes(in + "/.hidden", PatternBytes(10, 4));
    WriteFileBytes(in + "/sub/inner.txt", PatternBytes(10, 5));
    WriteFileBytes(dir / "elsewhere.txt", PatternBytes(10, 6));
    fs::create_symlink(dir / "elsewhere.txt", in + "/link.txt");
    fs::create_symlink(dir / "gone.txt", in + "/broken.txt");
    ASSERT_EQ(mkfifo((in + "/pipe").c_str(), 0600), 0);

    ProgramResult r = Vantelm({"add", archive, in + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, in + "/B.txt -> B.txt (added)\n" + in + "/a.txt -> a.txt (added)\n" + in +
                         "/b.txt -> b.txt (replaced)\n" + in + "/link.txt -> link.txt (added)\n");
    EXPECT_NE(r.err.find(in + "/sub is a folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(in + "/broken.txt is not a file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(in + "/pipe is not a file"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("hidden"), std::string::npos) << r.err;

    fs::create_directory(dir / "empty");
    r = Vantelm({"add", archive, dir / "empty"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("holds no files to add"), std::string::npos) << r.err;
}

TEST(ModderLoop, AFolderStopsAtTheFirstFailureAndKeepsTheFilesBefore) {
    TempDir dir;
    const std::string archive = dir / "s.lod";
    WriteFileBytes(archive, NewLod("QVVI", "sprites08", {}));
    fs::create_directory(dir / "in");
    WriteFileBytes(dir / "in/a.bmp", PatternBmp(4, 4, 1));
    WriteFileBytes(dir / "in/b.txt", PatternBytes(10, 2));
    WriteFileBytes(dir / "in/c.bmp", PatternBmp(4, 4, 3));

    const ProgramResult r = Vantelm({"add", "--palette", "3", archive, dir / "in"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, dir / "in/a.bmp" + " -> a (added)\n");
    EXPECT_NE(r.err.find("Cannot add files other than bitmap into sprites.lod"), std::string::npos) << r.err;
    const std::string listed = Vantelm({"list", archive}).out;
    EXPECT_EQ(listed.substr(0, listed.find('\n')), "LOD archive, version QVVI, directory sprites08, 1 file");
}

}  // namespace
}  // namespace vantelm::test
