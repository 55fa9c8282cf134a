#include "archive/records/RecordDecode.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ZlibUnpack.h"

namespace vantelm {

namespace {

constexpr size_t kLineEntrySize = 8;

std::span<const uint8_t> PayloadOf(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    CheckPayloadWithin(info, static_cast<int64_t>(bytes.size()));
    return bytes.subspan(info.PayloadAt, info.PayloadLength);
}

// The payload with its packing undone.
std::vector<uint8_t> UnpackedPayload(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    const auto payload = PayloadOf(info, bytes);
    if (!info.Packed) return {payload.begin(), payload.end()};
    return ZlibUnpack(payload, info.UnpackedSize.value_or(0));
}

TKtRgbPalette PaletteAt(std::span<const uint8_t> bytes, size_t at) {
    TKtRgbPalette palette{};
    if (at > bytes.size() || bytes.size() - at < palette.size())
        throw EKtLodException("Record has no room for its palette");
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), palette.size(), palette.begin());
    return palette;
}

TKtDecodedImage BlankImage(const TKtRecordInfo& info, int bytesPerPixel) {
    TKtDecodedImage image;
    image.Width = info.Width;
    image.Height = info.Height;
    image.BytesPerPixel = bytesPerPixel;
    image.Pixels.assign(static_cast<size_t>(info.Width) * static_cast<size_t>(info.Height) * bytesPerPixel, 0);
    return image;
}

TKtDecodedImage DecodeSprite(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    // Transparent rows cost a record nothing but their line, so the sides
    // are bounded like an unpacked size: a few hundred bytes claiming
    // gigabytes of pixels are refused, not allocated.
    CheckSpriteSides(info, static_cast<int64_t>(bytes.size()));
    const std::vector<uint8_t> runs = UnpackedPayload(info, bytes);
    TKtDecodedImage image = BlankImage(info, 1);
    const auto width = static_cast<size_t>(info.Width);
    for (int32_t y = 0; y < info.Height; ++y) {
        const size_t entry = info.LineTableAt + kLineEntrySize * static_cast<size_t>(y);
        const int32_t first = GetI16LE(bytes, entry), last = GetI16LE(bytes, entry + 2);
        const uint32_t offset = GetU32LE(bytes, entry + 4);
        if (first == -1 && last == -1) continue;
        const auto length = static_cast<size_t>(last - first + 1);
        if (first < 0 || last < first || last >= info.Width || offset > runs.size() || runs.size() - offset < length)
            throw EKtLodException(FormatText("Sprite row %d lies outside the sprite", y));
        std::copy_n(runs.begin() + offset, length,
                    image.Pixels.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * width + static_cast<size_t>(first)));
    }
    return image;
}

}  // namespace

TKtDecodedImage DecodeImage(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    switch (info.Kind) {
        case TKtRecordKind::Bitmap: {
            const std::vector<uint8_t> pixels = UnpackedPayload(info, bytes);
            TKtDecodedImage image = BlankImage(info, 1);
            if (pixels.size() < image.Pixels.size())
                throw EKtLodException("Bitmap record holds fewer pixels than its size");
            std::copy_n(pixels.begin(), image.Pixels.size(), image.Pixels.begin());
            image.Palette = PaletteAt(bytes, info.PaletteAt);
            return image;
        }
        case TKtRecordKind::OldBitmap: {
            const auto pixels = PayloadOf(info, bytes);
            TKtDecodedImage image = BlankImage(info, info.BytesPerPixel);
            if (pixels.size() != image.Pixels.size())
                throw EKtLodException("Bitmap record holds fewer pixels than its size");
            std::copy(pixels.begin(), pixels.end(), image.Pixels.begin());
            if (info.BytesPerPixel == 1) image.Palette = PaletteAt(bytes, info.PaletteAt);
            return image;
        }
        case TKtRecordKind::Sprite: return DecodeSprite(info, bytes);
        default: throw EAssertionFailed();
    }
}

void CheckSpriteSides(const TKtRecordInfo& info, int64_t recordSize) {
    if (!CouldUnpackTo(recordSize, int64_t{info.Width} * info.Height))
        throw EKtLodException(FormatText("Sprite record of %lld bytes cannot hold %d x %d pixels",
                                         static_cast<long long>(recordSize), info.Width, info.Height));
}

bool IsContentRecord(TKtRecordKind kind) {
    switch (kind) {
        case TKtRecordKind::Palette:
        case TKtRecordKind::Data:
        case TKtRecordKind::Map:
        case TKtRecordKind::Raw: return true;
        default: return false;
    }
}

void CheckPayloadWithin(const TKtRecordInfo& info, int64_t recordSize) {
    const auto size = static_cast<uint64_t>(std::max<int64_t>(recordSize, 0));
    if (info.PayloadAt > size || size - info.PayloadAt < info.PayloadLength)
        throw EKtLodException("Record is shorter than its header claims");
}

std::vector<uint8_t> DecodeContent(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    if (!IsContentRecord(info.Kind)) throw EAssertionFailed();
    return UnpackedPayload(info, bytes);
}

TKtRgbPalette DecodePalette(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    if (info.Kind != TKtRecordKind::Palette) throw EKtLodException("Not a palette record");
    return PaletteAt(bytes, info.PaletteAt);
}

TKtRgbPalette GreyRamp() {
    TKtRgbPalette palette{};
    for (size_t i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
    return palette;
}

}  // namespace vantelm
