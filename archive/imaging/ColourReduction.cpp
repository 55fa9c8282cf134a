#include "archive/imaging/ColourReduction.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "archive/imaging/Palette.h"
#include "archive/imaging/PaletteRefinement.h"
#include "archive/imaging/WuPalette.h"

namespace vantelm {

namespace {

constexpr int kMaxColours = 256;
// Rounds of k-means after Wu's palette: later rounds gain a hundredth of a dB.
constexpr int kRefinementRounds = 12;

// The colours and pixel indices, or nothing when there are more than 256.
std::optional<TKtBitmap> ExactIndexed(const QImage& rgb) {
    TKtBitmap indexed(rgb.width(), rgb.height(), TPixelFormat::pf8bit);
    std::unordered_map<QRgb, uint8_t> indexOf;
    indexOf.reserve(2 * kMaxColours);
    QList<QRgb> palette;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const std::span<uint8_t> row = indexed.Row(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = source[x] | 0xFF000000u;
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                if (palette.size() == kMaxColours) return std::nullopt;
                found = indexOf.emplace(colour, static_cast<uint8_t>(palette.size())).first;
                palette.append(colour);
            }
            row[x] = found->second;
        }
    }
    indexed.SetPalette(palette);
    return indexed;
}

// Wu's palette, refined, and every pixel mapped to its nearest entry as the
// smaller levels are (no dithering: its noise would also make every
// record's packed pixels larger).
TKtBitmap Quantized(const QImage& rgb, const TKtReductionProgress& progress) {
    std::vector<QRgb> palette = WuPalette(rgb, kMaxColours);
    if (progress) progress(1, kRefinementRounds + 2);
    RefinePalette(rgb, palette, kMaxColours, kRefinementRounds, [&](int done, int) {
        if (progress) progress(1 + done, kRefinementRounds + 2);
    });

    TKtBitmap indexed(rgb.width(), rgb.height(), TPixelFormat::pf8bit);
    TKtNearestColour nearest(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const std::span<uint8_t> row = indexed.Row(y);
        for (int x = 0; x < rgb.width(); ++x) row[x] = nearest.IndexOf(source[x]);
    }
    QList<QRgb> entries;
    for (const QRgb entry : palette) entries.append(entry | 0xFF000000u);
    indexed.SetPalette(entries);
    if (progress) progress(kRefinementRounds + 2, kRefinementRounds + 2);
    return indexed;
}

}  // namespace

TKtBitmap ReduceTo8Bit(const TKtBitmap& bitmap, const TKtReductionProgress& progress) {
    if (bitmap.Has8BitsPerPixel()) return bitmap;
    if (bitmap.Empty()) return TKtBitmap(0, 0, TPixelFormat::pf8bit);
    const QImage rgb = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) throw std::bad_alloc();
    if (auto exact = ExactIndexed(rgb)) return std::move(*exact);
    return Quantized(rgb, progress);
}

}  // namespace vantelm
