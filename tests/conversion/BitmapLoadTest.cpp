// Loading BMP files: formats, the image size field, and headers that claim
// more than the file holds.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <random>

#include "archive/imaging/BitmapLoad.h"
#include "archive/imaging/BmpHeader.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

std::unique_ptr<TKtBitmap> Load(const Bytes& file) { return LoadBitmap(*MemoryStreamOf(file)); }

std::vector<uint32_t> Sequence(size_t count, uint32_t modulo) {
    std::vector<uint32_t> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<uint32_t>((i * 5 + 3) % modulo);
    return values;
}

TEST(LoadBitmapTest, EightBitFileKeepsItsPaletteAndIndicesExactly) {
    // 252 entries, as files with fewer than 256 colours have them.
    const auto palette = RampPalette(252);
    const auto indices = Sequence(7 * 5, 252);
    for (bool topDown : {false, true}) {
        BmpBuilder bmp(7, 5, 8);
        bmp.Palette(palette).Pixels(indices);
        if (topDown) bmp.TopDown();
        const auto bitmap = Load(bmp.Build());
        EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf8bit);
        EXPECT_TRUE(bitmap->Has8BitsPerPixel());
        const QList<QRgb> loaded = bitmap->Palette();
        EXPECT_EQ(std::vector<QRgb>(loaded.begin(), loaded.end()), palette);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(bitmap->Row(y)[x], indices[y * 7 + x]) << x << "," << y;
    }
}

TEST(LoadBitmapTest, FourBitFileIsNotAnEightBitBitmap) {
    // Qt hands a 4-bit file over as an 8-bit indexed image; only the file's
    // bit count tells it apart.
    const auto palette = RampPalette(16);
    const auto bitmap = Load(BmpBuilder(5, 3, 4).Palette(palette).Pixels(Sequence(15, 16)).Build());
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_FALSE(bitmap->Has8BitsPerPixel());
    std::vector<QRgb> expected;
    for (uint32_t i : Sequence(15, 16)) expected.push_back(palette[i] & 0xFFFFFF);
    EXPECT_EQ(ColoursOf(*bitmap), expected);
}

TEST(LoadBitmapTest, TrueColourAndOneBitFilesKeepTheirColours) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 6 * 4; ++i) colours.push_back((i * 0x0A1B2Cu) & 0xFFFFFF);
    for (uint16_t bits : {24, 32}) {
        const auto bitmap = Load(BmpBuilder(6, 4, bits).Pixels(colours).Build());
        EXPECT_EQ(bitmap->PixelFormat(), bits == 24 ? TPixelFormat::pf24bit : TPixelFormat::pf32bit);
        EXPECT_EQ(ColoursOf(*bitmap), std::vector<QRgb>(colours.begin(), colours.end())) << bits;
    }
    const std::vector<QRgb> blackWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const auto mono = Load(BmpBuilder(9, 2, 1).Palette(blackWhite).Pixels(Sequence(18, 2)).Build());
    EXPECT_EQ(mono->PixelFormat(), TPixelFormat::pf1bit);
    std::vector<QRgb> expected;
    for (uint32_t i : Sequence(18, 2)) expected.push_back(blackWhite[i] & 0xFFFFFF);
    EXPECT_EQ(ColoursOf(*mono), expected);
}

TEST(LoadBitmapTest, SixteenBitFileIsFifteenBitWithItsWordsKept) {
    const auto bitmap = Load(BmpBuilder(2, 1, 16).Pixels({0xF80000, 0x0008F8}).Build());
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf15bit);
    // 0x7C00 (red 31) and 0x001F | 1 << 5 (green 1, blue 31), little-endian.
    EXPECT_EQ(Bytes(bitmap->Row(0).begin(), bitmap->Row(0).end()), (Bytes{0x00, 0x7C, 0x3F, 0x00}));
}

TEST(LoadBitmapTest, RunLengthEncodedFileLoads) {
    // Row 0 (the bottom one): three of index 1, then absolute 2 0 2; end of bitmap.
    const Bytes encoded = {3, 1, 0, 3, 2, 0, 2, 0, 0, 0, 0, 1};
    const auto bitmap = Load(BmpBuilder(6, 1, 8).Palette(RampPalette(4)).Rle8(encoded).Build());
    EXPECT_TRUE(bitmap->Has8BitsPerPixel());
    EXPECT_EQ(Bytes(bitmap->Row(0).begin(), bitmap->Row(0).end()), (Bytes{1, 1, 1, 2, 0, 2}));
}

