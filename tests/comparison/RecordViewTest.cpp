// What the viewer of a listed file holds: both records decoded and their
// differences marked, per kind of record.
#include <gtest/gtest.h>

#include "comparison/RecordView.h"
#include "platform/Exceptions.h"
#include "tests/kit/Archives.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/PackedPieces.h"
#include "tests/kit/TempDir.h"
#include "viewing/RecordReading.h"
#include "viewing/SpritePalette.h"

namespace vantelm::test {
namespace {

// The context Side uses for every record it decodes; the sound and sprite tests make their own.
// The 16 matches the width of the name field that RecordHeader writes.
const TKtEntryContext kBitmaps{TKtArchiveFamily::Lod, 1, 16};

// Name field, then the 32-byte header of bitmap, palette and data records.
ByteBuilder RecordHeader(int32_t pixels, int32_t stored, uint16_t width, uint16_t height, int32_t unpacked) {
    // Offsets that the tests below rely on: name 0, pixel count 16, stored length 20, width 24,
    // height 26, unpacked length 40, and content from 48 (16 + 32). The builder is returned
    // unfinished so that callers can append the content.
    ByteBuilder record;
    record.Name("r", 16).I32(pixels).I32(stored).U16(width).U16(height).Zeros(12).I32(unpacked).I32(0);
    return record;
}

// A 3 x 2 bitmap record; palette entry 1 is (red, 0, 0).
Bytes Bitmap(const Bytes& pixels, uint8_t red = 0) {
    // The palette is 3 + 1 + 764 = 768 bytes: entry 0 black, then entry 1 with only its red set,
    // then black to the end. pixels must be 6 bytes, as the header says, and the unpacked length 0
    // goes with pixels stored as they are.
    return RecordHeader(6, 6, 3, 2, 0).Raw(pixels).Zeros(3).U8(red).Zeros(764).Build();
}

// Sets the last of the entry's three bytes, so entry 200 changes byte 602. The other colours come
// from a fixed seed, which leaves two records made for the same entry different in that byte
// alone. changedEntry must be below 256.
Bytes PaletteRecord(size_t changedEntry, uint8_t value) {
    ByteBuilder record = RecordHeader(0, 0, 0, 0, 0);
    Bytes colours = PatternBytes(768, 7);
    colours[changedEntry * 3 + 2] = value;
    return record.Raw(colours).Build();
}

// A pixel count of 0 and a stored length set apart data from bitmaps and palettes. The length
// comes from the view, so text may contain zero bytes if the caller gives its size.
Bytes DataRecord(std::string_view text) {
    return RecordHeader(0, static_cast<int32_t>(text.size()), 0, 0, 0).Text(text).Build();
}

// Takes the same two steps for either side: the kind is detected from context, name and bytes, and
// the bytes are then decoded as that kind.
TRecordSide Side(std::string_view name, const Bytes& bytes) {
    return DecodeRecordSide(DetectRecord(kBitmaps, name, bytes), bytes);
}

// Positions instead of flags, so that a failed expectation prints which ones were marked. An empty
// result does not tell flags that are all false from a list with no flags.
std::vector<size_t> Marked(const std::vector<bool>& marks) {
    std::vector<size_t> at;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) at.push_back(i);
    return at;
}

std::vector<size_t> Marked(const std::array<bool, 256>& marks) {
    return Marked(std::vector<bool>(marks.begin(), marks.end()));
}

// original left out stands for a file that only the modified archive holds. pixels count row by
// row from 0, so in a 3 x 2 bitmap pixel 5 is the last of the second row.
struct ViewCase {
    const char* label;
    const char* name;
    std::optional<Bytes> original;
    Bytes modified;
    TRecordViewKind kind;
    std::vector<size_t> pixels;   // marked pixels
    std::vector<size_t> entries;  // marked palette entries
    std::optional<int64_t> firstDifference;
    const char* failure;  // part of the modified side's failure
};

void ExpectViews(const std::vector<ViewCase>& cases) {
    for (const ViewCase& row : cases) {
        SCOPED_TRACE(row.label);
        // A side that was never decoded, a default TRecordSide, is how the comparison is told that
        // there is no original; IsNew must then be true.
        const TRecordView view = CompareRecordSides(row.original ? Side(row.name, *row.original) : TRecordSide{},
                                                    Side(row.name, row.modified));
        EXPECT_EQ(view.Kind, row.kind);
        EXPECT_EQ(view.IsNew(), !row.original.has_value());
        EXPECT_EQ(Marked(view.DifferentPixels), row.pixels);
        EXPECT_EQ(Marked(view.DifferentPaletteEntries), row.entries);
        EXPECT_EQ(view.FirstDifference, row.firstDifference);
        EXPECT_NE(view.Modified.Failure.find(row.failure), std::string::npos) << view.Modified.Failure;
    }
}

// Only entry 1 of these palettes has a colour, so a pixel changes when it moves to or from index
// 1, or when entry 1 itself changes. In "changed pixels" the indices 2 and 5 both become 1, black
// to red, at pixels 2 and 5. In the last case no index changes, yet pixels 1 and 5 are marked
// because red goes from 10 to 11.
TEST(RecordView, DecodesBitmapsAndMarksThePixelsThatChangedColour) {
    ExpectViews({
        {"new bitmap", "b", std::nullopt, Bitmap({0, 1, 2, 3, 4, 5}), TRecordViewKind::Image, {}, {}, {}, ""},
        {"changed pixels",
         "b",
         Bitmap({0, 1, 2, 3, 4, 5}, 10),
         Bitmap({0, 1, 1, 3, 4, 1}, 10),
         TRecordViewKind::Image,
         {2, 5},
         {},
         {},
         ""},
        // Entries 2, 5, 8 and 9 are all black: another index of the same colour is no change.
        {"other indices, the same colours",
         "b",
         Bitmap({0, 1, 2, 3, 4, 5}),
         Bitmap({0, 1, 9, 3, 4, 8}),
         TRecordViewKind::Image,
         {},
         {},
         {},
         ""},
        {"same index, other colour",
         "b",
         Bitmap({0, 1, 2, 3, 4, 1}, 10),
         Bitmap({0, 1, 2, 3, 4, 1}, 11),
         TRecordViewKind::Image,
         {1, 5},
         {1},
         {},
         ""},
    });
}

// One byte of entry 200 goes from 1 to 2, and that marks the whole entry once. A palette has no
// pixels, so that list stays empty.
TEST(RecordView, DecodesPalettesAndMarksTheChangedEntries) {
    ExpectViews({
        {"changed palette",
         "pal001",
         PaletteRecord(200, 1),
         PaletteRecord(200, 2),
         TRecordViewKind::Palette,
         {},
         {200},
         {},
         ""},
    });
}

// Text shows its changes as lines and so has no first difference, although b became c. For binary
// data the offset counts within the content, not the record: 4 for d against x, and 2, the shorter
// length, where one side is the start of the other. The views need their sizes given, or the zero
// bytes would end them.
TEST(RecordView, TellsTextFromBinaryDataAndFindsTheFirstDifferenceOfBinary) {
    ExpectViews({
        {"text", "t.txt", DataRecord("a\r\nb\r\n"), DataRecord("a\r\nc\r\n"), TRecordViewKind::Text, {}, {}, {}, ""},
        {"binary",
         "t.bin",
         DataRecord(std::string_view("ab\0cd", 5)),
         DataRecord(std::string_view("ab\0cx", 5)),
         TRecordViewKind::Binary,
         {},
         {},
         4,
         ""},
        {"binary, one the start of the other",
         "t.bin",
         DataRecord(std::string_view("\0\1", 2)),
         DataRecord(std::string_view("\0\1\2", 3)),
         TRecordViewKind::Binary,
         {},
         {},
         2,
         ""},
    });
}

// The offset 20 counts within the whole record, header included: 16 bytes of name and 4 of pixel
// count are alike on both sides, then the stored lengths follow, 6 against the packed size.
TEST(RecordView, ComparesTheStoredRecordsWhenOneDoesNotDecodeAndSaysWhy) {
    const Bytes packed = Compress(PatternBytes(6, 1));
    const auto packedSize = static_cast<int32_t>(packed.size());
    // Pixels packed, but claiming one more byte than they unpack to.
    const Bytes broken = RecordHeader(6, packedSize, 3, 2, 7).Raw(packed).Zeros(768).Build();
    // The stored records compared instead: their stored-length fields differ first.
    ExpectViews({
        {"undecodable", "b", Bitmap({0, 1, 2, 3, 4, 5}), broken, TRecordViewKind::Undecodable, {}, {}, 20, "not the 7"},
    });
}

TEST(RecordView, AnImageEditorsNewPaletteOrderMarksOnlyThePixelsThatChangedColour) {
    // Entries 1, 2, 3 red, green, blue; the editor stored them as 3, 1, 2.
    const auto bitmap = [](const Bytes& pixels, const std::vector<std::array<uint8_t, 3>>& colours) {
        // Colours are written from entry 1 on (byte 3), so entry 0 stays black and the pixel
        // indices 1 to 3 name the colours in the order given.
        Bytes palette(768, 0);
        for (size_t i = 0; i < colours.size(); ++i)
            std::copy(colours[i].begin(), colours[i].end(), &palette[3 + i * 3]);
        return RecordHeader(6, 6, 3, 2, 0).Raw(pixels).Raw(palette).Build();
    };
    const Bytes before = bitmap({1, 2, 3, 1, 2, 3}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    // Index 2 is now red, 3 green and 1 blue, so the pixels 2 3 1 2 3 1 still draw red, green,
    // blue twice. All six indices are new and no colour is, which counts them as reordered rather
    // than different.
    const Bytes reordered = bitmap({2, 3, 1, 2, 3, 1}, {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}});
    const TRecordView only = CompareRecordSides(Side("b", before), Side("b", reordered));
    EXPECT_TRUE(Marked(only.DifferentPixels).empty());
    EXPECT_EQ(only.ReorderedPixels, 6u);
    // One pixel repainted blue (now index 1) as well.
    const Bytes repainted = bitmap({2, 3, 1, 2, 3, 1}, {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}});
    Bytes changed = repainted;
    // Byte 48 is the first pixel, after the 16-byte name and the 32-byte header. It goes from
    // index 2, red, to index 1, blue, and so moves from the reordered pixels to the different
    // ones, leaving five.
    changed[16 + 32] = 1;
    const TRecordView one = CompareRecordSides(Side("b", before), Side("b", changed));
    EXPECT_EQ(Marked(one.DifferentPixels), (std::vector<size_t>{0}));
    EXPECT_EQ(one.ReorderedPixels, 5u);
}

