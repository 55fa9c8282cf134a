// vantelm extract and vantelm show end to end: the round trip through
// vantelm add for every record kind, hostile names, refusing to overwrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// Runs the vantelm program on archives built in memory and checks its exit status, its output and
// the files it leaves. A test writes archive bytes into a temporary folder, calls the program
// through Vantelm, then compares folder listings from FilesIn and file contents with what went in.
// Two tables drive most of the breadth: kRoundTrips feeds the parameterised round trip, and
// SharedNameCases feeds the fixture for entries whose names clash. The steps within a test depend
// on each other, since later commands read the archives and folders that earlier ones wrote, so
// the checks they rest on are ASSERTs.
ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    // Directory iteration comes in no set order, so the names are sorted before tests compare them
    // with a fixed list. The order is by byte: capitals come before small letters, as in "P~2.act"
    // before "p.act". Subfolders are listed too, but not entered, and a missing folder throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An empty archive of each version the round trip runs on.
struct Version {
    // The label goes into the test names of the round trip, and the extension is put on the
    // archive's file name.
    const char* label;
    const char* extension;
    Bytes empty;
};
const Version kOld{"old", ".lod", OldLod({})};
const Version kBitmaps{"bitmaps", ".lod", NewLod("QVVI", "bitmaps", {})};
const Version kIcons{"icons", ".lod", NewLod("QVVI", "icons", {})};
const Version kLanguage{"language", ".lod", NewLod("QVVIII", "language", {})};
const Version kSprites{"sprites", ".lod", NewLod("QVVI", "sprites08", {})};
const Version kMaps{"maps", ".lod", NewLod("QVVI", "maps", {})};
const Version kGameMaps{"gamemaps", ".lod", NewLod("GameQVVI", "maps", {})};
const Version kChapter{"chapter", ".lod", NewLod("QVVI", "chapter", {})};
const Version kChapter2{"chapter2", ".lod", NewLod("QVVII", "chapter", {})};
const Version kSnd{"snd", ".snd", Snd({}, true)};
const Version kVid{"vid", ".vid", Vid({})};

// GoogleTest builds a new fixture object for each test, so each gets its own temporary folder and
// names can repeat between tests.
class ExtractTest : public ::testing::Test {
protected:
    // The label is the file name without its extension, so a second call with the same label and
    // extension in one test overwrites the first archive.
    std::string MakeArchive(const Version& version, const std::string& label) {
        const std::string path = dir / (label + version.extension);
        WriteFileBytes(path, version.empty);
        return path;
    }
    TempDir dir;
};

// Every record kind the adder writes, in every version that stores it.
struct RoundTripCase {
    // Points at one of the constants above, which live as long as the program, so copies of a case
    // stay valid.
    const Version* version;
    std::string file;  // as added
    Bytes content;
    // Differs from the added name for the sprite: Imp.BMP comes back as Imp.bmp, its stem as it
    // was and its extension in small letters.
    std::string extracted;  // the one file extract writes
};

// GoogleTest finds this by argument-dependent lookup and prints the short text for a parameter,
// instead of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.version->label << ' ' << c.file; }

