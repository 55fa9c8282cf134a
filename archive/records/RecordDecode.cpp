/*
 * Turns a stored record back into content by following the offsets and lengths that DetectRecord
 * put in its TKtRecordInfo. Plain content can go two ways: DecodeContent takes the whole record as
 * a span and returns a vector, while WithContentOf streams the payload to a callback. Both pass
 * CheckPayloadWithin before they touch the payload. Images go through ReadImage, and palettes are
 * copied from PaletteAt. No state is kept between calls.
 */
#include "archive/records/RecordDecode.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ZlibUnpack.h"
#include "archive/records/ImageReading.h"

namespace vantelm {

namespace {

std::span<const uint8_t> PayloadOf(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    CheckPayloadWithin(info, static_cast<int64_t>(bytes.size()));
    return bytes.subspan(info.PayloadAt, info.PayloadLength);
}

// The payload with its packing undone.
std::vector<uint8_t> UnpackedPayload(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    const auto payload = PayloadOf(info, bytes);
    if (!info.Packed) return {payload.begin(), payload.end()};
    // DetectRecord sets UnpackedSize whenever it sets Packed, so the fallback is not reached for
    // records it described.
    return ZlibUnpack(payload, info.UnpackedSize.value_or(0));
}

TKtRgbPalette PaletteAt(std::span<const uint8_t> bytes, size_t at) {
    TKtRgbPalette palette{};
    // Testing at first keeps the unsigned subtraction from wrapping when the palette would start
    // past the end.
    if (at > bytes.size() || bytes.size() - at < palette.size())
        throw EKtLodException("Record has no room for its palette");
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), palette.size(), palette.begin());
    return palette;
}

}  // namespace

TKtDecodedImage DecodeImage(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    TKtSpanSource record(bytes);
    return ReadImage(info, record, static_cast<int64_t>(bytes.size()), 1);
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

bool IsImageRecord(TKtRecordKind kind) {
    return kind == TKtRecordKind::Bitmap || kind == TKtRecordKind::OldBitmap || kind == TKtRecordKind::Sprite;
}

void CheckPayloadWithin(const TKtRecordInfo& info, int64_t recordSize) {
    const auto size = static_cast<uint64_t>(std::max<int64_t>(recordSize, 0));
    // The subtraction runs only once PayloadAt is known to lie within size, so it cannot wrap.
    // With size 120, PayloadAt 48 and PayloadLength 100, 72 bytes are left and the check fails.
    if (info.PayloadAt > size || size - info.PayloadAt < info.PayloadLength)
        throw EKtLodException("Record is shorter than its header claims");
}

void WithContentOf(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize,
                   const std::function<void(TKtByteSource&)>& use) {
    if (!IsContentRecord(info.Kind)) throw EAssertionFailed();
    CheckPayloadWithin(info, recordSize);
    SkipBytes(record, static_cast<int64_t>(info.PayloadAt));
    // Ends the payload at its stated length, so that neither use nor the unpacking runs on into a
    // palette or whatever else follows.
    TKtLimitedSource payload(record, static_cast<int64_t>(info.PayloadLength));
    if (info.Packed) {
        TKtUnpackingSource unpacked(payload, static_cast<int64_t>(info.PayloadLength), info.UnpackedSize.value_or(0));
        use(unpacked);
    } else {
        use(payload);
    }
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
