// Reduction to 8 bits per pixel, the smaller levels and the nearest colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "archive/imaging/KtGraphics.h"
#include "archive/imaging/PaletteRefinement.h"
#include "archive/imaging/WuPalette.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

// Checks colour reduction by turning indexed results back into colours and comparing them with the
// source, exactly where the colours fit in a palette and by squared error where they do not. The
// palette steps behind it, WuPalette for a first palette and RefinePalette to improve it, are also
// tested alone on 32-bit images. Smaller levels are compared with block averages worked out here,
// matched by a plain full search. That same search is the measure for TKtNearestColour, on which
// the error sums rely. Generated pixels use fixed seeds, so runs repeat.
std::vector<uint8_t> IndicesOf(const TKtBitmap& bitmap) {
    Bytes indices(static_cast<size_t>(bitmap.Width()) * bitmap.Height());
    BitmapToBuffer(indices, bitmap);
    return indices;
}

// Drops the alpha byte, because the source colours in these tests are kept without it and a set
// alpha would make equal colours differ.
std::vector<QRgb> ColoursThroughPalette(const TKtBitmap& indexed) {
    const QList<QRgb> palette = indexed.Palette();
    std::vector<QRgb> colours;
    for (uint8_t i : IndicesOf(indexed)) colours.push_back(palette.at(i) & 0xFFFFFF);
    return colours;
}

// The nearest entry by a full search, the first of equals.
uint8_t NearestByFullSearch(const std::vector<QRgb>& palette, int red, int green, int blue) {
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - red, dg = qGreen(palette[i]) - green, db = qBlue(palette[i]) - blue;
        // Strictly less keeps the earlier entry on a tie. The largest distance, 3 x 255 x 255 =
        // 195075, is far below the starting value.
        if (dr * dr + dg * dg + db * db < bestDistance) {
            bestDistance = dr * dr + dg * dg + db * db;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

TEST(ReduceTo8BitTest, EightBitBitmapKeepsPaletteAndIndicesEvenWithRepeatedColours) {
    // Entries 0 and 2 are the same colour: a remap by colour would merge them.
    std::vector<QRgb> palette = {qRgb(5, 5, 5), qRgb(200, 0, 0), qRgb(5, 5, 5)};
    const TKtBitmap source = IndexedBitmap(3, 2, palette, {2, 0, 1, 1, 2, 0});
    const TKtBitmap reduced = ReduceTo8Bit(source);
    // Comparing palette and indices, not colours, is what shows a merge: index 2 turned into 0
    // would still look the same.
    EXPECT_EQ(reduced.Palette(), source.Palette());
    EXPECT_EQ(IndicesOf(reduced), (Bytes{2, 0, 1, 1, 2, 0}));
}

TEST(ReduceTo8BitTest, AtMost256ColoursComeThroughExactly) {
    // 256 distinct colours in a scattered order, and a 4-bit file.
    std::vector<QRgb> pixels;
    for (uint32_t i = 0; i < 32 * 16; ++i) {
        // 97 is odd, so 256 steps in a row hit each value once and the 512 pixels use every colour
        // twice. For i = 3, 291 % 256 gives c = 35 and the colour (35, 220, 15).
        const uint32_t c = (i * 97) % 256;
        pixels.push_back(qRgb(static_cast<int>(c), static_cast<int>(255 - c), static_cast<int>((c * 37) & 0xFF)) &
                         0xFFFFFF);
    }
    const TKtBitmap trueColour = TrueColourBitmap(32, 16, pixels);
    const TKtBitmap reduced = ReduceTo8Bit(trueColour);
    EXPECT_TRUE(reduced.Has8BitsPerPixel());
    EXPECT_EQ(reduced.Palette().size(), 256);
    EXPECT_EQ(ColoursThroughPalette(reduced), pixels);

    std::vector<uint32_t> nibbles;
    // 21 pixels run through all 16 indices and then 0 to 4. Seven pixels of 4 bits end in half a
    // byte, so the rows also test loading an odd width.
    for (uint32_t i = 0; i < 7 * 3; ++i) nibbles.push_back(i % 16);
    const auto fourBit =
        LoadBitmap(*MemoryStreamOf(BmpBuilder(7, 3, 4).Palette(RampPalette(16)).Pixels(nibbles).Build()));
    EXPECT_EQ(ColoursThroughPalette(ReduceTo8Bit(*fourBit)), ColoursOf(*fourBit));
}

TEST(ReduceTo8BitTest, ManyColoursGetAPaletteThatStaysClose) {
    // A smooth two-way gradient of 4096 colours.
    std::vector<QRgb> pixels;
    // Red and green alone make the 4096 colours distinct, and blue stays in range: at x = y = 63
    // it is 255 - 252 = 3.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels.push_back(qRgb(4 * x, 4 * y, 255 - 2 * (x + y)) & 0xFFFFFF);
    const TKtBitmap reduced = ReduceTo8Bit(TrueColourBitmap(64, 64, pixels));
    EXPECT_LE(reduced.Palette().size(), 256);
    const std::vector<QRgb> mapped = ColoursThroughPalette(reduced);
    double squared = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            // Shifts 0, 8 and 16 pick blue, green and red. The cast to int comes before the
            // subtraction, as unsigned values would wrap when the mapped one is larger.
            const double d =
                static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((mapped[i] >> shift) & 0xFF);
            squared += d * d;
        }
    // The mean is taken over three channels per pixel, 12288 values. A limit of 35 dB allows a
    // mean squared error of about 20.6, or around 4.5 steps per channel.
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / (3.0 * pixels.size())));
    EXPECT_GT(psnr, 35.0);
}