TEST(RecordView, ImagesOfOtherSidesMarkNoPixels) {
    // 6 x 1 against 3 x 2: the same number of pixels and the same pixel bytes, so only the sides
    // can tell the images apart. Without equal sides a pixel has no counterpart, and no marks are
    // made at all.
    const Bytes wide = RecordHeader(6, 6, 6, 1, 0).Raw(PatternBytes(6, 1)).Zeros(768).Build();
    const TRecordView view = CompareRecordSides(Side("b", Bitmap(PatternBytes(6, 1))), Side("b", wide));
    EXPECT_EQ(view.Kind, TRecordViewKind::Image);
    EXPECT_EQ(view.Original.Image.Width, 3);
    EXPECT_EQ(view.Modified.Image.Width, 6);
    EXPECT_TRUE(view.DifferentPixels.empty());
}

// Lines are matched in order, so "kept" survives between changes, and where lines are replaced the
// removed ones come before the added ones. The last "tail" lacks its newline on one side and still
// counts as the same line.
TEST(RecordView, TextDiffKeepsTheSharedLines) {
    using C = TTextDiffLine::TChange;
    const std::vector<TTextDiffLine> lines =
        DiffLines(TextBytes("head\nold 1\nkept\nold 2\ntail\n"), TextBytes("head\nkept\nnew\nnew 2\ntail"));
    std::vector<std::pair<C, std::string>> got;
    for (const auto& line : lines) got.emplace_back(line.Change, line.Text);
    const std::vector<std::pair<C, std::string>> expected = {
        {C::Same, "head"}, {C::Removed, "old 1"}, {C::Same, "kept"}, {C::Removed, "old 2"},
        {C::Added, "new"}, {C::Added, "new 2"},   {C::Same, "tail"}};
    EXPECT_EQ(got, expected);

    // Bytes above 127, tabs and line ends pass as text, and so does the byte 0x1A at the very end.
    // A zero byte, or 0x1A with more behind it, makes the data binary.
    EXPECT_TRUE(LooksLikeText(TextBytes("caf\xe9\tend\r\n\x1a")));
    EXPECT_FALSE(LooksLikeText(TextBytes(std::string_view("a\0b", 3))));
    EXPECT_FALSE(LooksLikeText(TextBytes("\x1a then more")));
}