TEST(LoadBitmapTest, PixelsThatRunsSkipAreZero) {
    // 6 x 3, rows bottom-up: row 2 two of index 4 and an early end of line;
    // row 1 a delta of 3 right and 1 up, one of index 5 at (3, 0), end of bitmap.
    const Bytes encoded = {2, 4, 0, 0, 0, 2, 3, 1, 1, 5, 0, 1};
    const Bytes file = BmpBuilder(6, 3, 8).Palette(RampPalette(8)).Rle8(encoded).Build();
    for (int load = 0; load < 3; ++load) {
        const auto bitmap = Load(file);
        EXPECT_EQ(Bytes(bitmap->Row(2).begin(), bitmap->Row(2).end()), (Bytes{4, 4, 0, 0, 0, 0}));
        EXPECT_EQ(Bytes(bitmap->Row(1).begin(), bitmap->Row(1).end()), (Bytes{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Bytes(bitmap->Row(0).begin(), bitmap->Row(0).end()), (Bytes{0, 0, 0, 5, 0, 0}));
    }
}

TEST(LoadBitmapTest, WrongImageSizeFieldOfAnUncompressedFileDoesNotMatter) {
    const auto indices = Sequence(4 * 4, 3);
    Bytes file = BmpBuilder(4, 4, 8).Palette(RampPalette(3)).Pixels(indices).Build();
    for (int32_t wrong : {1, 7, 0x7FFFFFFF, -1}) {
        ByteBuilder patched;
        patched.Raw(file).PatchI32(BmpBuilder::kImageSizeAt, wrong);
        const auto bitmap = Load(patched.Build());
        EXPECT_EQ(bitmap->Row(3)[1], indices[13]) << wrong;
    }
}

TEST(LoadBitmapTest, OsTwoFileKeepsThePaletteWhereALongerHeaderHasItsImageSize) {
    // Behind the 12-byte header, file bytes 30..37 are palette entries 1 to 3
    // (three bytes each from offset 26). With bytes 30..33 zero they read as
    // an uncompressed image, and entries 2 and 3 as an image size to clear.
    auto palette = RampPalette(256);
    palette[1] = qRgb(0, 0, 0x80);  // green and red at 30, 31
    palette[2] = qRgb(0x90, 0, 0);  // blue and green at 32, 33; red at 34
    palette[3] = qRgb(10, 20, 30);  // 35..37
    const std::vector<uint32_t> indices = {0, 1, 2, 3};
    const Bytes file = BmpBuilder(4, 1, 8).Os2().Palette(palette).Pixels(indices).Build();
    ASSERT_EQ(Slice(file, 30, 4), (Bytes{0, 0, 0, 0}));
    const auto bitmap = Load(file);
    std::vector<QRgb> expected;
    for (uint32_t i : indices) expected.push_back(palette[i] & 0xFFFFFF);
    EXPECT_EQ(ColoursOf(*bitmap), expected);
}

TEST(LoadBitmapTest, BitmapInTheMiddleOfAStreamLoadsFromThePosition) {
    const Bytes file = BmpBuilder(3, 2, 8).Palette(RampPalette(8)).Pixels({1, 2, 3, 4, 5, 6}).Build();
    auto stream = MemoryStreamOf(ByteBuilder().Text("leading bytes").Raw(file).Text("trailing").Build());
    stream->SetPosition(13);
    TKtBitmap into;
    EXPECT_EQ(LoadBitmap(*stream, &into), nullptr);
    EXPECT_EQ(into.Row(1)[2], 6);
}

// A file stream that counts its reads: each is a system call.
class CountingFileStream : public TFileStream {
public:
    explicit CountingFileStream(const std::string& path) : TFileStream(path, fmOpenRead) {}
    int64_t Read(void* buffer, int64_t count) override {
        ++Reads;
        return TFileStream::Read(buffer, count);
    }
    int64_t Reads = 0;
};

TEST(LoadBitmapTest, RunLengthEncodedFileIsReadInBlocksAndTheStreamLeftWhereTheBitmapEnds) {
    // 300 x 300 in runs of one pixel: about 180 KB that Qt takes a byte at a time.
    constexpr int32_t kSide = 300;
    Bytes encoded;
    std::vector<uint8_t> expected;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const auto index = static_cast<uint8_t>((x * 3 + y) % 7);
            encoded.insert(encoded.end(), {1, index});
            expected.push_back(index);
        }
        encoded.insert(encoded.end(), {0, static_cast<uint8_t>(y + 1 == kSide ? 1 : 0)});
    }
    const Bytes file = BmpBuilder(kSide, kSide, 8).Palette(RampPalette(7)).Rle8(encoded).Build();
    const TempDir dir;
    const std::string path = dir / "runs.bmp";
    WriteFileBytes(path, ByteBuilder().Text("lead").Raw(file).Text("trailing").Build());

    CountingFileStream stream(path);
    stream.SetPosition(4);
    const auto bitmap = LoadBitmap(stream);
    EXPECT_LE(stream.Reads, 40) << "reads grow with the file's size over a block, not with its bytes";
    EXPECT_EQ(stream.Position(), 4 + static_cast<int64_t>(file.size()));
    // Rows are stored bottom-up.
    for (int32_t y = 0; y < kSide; y += 37)
        for (int32_t x = 0; x < kSide; x += 11)
            ASSERT_EQ(bitmap->Row(kSide - 1 - y)[x], expected[static_cast<size_t>(y * kSide + x)]) << x << "," << y;
}