// A photo-like image of far more than 256 colours: gradients, texture, grain.
std::vector<QRgb> PhotoLikePixels(int side) {
    std::vector<QRgb> pixels;
    uint32_t state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Unsigned arithmetic wraps by definition, so the grain is the same on each run and
            // platform.
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7.
            const int grain = static_cast<int>(state >> 28) - 8;
            // At side 64 the values stay within 0 to 255, but a larger side would leave that
            // range: red at x = 100 is about 340. qRgb keeps the low eight bits, so without the
            // clamp such a value would wrap to a quite different colour.
            const auto channel = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
            pixels.push_back(qRgb(channel(40 + 3.0 * x + 20 * std::sin(y * 0.3) + grain),
                                  channel(60 + 2.5 * y + 15 * std::cos(x * 0.4) - grain),
                                  channel(200 - 1.5 * (x + y) + grain)) &
                             0xFFFFFF);
        }
    return pixels;
}

// The squared error of the image against the palette, each pixel at its nearest entry.
double SquaredError(const QImage& rgb32, const std::vector<QRgb>& palette) {
    // Built once for the whole image. Its results can be relied on here because NearestColourTest
    // holds them against a full search.
    TKtNearestColour nearest(palette);
    double squared = 0;
    for (int y = 0; y < rgb32.height(); ++y)
        for (int x = 0; x < rgb32.width(); ++x) {
            const QRgb p = rgb32.pixel(x, y), q = palette[nearest.IndexOf(p)];
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) squared += d * d;
        }
    return squared;
}

// Brings true-colour pixels to 32 bits per pixel, the form in which the palette tests hand images
// to WuPalette and RefinePalette.
QImage Rgb32Of(const std::vector<QRgb>& pixels, int width, int height) {
    return TrueColourBitmap(width, height, pixels).Image().convertToFormat(QImage::Format_RGB32);
}