TEST(RecordView, BytesDifferInRunsAndTheTailOfTheLongerSideIsOne) {
    using R = std::vector<TByteRun>;
    // Each run is a start and a length. Bytes 1 and 2 differ, 3 and 4 agree, and the two extra
    // bytes at 5 form a run of their own. Below, byte 1 differs and the tail starts at 2, so they
    // join into one run of 2.
    EXPECT_EQ(DifferentByteRuns(Bytes{1, 2, 3, 4, 5}, Bytes{1, 9, 9, 4, 5, 6, 7}), (R{{1, 2}, {5, 2}}));
    EXPECT_EQ(DifferentByteRuns(Bytes{1, 2}, Bytes{1, 3, 4}), (R{{1, 2}})) << "a run reaching the tail takes it";
    EXPECT_EQ(DifferentByteRuns(Bytes{1, 2, 3}, Bytes{}), (R{{0, 3}}));
    EXPECT_TRUE(DifferentByteRuns(Bytes{1, 2}, Bytes{1, 2}).empty());
}

TEST(RecordView, SoundsAreToldByTheirWaveFormat) {
    const TKtEntryContext snd{TKtArchiveFamily::Snd, 0, 40};
    const auto side = [&](const Bytes& bytes) { return DecodeRecordSide(DetectRecord(snd, "s", bytes), bytes); };
    // At 22050 samples a second and one byte a sample, 22050 bytes last 1.00 s and 11025 last 0.50
    // s. The first difference is at 4 because both files begin with the four letters RIFF and
    // their size follows.
    const TRecordView view = CompareRecordSides(side(Wave(22050, 1)), side(Wave(11025, 2)));
    EXPECT_EQ(view.Kind, TRecordViewKind::Sound);
    ASSERT_TRUE(view.Original.Sound);
    EXPECT_EQ(DescribeWave(*view.Original.Sound), "1.00 s, PCM, 22050 Hz, 8-bit, mono");
    EXPECT_EQ(DescribeWave(*view.Modified.Sound), "0.50 s, PCM, 22050 Hz, 8-bit, mono");
    EXPECT_EQ(view.DifferentBytes.front().At, 4) << "the RIFF sizes differ first";

    Bytes cut = Wave(1000, 1);
    // The header still speaks of 1000 bytes of samples. The format must be read all the same and
    // give the 500 that are left, so a length shown never exceeds the data.
    cut.resize(cut.size() - 500);  // the data chunk claims more than there is
    ASSERT_TRUE(ReadWaveFormat(cut));
    EXPECT_EQ(ReadWaveFormat(cut)->DataBytes, 500);
    EXPECT_FALSE(ReadWaveFormat(TextBytes("RIFF\x04\0\0\0WAVE"))) << "no format chunk";
    // One side is a sound and the other is not, so there is no common form to show and the bytes
    // are compared.
    EXPECT_EQ(CompareRecordSides(side(Wave(10)), side(PatternBytes(10, 1))).Kind, TRecordViewKind::Binary)
        << "a sound replaced by something else";
}

