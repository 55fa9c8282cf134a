#include "archive/imaging/Levels.h"

#include <new>
#include <vector>

#include "archive/imaging/Palette.h"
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
    static TBlockSum Of(QRgb pixel) {
        return {static_cast<uint32_t>(qRed(pixel)), static_cast<uint32_t>(qGreen(pixel)),
                static_cast<uint32_t>(qBlue(pixel))};
    }
    QRgb Average(uint32_t pixels) const {
        const uint32_t half = pixels / 2;
        return qRgb(static_cast<int>((Red + half) / pixels), static_cast<int>((Green + half) / pixels),
                    static_cast<int>((Blue + half) / pixels));
    }
};

constexpr int kMaxLevelCount = 10;

// The sums of the 2x2 blocks of a width x height grid whose element at
// (x, y) is at(x, y).
template <typename At>
std::vector<TBlockSum> HalvedSums(int width, int height, At at) {
    const int halfWidth = width / 2, halfHeight = height / 2;
    std::vector<TBlockSum> halved(static_cast<size_t>(halfWidth) * halfHeight);
    for (int y = 0; y < halfHeight; ++y) {
        TBlockSum* out = &halved[static_cast<size_t>(y) * halfWidth];
        for (int x = 0; x < halfWidth; ++x) {
            out[x].Add(at(2 * x, 2 * y));
            out[x].Add(at(2 * x + 1, 2 * y));
            out[x].Add(at(2 * x, 2 * y + 1));
            out[x].Add(at(2 * x + 1, 2 * y + 1));
        }
    }
    return halved;
}

}  // namespace

void DrawSmallerLevels(const TKtBitmap& source, std::span<const QRgb> palette, int levelCount,
                       std::span<uint8_t> destination,
                       const std::function<void(int32_t done, int32_t bands)>& bandDone) {
    if (levelCount <= 0) return;
    const int width = source.Width(), height = source.Height();
    const int unit = 1 << levelCount;
    if (levelCount > kMaxLevelCount || width % unit != 0 || height % unit != 0) throw EAssertionFailed();
    std::vector<size_t> levelStart(static_cast<size_t>(levelCount) + 1, 0);
    for (int k = 1; k <= levelCount; ++k)
        levelStart[static_cast<size_t>(k)] =
            levelStart[static_cast<size_t>(k) - 1] + static_cast<size_t>(width >> k) * static_cast<size_t>(height >> k);
    if (destination.size() < levelStart.back()) throw EAssertionFailed();

    // A band of `unit` source rows makes whole rows of every level, so only
    // one band is held in colour at a time, whatever the source's size and
    // format; an 8-bit source stays 8-bit outside the band.
    TKtNearestColour nearest(palette);
    std::vector<const QRgb*> rows(static_cast<size_t>(unit));
    for (int top = 0; top < height; top += unit) {
        const QImage band = source.Image().copy(0, top, width, unit).convertToFormat(QImage::Format_RGB32);
        if (band.isNull()) throw std::bad_alloc();
        for (int y = 0; y < unit; ++y)
            rows[static_cast<size_t>(y)] = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        std::vector<TBlockSum> sums =
            HalvedSums(width, unit, [&](int x, int y) { return TBlockSum::Of(rows[static_cast<size_t>(y)][x]); });
        for (int k = 1;; ++k) {
            const uint32_t blockPixels = 1u << (2 * k);
            size_t at = levelStart[static_cast<size_t>(k) - 1] +
                        static_cast<size_t>(top >> k) * static_cast<size_t>(width >> k);
            for (const TBlockSum& sum : sums) destination[at++] = nearest.IndexOf(sum.Average(blockPixels));
            if (k == levelCount) break;
            const int gridWidth = width >> k;
            sums = HalvedSums(gridWidth, unit >> k, [&sums, gridWidth](int x, int y) {
                return sums[static_cast<size_t>(y) * gridWidth + x];
            });
        }
        if (bandDone) bandDone(top / unit + 1, height / unit);
    }
}

}  // namespace vantelm