// QImage's own == looks indices up in the colour table, and indices past
// its end are what this compares too.
bool SameIndexedImage(const QImage& a, const QImage& b) {
    if (a.format() != QImage::Format_Indexed8 || b.format() != a.format() || a.size() != b.size() ||
        a.colorTable() != b.colorTable())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width())) != 0) return false;
    return true;
}

// Random RLE8 files, with every way of ending the last row and palettes of
// every length: the bitmap and where the stream is left must be what Qt's
// reader makes of them. A few are damaged (a byte changed, cut short) and
// must only load or be refused.
TEST(LoadBitmapTest, RunLengthEncodedFilesLoadAsQtReadsThem) {
    std::mt19937 random(17);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        const auto width = static_cast<int32_t>(1 + below(40)), height = static_cast<int32_t>(1 + below(12));
        Bytes encoded;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width;) {
                const auto count = static_cast<uint8_t>(std::min<uint32_t>(1 + below(12), width - x));
                if (count >= 3 && below(3) == 0) {  // absolute, padded to a word
                    encoded.insert(encoded.end(), {0, count});
                    for (int i = 0; i < count; ++i) encoded.push_back(static_cast<uint8_t>(below(256)));
                    if (count % 2 == 1) encoded.push_back(0);
                } else {
                    encoded.insert(encoded.end(), {count, static_cast<uint8_t>(below(256))});
                }
                x += count;
            }
            const bool last = y + 1 == height;
            const uint32_t ending = below(4);  // end of line, end of bitmap, both, nothing (last row only)
            if (!last || ending == 0 || ending == 2) encoded.insert(encoded.end(), {0, 0});
            if (last && (ending == 1 || ending == 2)) encoded.insert(encoded.end(), {0, 1});
        }
        const uint32_t damage = below(8);
        if (damage == 0) encoded[below(static_cast<uint32_t>(encoded.size()))] = static_cast<uint8_t>(below(4));
        if (damage == 1) encoded.resize(below(static_cast<uint32_t>(encoded.size())));
        const int entries = below(2) == 0 ? 256 : static_cast<int>(1 + below(256));
        Bytes file = BmpBuilder(width, height, 8).Palette(RampPalette(entries)).Rle8(encoded).Build();
        file.insert(file.end(), {'t', 'a', 'i', 'l'});

        QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage byQt;
        const bool qtRead = QImageReader(&buffer, "bmp").read(&byQt);
        auto stream = MemoryStreamOf(file);
        if (damage <= 1) {
            // Qt leaves the pixels that damaged runs never reach as its
            // memory held them: only that it loads or refuses is certain.
            try {
                LoadBitmap(*stream);
            } catch (const EInvalidGraphic&) {
            }
            continue;
        }
        const std::unique_ptr<TKtBitmap> ours = LoadBitmap(*stream);
        ASSERT_TRUE(qtRead) << "round " << round;
        ASSERT_TRUE(SameIndexedImage(ours->Image(), byQt)) << "round " << round;
        ASSERT_EQ(stream->Position(), buffer.pos()) << "round " << round;
        ++decoded;
    }
    EXPECT_GT(decoded, 2000);
}

TEST(LoadBitmapTest, FailureLeavesTheGivenBitmapAsItWas) {
    TKtBitmap into = IndexedBitmap(2, 1, RampPalette(2), {1, 0});
    EXPECT_THROW(LoadBitmap(*MemoryStreamOf(TextBytes("BM but nothing else")), &into), EInvalidGraphic);
    EXPECT_EQ(into.Width(), 2);
    EXPECT_EQ(into.Row(0)[0], 1);
}

// Headers that no bitmap has, or that claim more pixels than the file holds.
struct BadHeader {
    const char* what;
    Bytes file;
};
void PrintTo(const BadHeader& header, std::ostream* out) { *out << header.what; }