// Records of a few times what a side holds: it keeps their first bytes and
// counts the rest, which is still read to its end.
TEST(RecordView, ALargeRecordKeepsItsFirstBytesCountsTheRestAndFailsOnDamagePastThem) {
    constexpr int64_t kSize = 3 * kHeldRecordBytes;
    // Byte n of the content is n % 251. Past the held bytes, each piece also has its first byte
    // set to changeFrom, so records made with 0 and 7 agree in all that a side keeps and differ
    // only after it.
    const auto counting = [](uint8_t changeFrom) {
        return [changeFrom](int64_t at, std::span<uint8_t> piece) {
            for (size_t i = 0; i < piece.size(); ++i)
                piece[i] = static_cast<uint8_t>((at + static_cast<int64_t>(i)) % 251);
            if (at >= kHeldRecordBytes) piece[0] = changeFrom;
        };
    };
    const Bytes record = PackedDataRecord("big.bin", PackedPieces(kSize, counting(0)), kSize);
    const TRecordSide side = Side("big.bin", record);
    ASSERT_TRUE(side.Decoded()) << side.Failure;
    EXPECT_EQ(side.ContentSize, kSize);
    ASSERT_EQ(static_cast<int64_t>(side.Content.size()), kHeldRecordBytes);
    EXPECT_EQ(side.Content.back(), (kHeldRecordBytes - 1) % 251);
    EXPECT_EQ(side.Stored, record) << "the packed record is smaller than what a side holds";

    // Alike in the bytes held, different after them: no difference to show,
    // but both sides say they are cut.
    const TRecordView view =
        CompareRecordSides(side, Side("big.bin", PackedDataRecord("big.bin", PackedPieces(kSize, counting(7)), kSize)));
    EXPECT_EQ(view.Kind, TRecordViewKind::Binary);
    EXPECT_FALSE(view.FirstDifference);
    EXPECT_TRUE(view.Original.ContentCut() && view.Modified.ContentCut());

    Bytes damaged = record;
    std::fill(damaged.end() - 16, damaged.end() - 4, uint8_t{0xFF});  // in the packed stream, far past 4 MiB of content
    const TRecordSide broken = Side("big.bin", damaged);
    // The damage lies far behind the bytes a side keeps, so it is noticed only by unpacking to the
    // end. Content unpacked before the failure is dropped, and the stored record stays for
    // comparing.
    EXPECT_FALSE(broken.Failure.empty());
    EXPECT_TRUE(broken.Content.empty());
    EXPECT_EQ(broken.Stored, damaged);

    const TKtEntryContext snd{TKtArchiveFamily::Snd, 0, 40};
    // Unlike the shortened wave above, this record really has all its samples. Only the side holds
    // fewer, so the length must not shrink to what was kept.
    const Bytes wave = Wave(static_cast<size_t>(kSize), 1);
    const TRecordSide sound = DecodeRecordSide(DetectRecord(snd, "s", wave), wave);
    ASSERT_TRUE(sound.Sound);
    EXPECT_EQ(sound.Sound->DataBytes, kSize) << "the length from the header, not from the bytes held";
    EXPECT_TRUE(sound.ContentCut());
}