TEST(WuPaletteTest, SeparateClustersGetAnEntryEachAtTheirMean) {
    const std::vector<QRgb> centres = {qRgb(20, 30, 40), qRgb(200, 40, 40), qRgb(40, 200, 90), qRgb(120, 120, 230)};
    std::vector<QRgb> pixels;
    for (int i = 0; i < 64 * 4; ++i) {
        const QRgb c = centres[static_cast<size_t>(i % 4)];
        // Groups of four pixels alternate between the two signs, 32 of each per cluster. The first
        // centre (20, 30, 40) thus appears as (18, 32, 38) and (22, 28, 42), with an exact mean.
        const int d = (i / 4) % 2 == 0 ? -2 : 2;  // each cluster's two colours average to its centre
        pixels.push_back(qRgb(qRed(c) + d, qGreen(c) - d, qBlue(c) + d) & 0xFFFFFF);
    }
    std::vector<QRgb> palette = WuPalette(Rgb32Of(pixels, 64, 4), 4);
    std::vector<QRgb> expected = centres;
    // Alpha is masked off on both sides and the lists are sorted, since the test asks for the
    // right colours and not for an order of entries.
    for (QRgb& entry : palette) entry &= 0xFFFFFF;
    for (QRgb& entry : expected) entry &= 0xFFFFFF;
    std::sort(palette.begin(), palette.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(palette, expected);
}

TEST(RefinePaletteTest, LowersTheErrorAndGrowsThePaletteToTheColoursAsked) {
    const QImage image = Rgb32Of(PhotoLikePixels(64), 64, 64);
    // Starts from 16 entries on purpose, so that refinement has to add 240 as well as move the
    // existing ones.
    const std::vector<QRgb> start = WuPalette(image, 16);
    std::vector<QRgb> refined = start;
    std::vector<int> rounds;
    RefinePalette(image, refined, 256, 12, [&](int done, int of) {
        EXPECT_EQ(of, 12);
        rounds.push_back(done);
    });
    EXPECT_EQ(refined.size(), 256u);
    EXPECT_LT(SquaredError(image, refined), SquaredError(image, start) / 4);
    ASSERT_FALSE(rounds.empty());
    EXPECT_EQ(rounds.front(), 1);
    // The rounds must start at 1 and not go back, but the last need not be 12, which leaves room
    // for refinement to stop early.
    EXPECT_TRUE(std::is_sorted(rounds.begin(), rounds.end()));

    // Refining further never makes it worse.
    std::vector<QRgb> again = refined;
    // An empty callback is allowed. Equal error passes as well, since a palette that has settled
    // may not improve.
    RefinePalette(image, again, 256, 4, {});
    EXPECT_LE(SquaredError(image, again), SquaredError(image, refined));
}

TEST(RefinePaletteTest, AnImageOfFewColoursGetsExactlyThoseColours) {
    std::vector<QRgb> pixels;
    // i % 20 gives 20 colours over 400 pixels, with green going from 255 down to 84.
    for (int i = 0; i < 40 * 10; ++i) pixels.push_back(qRgb(10 * (i % 20), 255 - 9 * (i % 20), 77) & 0xFFFFFF);
    const QImage image = Rgb32Of(pixels, 40, 10);
    // The single starting entry is not one of the image's colours: red 100 goes with green 165,
    // not 160. It has to be moved or replaced for the error to reach zero.
    std::vector<QRgb> palette = {qRgb(100, 160, 77)};
    RefinePalette(image, palette, 256, 8, {});
    EXPECT_EQ(palette.size(), 20u);
    EXPECT_EQ(SquaredError(image, palette), 0);
}

TEST(ReduceTo8BitTest, AManyColouredImageReportsItsStepsInOrder) {
    std::vector<std::pair<int32_t, int32_t>> reports;
    // The photo-like image has far more colours than a palette holds, so the reduction takes the
    // long way with several steps to report.
    const TKtBitmap reduced = ReduceTo8Bit(TrueColourBitmap(64, 64, PhotoLikePixels(64)),
                                           [&](int32_t done, int32_t steps) { reports.emplace_back(done, steps); });
    EXPECT_EQ(reduced.Palette().size(), 256);
    ASSERT_GE(reports.size(), 3u);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GT(reports[i].first, 0);
        EXPECT_LE(reports[i].first, reports[i].second);
        if (i > 0) {
            // Repeated values are fine; going backwards is not. The last report has to reach its
            // own total, so that a progress display ends full.
            EXPECT_GE(reports[i].first, reports[i - 1].first);
        }
    }
    EXPECT_EQ(reports.back().first, reports.back().second);
}

TEST(SmallerLevelsTest, EachLevelIsTheRoundedAverageOfTheSourceItself) {
    // Grey palette: index = grey value, so a level's indices are its averages.
    std::vector<QRgb> greys;
    for (int i = 0; i < 256; ++i) greys.push_back(qRgb(i, i, i));
    // In every 4 x 4 block three 2 x 2 blocks hold a single 2 and one holds
    // nothing. 2 x 2 averages are 0.5 (rounding to 1) or 0; averaging those
    // again would give 0.75 and 1, but the source's own 4 x 4 average is 0.375.
    std::vector<uint8_t> source(64, 0);
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx)
            if (bx % 2 == 0 || by % 2 == 0) source[(2 * by) * 8 + 2 * bx] = 2;
    const TKtBitmap bitmap = IndexedBitmap(8, 8, greys, source);
    // Levels lie one after another, largest first: 16 bytes for 4 x 4, 4 for 2 x 2 and 1 for the
    // single pixel.
    Bytes levels(16 + 4 + 1, 0xEE);
    DrawSmallerLevels(bitmap, greys, 3, levels);
    EXPECT_EQ(levels, (Bytes{1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0,  // 4 x 4
                             0, 0, 0, 0,                                      // 2 x 2
                             0}));                                            // 1 x 1
}

