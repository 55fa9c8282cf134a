#include "archive/imaging/ColourReduction.h"

#include <libimagequant.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "archive/common/LodExceptions.h"

namespace vantelm {

namespace {

constexpr int kMaxColours = 256;
// Speeds above 4 posterise, so that even an image of few colours comes back changed.
constexpr int kQuantizerSpeed = 4;
// Not dithering: the smaller levels are mapped to the nearest palette colour
// without it, and level 0 should match them; dither noise also makes the
// packed pixels of every record larger and lowers the measured fidelity.
constexpr float kDitheringLevel = 0.0f;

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

}  // namespace

std::string LiqErrorName(int error) {
    switch (error) {
        case LIQ_OK: return "LIQ_OK";
        case LIQ_QUALITY_TOO_LOW: return "LIQ_QUALITY_TOO_LOW";
        case LIQ_VALUE_OUT_OF_RANGE: return "LIQ_VALUE_OUT_OF_RANGE";
        case LIQ_OUT_OF_MEMORY: return "LIQ_OUT_OF_MEMORY";
        case LIQ_ABORTED: return "LIQ_ABORTED";
        case LIQ_BITMAP_NOT_AVAILABLE: return "LIQ_BITMAP_NOT_AVAILABLE";
        case LIQ_BUFFER_TOO_SMALL: return "LIQ_BUFFER_TOO_SMALL";
        case LIQ_INVALID_POINTER: return "LIQ_INVALID_POINTER";
        case LIQ_UNSUPPORTED: return "LIQ_UNSUPPORTED";
        default: return "liq_error " + std::to_string(error);
    }
}

namespace {

struct TLiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using TLiqPtr = std::unique_ptr<T, TLiqDeleter>;

[[noreturn]] void RaiseLiqError(const std::string& reason) {
    throw EKtLibraryError("Cannot reduce the bitmap to 256 colours", "libimagequant", reason);
}

// libimagequant answers nothing instead of an object only when it cannot
// have the memory for it.
template <typename T>
TLiqPtr<T> Made(T* made, const char* what) {
    if (made == nullptr) RaiseLiqError(std::string("no ") + what + " (out of memory?)");
    return TLiqPtr<T>(made);
}

void Check(liq_error error) {
    if (error != LIQ_OK) RaiseLiqError(LiqErrorName(error));
}

TKtBitmap Quantized(const QImage& rgb) {
    const QImage rgba = rgb.convertToFormat(QImage::Format_RGBX8888);
    const int width = rgba.width(), height = rgba.height();
    auto attr = Made(liq_attr_create(), "settings");
    Check(liq_set_max_colors(attr.get(), kMaxColours));
    Check(liq_set_speed(attr.get(), kQuantizerSpeed));
    std::vector<void*> sourceRows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) sourceRows[y] = const_cast<uchar*>(rgba.constScanLine(y));
    auto image = Made(liq_image_create_rgba_rows(attr.get(), sourceRows.data(), width, height, 0), "image");
    liq_result* quantized = nullptr;
    Check(liq_image_quantize(image.get(), attr.get(), &quantized));
    auto result = Made(quantized, "palette");
    Check(liq_set_dithering_level(result.get(), kDitheringLevel));

    TKtBitmap indexed(width, height, TPixelFormat::pf8bit);
    std::vector<unsigned char*> targetRows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) targetRows[y] = indexed.Row(y).data();
    Check(liq_write_remapped_image_rows(result.get(), image.get(), targetRows.data()));
    // Read after remapping: remapping may refine the palette.
    const liq_palette* chosen = liq_get_palette(result.get());
    QList<QRgb> palette;
    for (unsigned i = 0; i < chosen->count; ++i)
        palette.append(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
    indexed.SetPalette(palette);
    return indexed;
}

}  // namespace

TKtBitmap ReduceTo8Bit(const TKtBitmap& bitmap) {
    if (bitmap.Has8BitsPerPixel()) return bitmap;
    if (bitmap.Empty()) return TKtBitmap(0, 0, TPixelFormat::pf8bit);
    const QImage rgb = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) throw std::bad_alloc();
    if (auto exact = ExactIndexed(rgb)) return std::move(*exact);
    return Quantized(rgb);
}

}  // namespace vantelm