// An entry the table packs, damaged at its end or at its start: the viewer
// shows why, with the bytes as far as they unpack, or else as stored.
TEST(RecordView, AnEntryWhosePackingFailsShowsWhyWithItsFirstBytes) {
    constexpr int64_t kSize = 3 * kHeldRecordBytes;
    // The first byte of a piece is its offset divided by 65536, a value the checks below can look
    // for in the unpacked bytes.
    const Bytes packed =
        PackedPieces(kSize, [](int64_t at, std::span<uint8_t> piece) { piece[0] = static_cast<uint8_t>(at >> 16); });
    // Two copies of one stream: the first is spoilt near its end, after far more than a side holds
    // has unpacked, the second from its third byte, so that nothing does.
    Bytes lateDamage = packed, earlyDamage = packed;
    std::fill(lateDamage.end() - 16, lateDamage.end() - 4, uint8_t{0xFF});
    std::fill(earlyDamage.begin() + 2, earlyDamage.begin() + 64, uint8_t{0xFF});
    TempDir dir;
    const std::string path = dir / "data.lod";
    WriteFileBytes(path, OldLod({{"late.bin", lateDamage, static_cast<int32_t>(kSize), true},
                                 {"early.bin", earlyDamage, static_cast<int32_t>(kSize), true}}));

    // The same file serves as original and modified, since only the modified side is looked at.
    const TRecordSide late = ReadRecordView(path, path, "late.bin").Modified;
    EXPECT_FALSE(late.Failure.empty());
    EXPECT_EQ(static_cast<int64_t>(late.Stored.size()), kHeldRecordBytes) << "unpacked as far as it goes";
    EXPECT_EQ(late.StoredSize, kSize);
    // Offset 65536 holds 1 only in the unpacked data, which shows that Stored is the unpacked
    // start and not the packed bytes of the entry. StoredSize likewise is the full unpacked size.
    EXPECT_EQ(late.Stored[1 << 16], 1);

    const TRecordSide early = ReadRecordView(path, path, "early.bin").Modified;
    EXPECT_FALSE(early.Failure.empty());
    EXPECT_EQ(early.Stored, earlyDamage) << "nothing unpacks: the stored bytes";
    EXPECT_FALSE(early.StoredCut());
}