TEST(SmallerLevelsTest, EveryBlockOfALargeImageIsAveragedFromItsOwnSourcePixels) {
    // 72 x 40: several bands of rows and blocks on every side, 8-bit and 24-bit
    constexpr int kWidth = 72, kHeight = 40;
    const std::vector<QRgb> palette = RampPalette();
    std::vector<uint8_t> indices;
    std::vector<QRgb> colours;
    uint32_t state = 99;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte of the state, as the low bits of such a generator repeat after a
        // short period. The index and its colour are stored together, so both bitmaps show the
        // same picture and share one set of expected values.
        indices.push_back(static_cast<uint8_t>(state >> 24));
        colours.push_back(palette[indices.back()] & 0xFFFFFF);
    }
    for (const TKtBitmap& source :
         {IndexedBitmap(kWidth, kHeight, palette, indices), TrueColourBitmap(kWidth, kHeight, colours)}) {
        // 72 x 40 gives 720 + 180 + 45 bytes. Both sides divide by 8, so no level has a partial
        // block at its edge.
        Bytes levels(kWidth * kHeight / 4 + kWidth * kHeight / 16 + kWidth * kHeight / 64);
        DrawSmallerLevels(source, palette, 3, levels);
        // Runs on through all three levels without a reset, which also checks their order and that
        // nothing lies between them.
        size_t at = 0;
        for (int k = 1; k <= 3; ++k) {
            const int side = 1 << k, count = side * side;
            for (int by = 0; by < kHeight / side; ++by)
                for (int bx = 0; bx < kWidth / side; ++bx) {
                    int red = 0, green = 0, blue = 0;
                    for (int y = by * side; y < (by + 1) * side; ++y)
                        for (int x = bx * side; x < (bx + 1) * side; ++x) {
                            const QRgb c = colours[static_cast<size_t>(y * kWidth + x)];
                            red += qRed(c), green += qGreen(c), blue += qBlue(c);
                        }
                    // Adding half the count before dividing rounds halves up: a sum of 10 over 4
                    // pixels gives (10 + 2) / 4 = 3. Each channel is rounded before the search, so
                    // the nearest entry is sought for whole numbers.
                    const uint8_t expected = NearestByFullSearch(
                        palette, (red + count / 2) / count, (green + count / 2) / count, (blue + count / 2) / count);
                    ASSERT_EQ(levels[at++], expected) << "level " << k << " block " << bx << "," << by;
                }
        }
    }
}

TEST(SmallerLevelsTest, AveragesGoToTheNearestPaletteColour) {
    // 2 x 2 blocks averaging (100, 0, 0) and (0, 0, 90).
    const TKtBitmap bitmap = TrueColourBitmap(4, 2,
                                              {0xC80000, 0, 0x00005A, 0x00005A,  //
                                               0xC80000, 0, 0x00005A, 0x00005A});
    // 80 and 100 are likewise equally near the blue average of 90, so both blocks end in a tie,
    // and entries 3 and 4 would show that the later one was taken.
    const QRgb palette[] = {qRgb(0, 0, 0), qRgb(90, 0, 0), qRgb(0, 0, 80), qRgb(110, 0, 0), qRgb(0, 0, 100)};
    Bytes level(2);
    DrawSmallerLevels(bitmap, palette, 1, level);
    EXPECT_EQ(level, (Bytes{1, 2})) << "90 and 110 are equally near 100: the first wins";
}

TEST(NearestColourTest, AgreesWithAFullSearchAndPrefersTheFirstOfEquals) {
    std::vector<QRgb> palette;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // Uses bits 16 to 23, which vary better than the lowest ones.
        return static_cast<int>((state >> 16) & 0xFF);
    };
    // Masking with 0xF0 leaves 16 values per channel, so a query often lies midway between entries
    // and ties are frequent. The compiler may choose the order of the three calls, which changes
    // the colours but not what is checked.
    for (int i = 0; i < 200; ++i) palette.push_back(qRgb(next() & 0xF0, next() & 0xF0, next() & 0xF0));
    TKtNearestColour nearest(palette);
    for (int n = 0; n < 20000; ++n) {
        // Stored before use so that both searches get the same colour; calling next() again would
        // move the generator on.
        const QRgb colour = qRgb(next(), next(), next());
        ASSERT_EQ(nearest.IndexOf(colour), NearestByFullSearch(palette, qRed(colour), qGreen(colour), qBlue(colour)))
            << std::hex << colour;
    }
    // Both entries lie 5 away from (0, 5, 0); the first one differs in green
    // alone, so it is as far in green as the best distance found before it.
    const QRgb tied[] = {qRgb(0, 10, 0), qRgb(3, 5, 4)};
    // Entry 1 is at green distance 0 and entry 0 at 5, with 25 as the squared distance of both. A
    // search going outwards by green must still look at entries whose green distance equals the
    // best so far, or it would answer 1.
    EXPECT_EQ(TKtNearestColour(tied).IndexOf(qRgb(0, 5, 0)), 0);
}

}  // namespace
}  // namespace vantelm::test