Bytes WithField(Bytes file, size_t at, int32_t value) { return ByteBuilder().Raw(file).PatchI32(at, value).Build(); }

Bytes Claiming(int32_t width, int32_t height, uint16_t bits, uint32_t compression, size_t fileSize) {
    Bytes file = ByteBuilder()
                     .Text("BM")
                     .U32(static_cast<uint32_t>(fileSize))
                     .U32(0)
                     .U32(54)
                     .U32(40)
                     .I32(width)
                     .I32(height)
                     .U16(1)
                     .U16(bits)
                     .U32(compression)
                     .U32(0)
                     .U32(0)
                     .U32(0)
                     .U32(0)
                     .U32(0)
                     .Build();
    file.resize(fileSize, 0x11);
    return file;
}

// A memory stream that notes how far into it anything has read.
class ReadWatchStream : public TMemoryStream {
public:
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t got = TMemoryStream::Read(buffer, count);
        FurthestRead = std::max(FurthestRead, Position());
        return got;
    }
    int64_t FurthestRead = 0;
};

class BadHeaderTest : public ::testing::TestWithParam<BadHeader> {};

TEST_P(BadHeaderTest, FailsAsAnInvalidBitmapBeforeQtReadsAnything) {
    // Qt allocates the image right after the palette, which follows the
    // 54 bytes of headers: a load refused before the palette is read has
    // taken no pixel memory.
    ReadWatchStream stream;
    stream.WriteBuffer(GetParam().file.data(), static_cast<int64_t>(GetParam().file.size()));
    stream.SetPosition(0);
    try {
        LoadBitmap(stream);
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
    EXPECT_LE(stream.FurthestRead, 54);
}

const Bytes kGood = BmpBuilder(8, 8, 24).Build();  // 54 + 8 rows of 24 bytes

INSTANTIATE_TEST_SUITE_P(
    Headers, BadHeaderTest,
    ::testing::Values(
        BadHeader{"empty", {}}, BadHeader{"not BM", WithField(kGood, 0, 0x4D42 << 8)},
        BadHeader{"cut inside the info header", Slice(kGood, 0, 30)},
        BadHeader{"unknown info header size", WithField(kGood, 14, 41)},
        BadHeader{"zero width", WithField(kGood, 18, 0)}, BadHeader{"negative width", WithField(kGood, 18, -8)},
        BadHeader{"zero height", WithField(kGood, 22, 0)}, BadHeader{"bit count 7", WithField(kGood, 28, 7)},
        BadHeader{"bit count 64", WithField(kGood, 28, 64)}, BadHeader{"RLE8 on 24 bits", WithField(kGood, 30, 1)},
        BadHeader{"JPEG compression", WithField(kGood, 30, 4)},
        BadHeader{"one row short", Slice(kGood, 0, kGood.size() - 24)},
        BadHeader{"pixels start past the end", WithField(kGood, 10, 1000)},
        BadHeader{"100000 x 100000 in 100 bytes", Claiming(100000, 100000, 24, 0, 100)},
        // Below Qt's own allocation limit: only our check keeps Qt from taking 16 MB
        // and handing back an image made up of nothing.
        BadHeader{"4000 x 4000 in 2 KB", Claiming(4000, 4000, 8, 0, 2048)},
        BadHeader{"top-down 100000 x 100000", Claiming(100000, -100000, 8, 0, 100)},
        BadHeader{"lowest height", Claiming(1, INT32_MIN, 8, 0, 100)},
        BadHeader{"widest 32-bit rows", Claiming(0x7FFFFFFF, 1, 32, 0, 100)},
        BadHeader{"RLE8 4000 x 4000 in 1000 bytes", Claiming(4000, 4000, 8, 1, 1000)},
        BadHeader{"RLE4 30000 x 30000 in 64 KB", Claiming(30000, 30000, 4, 2, 65536)}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(BmpHeaderTest, PixelBoundsAreExactForRowsAndRuns) {
    // Uncompressed: 5 pixels of 24 bits pad to 16 bytes a row.
    const Bytes rows = Claiming(5, 3, 24, 0, 54 + 48);
    EXPECT_EQ(ReadBmpHeader(rows, 54 + 48).Width, 5);
    EXPECT_THROW(ReadBmpHeader(rows, 54 + 47), EInvalidGraphic);
    // RLE: 255 pixels for every two bytes after the headers.
    const Bytes runs = Claiming(255, 4, 8, 1, 54 + 8);
    EXPECT_EQ(ReadBmpHeader(runs, 54 + 8).Height, 4);
    EXPECT_THROW(ReadBmpHeader(runs, 54 + 7), EInvalidGraphic);
}

}  // namespace
}  // namespace vantelm::test