TEST(RecordView, TextIsShownFromItsFirstLinesWithinItsFirstBytes) {
    std::string manyLines;
    // Each line is 8 bytes with its line end, hence the kMostTextLines * 8 expected below. This
    // case tests the line limit only while that product stays within kMostTextBytes.
    for (size_t i = 0; i < kMostTextLines + 100; ++i) manyLines += "a line\r\n";
    // A single line of twice the byte limit: it is cut in its middle at kMostTextBytes and still
    // counts as one line.
    const std::string oneLine(2 * kMostTextBytes, 'x');
    const struct {
        std::string label, text;
        size_t lines, shownBytes;
    } cases[] = {
        {"many lines", manyLines, kMostTextLines, kMostTextLines * 8},
        {"one long line", oneLine, 1, kMostTextBytes},
        {"a short text", "one\ntwo", 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TRecordView view = CompareRecordSides(TRecordSide{}, Side("t.txt", DataRecord(c.text)));
        EXPECT_EQ(view.Kind, TRecordViewKind::Text);
        EXPECT_EQ(view.Lines.size(), c.lines);
        EXPECT_EQ(view.Modified.Content.size(), c.shownBytes);
        EXPECT_EQ(view.Modified.ContentCut(), c.shownBytes < c.text.size());
    }
}

TEST(RecordView, ReadsBothArchivesByName) {
    TempDir dir;
    const std::string original = dir / "original.lod";
    const std::string modified = dir / "modified.lod";
    WriteFileBytes(original, OldLod({{"a.txt", TextBytes("one\ntwo\n")}}));
    WriteFileBytes(modified, OldLod({{"a.txt", TextBytes("one\n2\n")}, {"d.bin", Bytes{0, 1, 2}}}));

    const TRecordView changed = ReadRecordView(original, modified, "a.txt");
    EXPECT_EQ(changed.Kind, TRecordViewKind::Text);
    // "one" is shared, and "two" replaced by "2" gives a removed and an added line: three in all.
    EXPECT_EQ(changed.Lines.size(), 3u);
    const TRecordView added = ReadRecordView(original, modified, "d.bin");
    EXPECT_TRUE(added.IsNew());
    EXPECT_EQ(added.Kind, TRecordViewKind::Binary);
    EXPECT_EQ(added.Modified.Content, (Bytes{0, 1, 2}));
    // A name the modified archive lacks too leaves nothing to show, so reading it is an error and
    // not an empty view.
    EXPECT_THROW(ReadRecordView(original, modified, "gone"), Exception);
}

// Of entries that share a name, the viewer reads the one listed, against
// the original's the comparison held it against; the name alone is the
// first in table order.
TEST(RecordView, ReadsTheListedEntryOfASharedName) {
    TempDir dir;
    const std::string original = dir / "original.lod";
    const std::string modified = dir / "modified.lod";
    WriteFileBytes(original, OldLod({{"h.txt", TextBytes("one\n")}, {"h.txt", TextBytes("two\n")}}));
    // The second entry is spelled H.TXT, and the lookups below all ask for h.txt, so names must
    // match whatever their case. Index 1 is paired with the original's second entry, not its
    // first.
    WriteFileBytes(modified, OldLod({{"h.txt", TextBytes("one\n")}, {"H.TXT", TextBytes("2\n")}}));
    struct Case {
        int32_t index;
        Bytes original, modified;
    };
    // The index counts in the modified archive's table. -1 gives no entry, and 7 is past the table
    // of two; both fall back to the first entry of the name.
    const Case cases[] = {
        {1, TextBytes("two\n"), TextBytes("2\n")},
        {0, TextBytes("one\n"), TextBytes("one\n")},
        {-1, TextBytes("one\n"), TextBytes("one\n")},
        {7, TextBytes("one\n"), TextBytes("one\n")},  // no longer there: the name's entry
    };
    for (const Case& c : cases) {
        const TRecordView view = ReadRecordView(original, modified, "h.txt", c.index);
        EXPECT_EQ(view.Original.Content, c.original) << c.index;
        EXPECT_EQ(view.Modified.Content, c.modified) << c.index;
    }
}

// A 3 x 1 sprite drawn with palette number: columns 0 to 2 hold 1 2 1.
Bytes Sprite(int32_t palette) {
    // The length 3 is that of the run before packing, one byte for each of the columns 0 to 2,
    // both ends included. The row record gives those columns and offset 0 into the run.
    ByteBuilder sprite;
    sprite.Name("s", 16).U16(3).U16(1).I32(palette).U16(0).U16(1).U32(3);
    sprite.U16(0).U16(2).U32(0);
    return sprite.Raw(Compress({1, 2, 1})).Build();
}

TEST(RecordView, SpritesTakeTheirPalettesByNumberFromABitmapsArchive) {
    const TKtEntryContext sprites{TKtArchiveFamily::Lod, 3, 16};
    const auto side = [&](int32_t palette) {
        const Bytes bytes = Sprite(palette);
        return DecodeRecordSide(DetectRecord(sprites, "s", bytes), bytes);
    };
    TempDir dir;
    const std::string bitmaps = dir / "bitmaps.lod";
    const std::string viewed = dir / "sprites.lod";
    // pal001 and pal002 differ in entry 2 only.
    WriteFileBytes(bitmaps,
                   NewLod("QVVI", "bitmaps", {{"pal001", PaletteRecord(2, 1)}, {"pal002", PaletteRecord(2, 2)}}));
    WriteFileBytes(viewed, NewLod("QVVI", "sprites", {}));
    // This archive of another type and the file that is no archive at all lie in the same folder,
    // so the search must pass over both without failing and return bitmaps.lod alone.
    WriteFileBytes(dir / "other.lod", NewLod("QVVI", "icons", {}));
    WriteFileBytes(dir / "broken.lod", TextBytes("not an archive"));

    ASSERT_EQ(BitmapsArchivesBeside(viewed), std::vector<std::string>{bitmaps});
    const TSpritePalette one = ReadSpritePalette(bitmaps, 1);
    // The number is padded to three digits to make the name, 1 to pal001. A palette that is
    // missing, like 9 below, is no error: the note says what is shown in its place.
    EXPECT_EQ(one.Note, "pal001 from bitmaps.lod");
    EXPECT_EQ(ReadSpritePalette(bitmaps, 9).Note, "pal009 is not in bitmaps.lod: shown as a grey ramp");
    EXPECT_EQ(ReadSpritePalette("", 1).Colours, GreyRamp());

    const auto lookup = [&](int32_t number) { return ReadSpritePalette(bitmaps, number).Colours; };
    // Sprites carry only a palette number, so their colours are filled in after the comparison,
    // through lookup, and the differences then follow from the colours.
    const TRecordView samePalette = WithSpritePalettes(CompareRecordSides(side(1), side(1)), lookup);
    EXPECT_EQ(samePalette.Kind, TRecordViewKind::Image);
    EXPECT_EQ(samePalette.Modified.Image.Palette, one.Colours);
    EXPECT_TRUE(Marked(samePalette.DifferentPixels).empty());
    const TRecordView otherPalette = WithSpritePalettes(CompareRecordSides(side(1), side(2)), lookup);
    // The pixels are 1 2 1 on both sides and the palettes differ only in entry 2, so just the
    // middle pixel, position 1, changes colour.
    EXPECT_EQ(Marked(otherPalette.DifferentPixels), (std::vector<size_t>{1})) << "index 2 drawn in another colour";
    EXPECT_EQ(Marked(otherPalette.DifferentPaletteEntries), (std::vector<size_t>{2}));
}

}  // namespace
}  // namespace vantelm::test