// Sizes vary on purpose within a version: notes.txt has 3000 bytes and tiny.txt 20, stone.bmp is
// 16 by 16 and odd.bmp 20 by 16. The 768 bytes of pal001.act are 256 colours of three bytes. A new
// row needs a version label and file name that stay unique once punctuation has become
// underscores, because the test name is made from them.
const std::vector<RoundTripCase> kRoundTrips = {
    {&kOld, "Wall.bmp", PatternBmp(5, 3, 1), "Wall.bmp"},
    {&kOld, "Sky.bmp", TrueColourBmp(7, 4), "Sky.bmp"},
    {&kOld, "notes.txt", PatternBytes(3000, 2), "notes.txt"},
    {&kOld, "tiny.txt", PatternBytes(20, 3), "tiny.txt"},
    {&kOld, "x.bmp.qvrawdata", PatternBytes(50, 3), "x.bmp.qvrawdata"},
    {&kBitmaps, "stone.bmp", PatternBmp(16, 16, 4), "stone.bmp"},
    {&kBitmaps, "odd.bmp", PatternBmp(20, 16, 5), "odd.bmp"},
    {&kBitmaps, "photo.bmp", TrueColourBmp(8, 8), "photo.bmp"},
    {&kBitmaps, "pal001.act", PatternBytes(768, 6), "pal001.act"},
    {&kBitmaps, "table.txt", PatternBytes(300, 7), "table.txt"},
    {&kBitmaps, "short.txt", PatternBytes(200, 8), "short.txt"},
    {&kBitmaps, "blob.qvrawdata", PatternBytes(90, 9), "blob.qvrawdata"},
    {&kIcons, "icon.bmp", PatternBmp(16, 16, 10), "icon.bmp"},
    {&kLanguage, "a long name for the language archive.txt", PatternBytes(400, 11),
     "a long name for the language archive.txt"},
    {&kLanguage, "face.bmp", PatternBmp(3, 2, 12), "face.bmp"},
    {&kSprites, "Imp.BMP", PatternBmp(9, 6, 13), "Imp.bmp"},
    {&kMaps, "d01.blv", PatternBytes(5000, 14), "d01.blv"},
    {&kMaps, "readme.txt", PatternBytes(100, 15), "readme.txt"},
    {&kGameMaps, "out.odm", PatternBytes(4000, 16), "out.odm"},
    {&kChapter, "t.dlv", PatternBytes(700, 17), "t.dlv"},
    {&kChapter2, "z.ddm", PatternBytes(900, 18), "z.ddm"},
    {&kSnd, "boom.wav", Wave(500), "boom.wav"},
    {&kVid, "intro.smk", SmackerVideo(3, 1, 40, 64), "intro.smk"},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Add a file, extract the archive, add what came out to an empty archive of
// the same version: the stored records (and their names) are the same.
TEST_P(RoundTripTest, ExtractedFilesComeBackAsTheSameRecords) {
    const RoundTripCase& c = GetParam();
    TempDir work;
    const std::string first = work / (std::string("first") + c.version->extension);
    const std::string second = work / (std::string("second") + c.version->extension);
    WriteFileBytes(first, c.version->empty);
    WriteFileBytes(second, c.version->empty);
    WriteFileBytes(work / c.file, c.content);
    // The option is given for each kind of file, though only a sprite refers to a palette by
    // number. The value -3 also checks that an argument starting with a dash is taken as the
    // option's value.
    ASSERT_EQ(Vantelm({"add", first, "--palette", "-3", work / c.file}).status, 0);

    const ProgramResult extracted = Vantelm({"extract", first, "-C", work / "out"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // The / operator binds tighter than +, so this joins the folder's path first and then appends
    // the file name. Extract prints the path of the one file it wrote, on a line of its own.
    EXPECT_EQ(extracted.out, work / "out" + "/" + c.extracted + "\n");
    EXPECT_EQ(FilesIn(work / "out"), std::vector<std::string>{c.extracted});

    // A sprite names its palette by number: show tells it, add takes it.
    const std::string stored = Vantelm({"list", "--json", first}).out;
    // The name is read back from the archive because it can differ from the file's: stone.bmp, for
    // one, is stored as stone.
    const std::string name = nlohmann::json::parse(stored)["files"][0]["name"];
    const auto shown = nlohmann::json::parse(Vantelm({"show", "--json", first, name}).out);
    // A record without a palette member yields 0 here. For the sprite this carries its own number
    // over to the second add; with another number the two raw records would differ.
    const std::string palette = std::to_string(shown["record"].value("palette", 0));
    ASSERT_EQ(Vantelm({"add", second, "--palette", palette, work / ("out/" + c.extracted)}).status, 0);

    // Raw extraction gives the stored records without decoding them, so the comparison below
    // covers headers as well as content. The names are compared first, and the check for exactly
    // one file guards the use of names[0].
    ASSERT_EQ(Vantelm({"extract", "--raw", first, "-C", work / "raw1"}).status, 0);
    ASSERT_EQ(Vantelm({"extract", "--raw", second, "-C", work / "raw2"}).status, 0);
    const auto names = FilesIn(work / "raw1");
    ASSERT_EQ(names, FilesIn(work / "raw2"));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(ReadFileBytes(work / ("raw1/" + names[0])), ReadFileBytes(work / ("raw2/" + names[0])));
}

INSTANTIATE_TEST_SUITE_P(EveryRecordKind, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so old and Wall.bmp become old_Wall_bmp. The cast
                             // is needed because isalnum is undefined for negative char values.
                             std::string name = std::string(info.param.version->label) + "_" + info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A bitmap record as another program made it: smaller levels that are not
// what ours would draw, header bytes we leave zero, a palette record named
// as the games name them. Level 0 and the palette survive the round trip.
TEST_F(ExtractTest, RecordsMadeElsewhereKeepLevelZeroAndPalette) {
    // Level 0 is 16 by 16, which is 256 bytes. The smaller levels are 8 by 8, 4 by 4 and 2 by 2,
    // or 64 + 16 + 4 = 84 bytes, so the unpacked total is the 340 written into the header below.
    const Bytes level0 = PatternBytes(256, 21), smaller = PatternBytes(64 + 16 + 4, 22),
                palette = PatternBytes(768, 23);
    // The four levels are joined first and compressed as one stream; the record holds a single
    // packed size for them together.
    const Bytes packed = Compress([&] {
        Bytes all = level0;
        all.insert(all.end(), smaller.begin(), smaller.end());
        return all;
    }());
    // The header is 48 bytes: the name takes 16, then come the size of level 0 at 16, the packed
    // size at 20, and the width and height at 24 and 26. The six fields of the next line fill 28
    // to 39, and the unpacked size stands at 40. Packed pixels follow, then the 768 palette bytes.
    ByteBuilder bitmap;
    bitmap.Name("tile", 16).I32(256).I32(static_cast<int32_t>(packed.size())).U16(16).U16(16);
    bitmap.U16(4).U16(4).U16(15).U16(15).U16(12).U16(0);  // fields another program fills
    bitmap.I32(340).I32(0).Raw(packed).Raw(palette);
    const Bytes paletteRecord = ByteBuilder().Name("pal012", 16).Zeros(32).Raw(palette).Build();
    const std::string games = dir / "games.lod";
    WriteFileBytes(games, NewLod("QVVI", "bitmaps", {{"pal012", paletteRecord}, {"tile", bitmap.Build()}}));

    const ProgramResult r = Vantelm({"extract", games, "-C", dir / "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFileBytes(dir / "out/pal012.act"), palette);

    const std::string again = MakeArchive(kBitmaps, "again");
    ASSERT_EQ(Vantelm({"add", again, dir / "out/tile.bmp", dir / "out/pal012.act"}).status, 0);
    ASSERT_EQ(Vantelm({"extract", "--raw", again, "-C", dir / "raw"}).status, 0);
    const Bytes record = ReadFileBytes(dir / "raw/tile");
    // The packed size at offset 20 is read from the new record, as compressing redrawn levels may
    // give another length than before. The sum is header, pixels and palette; the slices below
    // rely on it, hence the ASSERT.
    ASSERT_EQ(record.size(), 16 + 32 + static_cast<size_t>(I32At(record, 16 + 4)) + 768);
    const Bytes pixels = Slice(record, 48, static_cast<size_t>(I32At(record, 16 + 4)));
    // Only the first 256 of the 340 unpacked bytes are compared, because add draws the smaller
    // levels anew from level 0.
    EXPECT_EQ(Slice(Uncompress(pixels, 340), 0, 256), level0);
    EXPECT_EQ(Slice(record, record.size() - 768, 768), palette);
    // The file added was pal012.act, yet the whole record equals the one built with the name
    // pal012, so the extension stays out of the record's name field.
    EXPECT_EQ(ReadFileBytes(dir / "raw/pal012.act"), paletteRecord);
}

TEST_F(ExtractTest, SpritesTakeTheirPaletteFromTheBitmapsArchiveOrAGreyRamp) {
    const std::string sprites = MakeArchive(kSprites, "sprites");
    // The sprite uses colour 200 and is added with palette number 7, which is looked up as pal007,
    // padded to three digits.
    WriteFileBytes(dir / "imp.bmp", BmpBuilder(2, 1, 8).Palette(RampPalette()).Pixels({0, 200}).Build());
    ASSERT_EQ(Vantelm({"add", sprites, "--palette", "7", dir / "imp.bmp"}).status, 0);
    const Bytes palette = PatternBytes(768, 31);
    const std::string bitmaps = dir / "bitmaps.lod";
    WriteFileBytes(bitmaps, NewLod("QVVI", "bitmaps",
                                   {{"pal007", ByteBuilder().Name("pal007", 16).Zeros(32).Raw(palette).Build()}}));

    // The colour table of a BMP starts at 54, four bytes an entry, blue first.
    const auto entry200 = [](const Bytes& bmp) { return Slice(bmp, 54 + 4 * 200, 3); };
    // Without a palette archive the run still succeeds. It names the palette it lacked on standard
    // error and writes a ramp in which colour 200 is the grey 200, 200, 200.
    ProgramResult r = Vantelm({"extract", sprites, "-C", dir / "grey"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("pal007"), std::string::npos);
    EXPECT_EQ(entry200(ReadFileBytes(dir / "grey/imp.bmp")), (Bytes{200, 200, 200}));

    r = Vantelm({"extract", sprites, "--palettes", bitmaps, "-C", dir / "coloured"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Colour 200 is at 3 * 200 = 600 in the palette record, red first. The BMP stores blue first,
    // so the expected bytes run backwards from 602 to 600.
    EXPECT_EQ(entry200(ReadFileBytes(dir / "coloured/imp.bmp")), (Bytes{palette[602], palette[601], palette[600]}));
}

TEST_F(ExtractTest, RunsThatCannotComeBackFailBeforeWritingAnything) {
    struct Case {
        std::string label;
        Bytes archive;
        std::vector<std::string> inError;
    };
    // The second number is the length of "abc". With the 16-byte name and the 24 zero bytes, the
    // header again comes to 48 bytes.
    const Bytes dataRecord = ByteBuilder().Name("x.bmp", 16).I32(0).I32(3).Zeros(24).Text("abc").Build();
    const Case cases[] = {
        // a data record named like a bitmap would come back as a bitmap record
        {"kind",
         NewLod("QVVI", "bitmaps",
                {{"a.txt", ByteBuilder().Name("a.txt", 16).Zeros(32).Build()}, {"x.bmp", dataRecord}}),
         {"x.bmp", "--raw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileBytes(dir / "a.lod", c.archive);
        const ProgramResult r = Vantelm({"extract", dir / "a.lod", "-C", dir / c.label});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        for (const std::string& text : c.inError) EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        // The entry a.txt comes first and could be extracted by itself, so a missing folder shows
        // that the whole run is checked before the first write. The raw run below then succeeds,
        // since it needs no decoding.
        EXPECT_FALSE(fs::exists(dir / c.label));
        EXPECT_EQ(Vantelm({"extract", "--raw", dir / "a.lod", "-C", dir / c.label}).status, 0);
    }

    // Names not in the archive: all of them named, nothing written.
    const ProgramResult r = Vantelm({"extract", dir / "a.lod", "X.BMP", "none", "other", "-C", dir / "missing"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + dir / "a.lod" + ": Not in the archive: none, other\n");
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Every savegame holds two header.bin: each entry is written, the later
// ones under names that clash with no other file of the run.
TEST_F(ExtractTest, EntriesThatShareANameAreAllWrittenUnderNamesOfTheirOwn) {
    const std::string save = dir / "game.qv6";
    // The positions matter, as the warning counts entries from 0. The name header~2.bin is already
    // stored by entry 1, so entry 2 moves on to header~3.bin and entry 4 to header~4.bin.
    WriteFileBytes(save, OldLod({{"header.bin", PatternBytes(10, 1)},
                                 {"header~2.bin", PatternBytes(11, 2)},
                                 {"header.bin", PatternBytes(12, 3)},
                                 {"other.txt", PatternBytes(13, 4)},
                                 {"header.bin", PatternBytes(14, 5)}}));
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "decoded");
        const std::string out = dir / (raw ? "raw" : "decoded");
        std::vector<std::string> args{"extract", save, "-C", out};
        if (raw) args.push_back("--raw");
        ProgramResult r = Vantelm(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err,
                  "vantelm: warning: entries 0, 2 and 4 share the name header.bin; they are written as "
                  "header.bin, header~3.bin and header~4.bin\n");
        EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"header.bin", "header~2.bin", "header~3.bin", "header~4.bin",
                                                          "other.txt"}));
        EXPECT_EQ(ReadFileBytes(out + "/header.bin"), PatternBytes(10, 1));
        EXPECT_EQ(ReadFileBytes(out + "/header~2.bin"), PatternBytes(11, 2));
        EXPECT_EQ(ReadFileBytes(out + "/header~3.bin"), PatternBytes(12, 3));
        EXPECT_EQ(ReadFileBytes(out + "/header~4.bin"), PatternBytes(14, 5));

        // the names as written are what an existing file stops, or --overwrite replaces
        WriteFileBytes(out + "/header~4.bin", TextBytes("mine"));
        // With these two gone, header~2.bin is the first file in entry order that still exists, so
        // that is the one the error must name.
        fs::remove(out + "/header.bin");
        fs::remove(out + "/header~3.bin");
        r = Vantelm(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(out + "/header~2.bin\" exists"), std::string::npos) << r.err;
        args.push_back("--overwrite");
        ASSERT_EQ(Vantelm(args).status, 0);
        EXPECT_EQ(ReadFileBytes(out + "/header~4.bin"), PatternBytes(14, 5));
    }

    // asked for by name, every entry of the name, under the names a whole run gives them
    const ProgramResult r = Vantelm({"extract", save, "HEADER.BIN", "-C", dir / "named"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FilesIn(dir / "named"), (std::vector<std::string>{"header.bin", "header~3.bin", "header~4.bin"}));
    EXPECT_EQ(ReadFileBytes(dir / "named/header~3.bin"), PatternBytes(12, 3));
    EXPECT_EQ(Vantelm({"extract", save, "", "-C", dir / "none"}).err,
              "vantelm: " + save + ": Not in the archive: \"\"\n");
}

struct SharedNameCase {
    std::string label;
    std::string archive;  // file name
    Bytes bytes;
    // Must be in the byte order FilesIn sorts by, or the comparison fails.
    std::vector<std::string> files;  // sorted
    // The text after "vantelm: warning: " and without the line end; WriteAndExtract adds both.
    std::string warning;
};

// Archives whose names are one to the archive (ASCII case folded), stored
// or derived.
std::vector<SharedNameCase> SharedNameCases() {
    const auto palette = [](std::string_view name, uint32_t seed) {
        return ByteBuilder().Name(name, 16).Zeros(32).Raw(PatternBytes(768, seed)).Build();
    };
    // In these cases the first entry keeps its plain name and a later one gets ~2 before the
    // extension, or the next free number. The later name keeps its own spelling, so X.TXT and
    // x.txt give X.TXT and x~2.txt. Clashes are judged on the names to be written, which is why p
    // and P.ACT count as one.
    return {
        // the lookup's binary search meets the second b.txt first
        {"sorted",
         "a.lod",
         OldLod({{"b.txt", PatternBytes(10, 1)}, {"b.txt", PatternBytes(11, 2)}, {"c.txt", PatternBytes(12, 3)}}),
         {"b.txt", "b~2.txt", "c.txt"},
         "entries 0 and 1 share the name b.txt; they are written as b.txt and b~2.txt"},
        {"unsorted",
         "a.lod",
         OldLod({{"z.txt", PatternBytes(10, 1)},
                 {"b.txt", PatternBytes(11, 2)},
                 {"a.txt", PatternBytes(12, 3)},
                 {"b.txt", PatternBytes(13, 4)}}),
         {"a.txt", "b.txt", "b~2.txt", "z.txt"},
         "entries 1 and 3 share the name b.txt; they are written as b.txt and b~2.txt"},
        // an entry of that name: the next free one, in every run
        {"stored like an alias",
         "a.lod",
         OldLod({{"b.txt", PatternBytes(10, 1)}, {"b.txt", PatternBytes(11, 2)}, {"b~2.txt", PatternBytes(12, 3)}}),
         {"b.txt", "b~2.txt", "b~3.txt"},
         "entries 0 and 1 share the name b.txt; they are written as b.txt and b~3.txt"},
        {"letter case",
         "a.lod",
         OldLod({{"X.TXT", PatternBytes(10, 1)}, {"x.txt", PatternBytes(11, 2)}}),
         {"X.TXT", "x~2.txt"},
         "entries 0 and 1 share the name X.TXT; they are written as X.TXT and x~2.txt"},
        {"old bitmaps",
         "a.lod",
         OldLod({{"a.pcx", ByteBuilder().I32(1).I32(1).I32(1).Zeros(769).Build()},
                 {"a.PCX", ByteBuilder().I32(1).I32(1).I32(1).U8(1).Zeros(768).Build()}}),
         {"a.bmp", "a~2.bmp"},
         "entries 0 and 1 share the name a.pcx; they are written as a.bmp and a~2.bmp"},
        // palette p is written as p.act, and so is the palette record P.ACT
        {"derived",
         "a.lod",
         NewLod("QVVI", "bitmaps", {{"p", palette("p", 1)}, {"P.ACT", palette("P.ACT", 2)}}),
         {"P~2.act", "p.act"},
         "entries 0 and 1 (p and P.ACT) share the file name p.act; they are written as p.act and P~2.act"},
        {"sounds",
         "a.snd",
         Snd({{"boom", Wave(20, 1)}, {"BOOM", Wave(24, 2)}}, false),
         {"BOOM~2.wav", "boom.wav"},
         "entries 0 and 1 share the name boom; they are written as boom.wav and BOOM~2.wav"},
    };
}

SharedNameCase SharedNameCaseOf(const std::string& label) {
    // The loop keeps the temporary vector alive, and the return copies the case out before the
    // vector goes. A label that matches no case throws, which GoogleTest reports as a failed test.
    for (SharedNameCase& c : SharedNameCases())
        if (c.label == label) return c;
    throw std::logic_error("no shared-name case " + label);
}

class SharedNamesTest : public ExtractTest {
protected:
    // Each case has a folder named after its label, so a test can go through several cases in one
    // temporary folder without their archives or output mixing.
    std::string Archive(const SharedNameCase& c) { return dir / (c.label + "/" + c.archive); }
    std::string Out(const SharedNameCase& c) { return dir / (c.label + "/out"); }
    void Write(const SharedNameCase& c) {
        fs::create_directories(dir / c.label);
        WriteFileBytes(Archive(c), c.bytes);
    }
    // Writes the case's archive and extracts the whole of it: a file an
    // entry, and the warning that says which share a name.
    void WriteAndExtract(const SharedNameCase& c) {
        // A failed ASSERT returns from this helper only, not from the test that called it, so
        // callers have to check for a fatal failure themselves.
        Write(c);
        const ProgramResult r = Vantelm({"extract", Archive(c), "-C", Out(c)});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "vantelm: warning: " + c.warning + "\n");
        EXPECT_EQ(FilesIn(Out(c)), c.files);
    }
};

// Shared names: every entry gets a file of its own, and the folder added
// back unedited goes, file by file, to the entry it came from.
TEST_F(SharedNamesTest, SharedNamesComeBackToTheEntriesTheyCameFrom) {
    for (const SharedNameCase& c : SharedNameCases()) {
        SCOPED_TRACE(c.label);
        WriteAndExtract(c);
        if (HasFatalFailure()) return;
        // Add is given the folder, not single files, and must match b~2.txt, say, to the second
        // b.txt. A wrong match would show up as a line not marked unchanged or as different
        // archive bytes.
        const ProgramResult r = Vantelm({"add", Archive(c), Out(c)});
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.ends_with(" (unchanged)")) << line;
        EXPECT_EQ(ReadFileBytes(Archive(c)), c.bytes);
    }
}

TEST_F(SharedNamesTest, ARunThatLeavesTheFirstOutNamesTheLaterOneAsAWholeRunDoes) {
    const SharedNameCase c = SharedNameCaseOf("derived");
    Write(c);
    const std::string derived = Archive(c), one = dir / "derived/one";
    // Only the second of the two clashing entries is asked for. The warning still names both, but
    // reports just the one file it writes, and that file keeps the ~2 though no p.act is written
    // beside it.
    ProgramResult named = Vantelm({"extract", derived, "P.ACT", "-C", one});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err,
              "vantelm: warning: entries 0 and 1 (p and P.ACT) share the file name p.act; entry 1 is written as "
              "P~2.act\n");
    EXPECT_EQ(FilesIn(one), std::vector<std::string>{"P~2.act"});
    named = Vantelm({"add", derived, one + "/P~2.act"});
    EXPECT_EQ(named.out, one + "/P~2.act -> P.ACT (unchanged)\n") << named.err;
}

TEST_F(SharedNamesTest, AnEditedLaterEntryGoesToThatEntryAndOnlyThere) {
    const SharedNameCase c = SharedNameCaseOf("sorted");
    ASSERT_NO_FATAL_FAILURE(WriteAndExtract(c));
    const std::string archive = Archive(c), out = Out(c);
    WriteFileBytes(out + "/b~2.txt", TextBytes("edited"));
    ProgramResult r = Vantelm({"add", archive, out + "/b~2.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, out + "/b~2.txt -> b.txt (replaced)\n");
    // The old output has to go first, because extract stops at files that already exist. The fresh
    // run then shows that entry 1 alone changed and that no entry was added.
    fs::remove_all(out);
    ASSERT_EQ(Vantelm({"extract", archive, "-C", out}).status, 0);
    EXPECT_EQ(ReadFileBytes(out + "/b.txt"), PatternBytes(10, 1));
    EXPECT_EQ(ReadFileBytes(out + "/b~2.txt"), TextBytes("edited"));
    EXPECT_EQ(ReadFileBytes(out + "/c.txt"), PatternBytes(12, 3));
}

TEST_F(ExtractTest, HostileNamesStayInsideTheFolder) {
    struct Case {
        std::string stored;
        std::string written;
    };
    // A byte that may not stand in a file name becomes % and two capital hex digits, such as / to
    // %2F. The percent sign is escaped too, so a stored "a%2Fb" could not be confused with "a/b".
    // Dots are escaped only in names made of nothing else: c:boot.ini keeps its dot. The empty
    // name becomes %00, and the byte E9 passes through unchanged.
    const Case cases[] = {
        {"../escape", "..%2Fescape"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"", "%00"},
        {"c:boot.ini", "c%3Aboot.ini"},
        {"bell\x07", "bell%07"},
        {"del\x7F", "del%7F"},
        {"back\\slash", "back%5Cslash"},
        {"100%", "100%25"},
        {"caf\xE9", "caf\xE9"},
        {"...", "%2E%2E%2E"},
    };
    std::vector<StoredFile> files;
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Length and seed both depend on the index, so two files written under each other's names
        // would be noticed. Only the expected names are sorted; files and cases must stay in step
        // for the loop below.
        files.push_back({cases[i].stored, PatternBytes(10 + i, static_cast<uint32_t>(i))});
        expected.push_back(cases[i].written);
    }
    std::sort(expected.begin(), expected.end());
    WriteFileBytes(dir / "names.lod", OldLod(files));
    // The output folder lies one level down, so that a "../escape" taken literally would land in
    // deep, where the listing below would find it.
    fs::create_directories(dir / "deep/out");
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "decoded");
        // Both passes write to the same folder, so the second one needs --overwrite.
        std::vector<std::string> args{"extract", dir / "names.lod", "-C", dir / "deep/out", "--overwrite"};
        if (raw) args.push_back("--raw");
        const ProgramResult r = Vantelm(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(FilesIn(dir / "deep/out"), expected);
        EXPECT_EQ(FilesIn(dir / "deep"), std::vector<std::string>{"out"});
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(ReadFileBytes(dir / ("deep/out/" + cases[i].written)), files[i].data) << cases[i].written;
    }
}

TEST_F(ExtractTest, ExistingFilesAndLinksAreNotWrittenThrough) {
    WriteFileBytes(
        dir / "a.lod",
        OldLod({{"a.txt", PatternBytes(5, 1)}, {"b.txt", PatternBytes(6, 2)}, {"c.txt", PatternBytes(7, 3)}}));
    fs::create_directories(dir / "out");
    WriteFileBytes(dir / "outside", TextBytes("keep"));
    WriteFileBytes(dir / "out/b.txt", TextBytes("mine"));
    // The link stands where c.txt is to be written and points outside the output folder; writing
    // through it would change the file outside.
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "out/c.txt").c_str()), 0);

    // Without --overwrite: a.txt is written, b.txt stops the run and stays.
    ProgramResult r = Vantelm({"extract", dir / "a.lod", "-C", dir / "out"});
    EXPECT_EQ(r.status, 2);
    // Files written before the stop remain and are still listed, although the run fails.
    EXPECT_EQ(r.out, dir / "out/a.txt\n");
    EXPECT_NE(r.err.find(dir / "out/b.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--overwrite"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "out/b.txt"), TextBytes("mine"));

    // With it the link itself is replaced; what it pointed at is untouched.
    r = Vantelm({"extract", dir / "a.lod", "-C", dir / "out", "--overwrite"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "out/b.txt"), PatternBytes(6, 2));
    EXPECT_FALSE(fs::is_symlink(dir / "out/c.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "out/c.txt"), PatternBytes(7, 3));
    EXPECT_EQ(ReadFileBytes(dir / "outside"), TextBytes("keep"));
    // The exact listing also shows that no temporary file stays behind.
    EXPECT_EQ(FilesIn(dir / "out"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ExtractTest, PackedSizesTheTableClaimsAreBoundedAndNamed) {
    const Bytes packed = Compress(PatternBytes(100, 1));
    struct Case {
        std::string archive;
        Bytes bytes;
        std::string entry;
        std::string error;
    };
    // The first claims 1 << 30 bytes from 1024, over a million to one. The second is 100 bytes
    // packed but claimed as 99, one too few. The error texts are beginnings of the expected
    // message, some cut off before the details.
    const Case cases[] = {
        {"bomb.lod", OldLod({{"ok.txt", PatternBytes(5, 2)}, {"bomb.txt", NoiseBytes(1024, 3), 1 << 30, true}}),
         "bomb.txt", "bomb.txt: Packed data of 1024 bytes cannot unpack to the 1073741824 bytes claimed\n"},
        {"short.lod", OldLod({{"short.txt", packed, 99, true}}), "short.txt",
         "short.txt: Packed data unpacks to more than"},
        {"bomb.snd", Snd({{"boom", packed, 1 << 30}}, true), "boom", "boom: Packed data of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        WriteFileBytes(dir / c.archive, c.bytes);
        const std::vector<std::string> runs[] = {{"extract", dir / c.archive, "-C", dir / "out"},
                                                 {"show", dir / c.archive, c.entry}};
        for (const auto& args : runs) {
            const ProgramResult r = Vantelm(args);
            EXPECT_EQ(r.status, 2);
            // Searching backwards from position 0 can only match at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(r.err.rfind("vantelm: " + dir / c.archive + ": " + c.error, 0), 0u) << r.err;
        }
        // In bomb.lod the sound entry ok.txt comes before the bad one, and still no folder may
        // appear.
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST_F(ExtractTest, ShowDescribesTheEntryAndItsRecord) {
    const std::string bitmaps = MakeArchive(kBitmaps, "b");
    WriteFileBytes(dir / "stone.bmp", PatternBmp(16, 16, 4));
    WriteFileBytes(dir / "notes.txt", PatternBytes(1000, 5));
    ASSERT_EQ(Vantelm({"add", bitmaps, dir / "stone.bmp", dir / "notes.txt"}).status, 0);

    ProgramResult r = Vantelm({"show", "--json", bitmaps, "STONE"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["name"], "stone");
    EXPECT_EQ(json["packed"], false);
    // Each level halves the one before, down to 2 by 2, and the sizes add up to the 340 checked
    // below.
    const nlohmann::json levels =
        nlohmann::json::parse(R"([{"width":16,"height":16,"size":256},{"width":8,"height":8,"size":64},)"
                              R"({"width":4,"height":4,"size":16},{"width":2,"height":2,"size":4}])");
    EXPECT_EQ(json["record"]["kind"], "bitmap");
    EXPECT_EQ(json["record"]["levels"], levels);
    EXPECT_EQ(json["record"]["unpacked_size"], 340);
    EXPECT_TRUE(json["record"].contains("packed_size"));
    // The round trip above relies on this when it falls back to 0 for records without a palette
    // number.
    EXPECT_FALSE(json["record"].contains("palette"));

    json = nlohmann::json::parse(Vantelm({"show", "--json", bitmaps, "notes.txt"}).out);
    EXPECT_EQ(json["record"]["kind"], "data");
    EXPECT_EQ(json["record"]["unpacked_size"], 1000);
    EXPECT_FALSE(json["record"].contains("width"));

    r = Vantelm({"show", bitmaps, "stone"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" bitmap\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("16x16 (256 bytes), 8x8 (64 bytes)"), std::string::npos) << r.out;

    // The bitmap is stored as stone, and show looks up stored names, so the name of the file it
    // was added from is not found.
    r = Vantelm({"show", bitmaps, "stone.bmp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantelm: " + bitmaps + ": Not in the archive: stone.bmp\n");
}

}  // namespace
}  // namespace vantelm::test
