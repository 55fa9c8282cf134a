/*
 * Fills a buffer with successively halved, palette-indexed versions of a bitmap, largest first and
 * without gaps. DrawSmallerLevels turns the pixels into channel sums, adds these up in 2x2 groups
 * for each level, and only then averages them and looks the result up in the palette. Since sums
 * rather than averages pass from level to level, each average comes from the source pixels
 * themselves and no rounding builds up.
 */
#include "archive/conversion/Levels.h"

#include <vector>

#include "archive/conversion/Palette.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Channel sums of one block of source pixels; 2^k x 2^k blocks of 8-bit
// channels stay far below 2^32 for every level count allowed here.
struct TBlockSum {
    uint32_t Red = 0, Green = 0, Blue = 0;

    void Add(const TBlockSum& other) {
        Red += other.Red;
        Green += other.Green;
        Blue += other.Blue;
    }
    void Add(QRgb pixel) {
        Red += qRed(pixel);
        Green += qGreen(pixel);
        Blue += qBlue(pixel);
    }
    // Adding half the pixel count first rounds to nearest: a sum of 10 over 4 pixels gives (10 +
    // 2) / 4 = 3, where plain division gives 2. pixels must not be 0.
    QRgb Average(uint32_t pixels) const {
        const uint32_t half = pixels / 2;
        return qRgb(static_cast<int>((Red + half) / pixels), static_cast<int>((Green + half) / pixels),
                    static_cast<int>((Blue + half) / pixels));
    }
};

// At 10 levels a sum covers 4^10 pixels, at most 255 * 1048576 = 267386880 a channel.
constexpr int kMaxLevelCount = 10;

// One sum a pixel, to be halved from.
std::vector<TBlockSum> PixelSums(const QImage& rgb) {
    std::vector<TBlockSum> sums(static_cast<size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        TBlockSum* out = &sums[static_cast<size_t>(y) * rgb.width()];
        for (int x = 0; x < rgb.width(); ++x) out[x].Add(row[x]);
    }
    return sums;
}

// The sums of the 2x2 blocks of a width x height grid of sums.
std::vector<TBlockSum> HalvedSums(const std::vector<TBlockSum>& sums, int width, int height) {
    const int halfWidth = width / 2, halfHeight = height / 2;
    std::vector<TBlockSum> halved(static_cast<size_t>(halfWidth) * halfHeight);
    for (int y = 0; y < halfHeight; ++y) {
        const TBlockSum* upper = &sums[static_cast<size_t>(2 * y) * width];
        const TBlockSum* lower = upper + width;
        TBlockSum* out = &halved[static_cast<size_t>(y) * halfWidth];
        for (int x = 0; x < halfWidth; ++x) {
            out[x].Add(upper[2 * x]);
            out[x].Add(upper[2 * x + 1]);
            out[x].Add(lower[2 * x]);
            out[x].Add(lower[2 * x + 1]);
        }
    }
    return halved;
}

}  // namespace

void DrawSmallerLevels(const TKtBitmap& source, std::span<const QRgb> palette, int levelCount,
                       std::span<uint8_t> destination) {
    if (levelCount <= 0) return;
    const int width = source.Width(), height = source.Height();
    const int unit = 1 << levelCount;
    // Sides divisible by 2^levelCount keep the grid even before each halving, so HalvedSums drops
    // no odd row or column.
    if (levelCount > kMaxLevelCount || width % unit != 0 || height % unit != 0) throw EAssertionFailed();
    // For a 16x8 source and 3 levels this is 8 * 4 + 4 * 2 + 2 * 1 = 42 bytes. A larger
    // destination is accepted and its tail left untouched.
    size_t needed = 0;
    for (int k = 1; k <= levelCount; ++k) needed += static_cast<size_t>(width >> k) * static_cast<size_t>(height >> k);
    if (destination.size() < needed) throw EAssertionFailed();

    const QImage rgb = source.Image().convertToFormat(QImage::Format_RGB32);
    TKtNearestColour nearest(palette);
    std::vector<TBlockSum> sums = PixelSums(rgb);
    size_t at = 0;
    for (int k = 1; k <= levelCount; ++k) {
        // The sizes passed are those of the grid before this halving, hence k - 1.
        sums = HalvedSums(sums, width >> (k - 1), height >> (k - 1));
        const uint32_t blockPixels = 1u << (2 * k);
        for (const TBlockSum& sum : sums) destination[at++] = nearest.IndexOf(sum.Average(blockPixels));
    }
}

}  // namespace vantelm
