/*
 * Works out which record an entry holds from the archive's family and row, sometimes the name, and
 * the record's own header. DetectRecord picks one candidate reader by row; that reader either
 * fills a TKtRecordInfo or answers nullopt, and then the entry is described as raw. The readers
 * share no state and unpack nothing: they compare header fields with each other and with the
 * entry's whole length. Fields are read from the head alone, so a caller that holds part of an
 * entry must supply RecordHeadSize bytes or the whole entry, whichever is less.
 */
#include "archive/records/RecordKind.h"

#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "archive/common/NameExtension.h"
#include "archive/records/LodRecords.h"
#include "archive/records/RgbPalette.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// The header after the name field of bitmap, palette and data records.
namespace header {
constexpr size_t kSize = 32;
constexpr size_t kPixelCountAt = 0, kStoredLengthAt = 4, kWidthAt = 8, kHeightAt = 10, kUnpackedLengthAt = 24;
}  // namespace header

namespace sprite {
constexpr size_t kHeaderSize = 16;
constexpr size_t kWidthAt = 0, kHeightAt = 2, kPaletteAt = 4, kRunsLengthAt = 12;
// A line entry is the first and last column as 16-bit integers, then the 32-bit offset of the
// line's pixels in the unpacked runs.
constexpr size_t kLineEntrySize = 8;
}  // namespace sprite

namespace old_record {
constexpr size_t kPixelsAt = 12;
}

constexpr int32_t kMapSignature = 91969;

// An entry's first bytes and its whole length. Whatever lies past the head
// is only counted; a record whose fields lie past it is not recognised.
struct TEntryBytes {
    std::span<const uint8_t> head;
    size_t size;
    // Both tests are needed: size says the entry has the bytes, head that they are here to be
    // read.
    bool Holds(size_t count) const { return size >= count && head.size() >= count; }
};

// As the adder reads extensions: after the last path separator of either kind.
std::string Extension(std::string_view name) { return LowerCaseAscii(NameExtension(std::string(name))); }

bool IsSpriteRow(uint8_t typeIndex) { return typeIndex == 3 || typeIndex == 4; }
bool IsRecordRow(uint8_t typeIndex) { return typeIndex == 1 || typeIndex == 2 || typeIndex == 9; }
bool IsMapRow(uint8_t typeIndex) { return typeIndex >= 5 && typeIndex <= 8; }

// Lists the sizes of the images in a bitmap's unpacked pixels, largest first. The three smaller
// ones are recognised by the total alone: 64x32 has 2048 pixels, so an unpacked length of 2048 +
// 512 + 128 + 32 = 2720 adds 32x16, 16x8 and 8x4. Any other length gives just the first level.
std::vector<TKtRecordLevel> LevelsOf(int32_t width, int32_t height, int64_t unpacked) {
    const int64_t first = int64_t{width} * height;
    std::vector<TKtRecordLevel> levels{{width, height, first}};
    const int64_t withSmaller = first + first / 4 + first / 16 + first / 64;
    // Sides divisible by 8 can be halved three times without a remainder, which makes the
    // quotients above the exact level sizes.
    if (width % 8 == 0 && height % 8 == 0 && unpacked == withSmaller) {
        for (int k = 1; k <= 3; ++k) levels.push_back({width >> k, height >> k, int64_t{width >> k} * (height >> k)});
    }
    return levels;
}

// Sprites and maps: one zlib stream from at to the record's end.
void PackedToEnd(TKtRecordInfo& info, size_t at, size_t recordSize, int64_t unpacked) {
    // Callers have already checked that the record holds at bytes; otherwise the subtraction below
    // would wrap.
    info.PayloadAt = at;
    info.PayloadLength = recordSize - at;
    info.Packed = true;
    info.PackedSize = static_cast<int64_t>(info.PayloadLength);
    info.UnpackedSize = unpacked;
}

std::optional<TKtRecordInfo> HeaderRecord(const TKtEntryContext& context, TEntryBytes bytes) {
    const auto at = static_cast<size_t>(context.NameWidth);
    // The sign test has to come before Holds: a width of -1 cast to size_t wraps, and adding the
    // header size would give 31.
    if (context.NameWidth < 0 || !bytes.Holds(at + header::kSize)) return std::nullopt;
    const auto h = bytes.head.subspan(at, header::kSize);
    const int32_t pixels = GetI32LE(h, header::kPixelCountAt);
    const int32_t stored = GetI32LE(h, header::kStoredLengthAt);
    const int32_t width = GetI16LE(h, header::kWidthAt), height = GetI16LE(h, header::kHeightAt);
    const int32_t unpackedField = GetI32LE(h, header::kUnpackedLengthAt);
    // Both lengths are cast to size_t or used as sizes further down, so negative ones are turned
    // away here.
    if (stored < 0 || unpackedField < 0) return std::nullopt;
    const size_t payloadAt = at + header::kSize;
    const size_t rest = bytes.size - payloadAt;

    TKtRecordInfo info;
    info.PayloadAt = payloadAt;
    info.PayloadLength = static_cast<size_t>(stored);
    info.Packed = unpackedField != 0;
    if (info.Packed) info.PackedSize = stored;
    // A zero in the unpacked field marks a payload stored as it is, whose real size is then the
    // stored length.
    info.UnpackedSize = info.Packed ? unpackedField : stored;

    // A bitmap's stored pixels and its palette must fill the rest of the entry exactly. An
    // unpacked 64x32 bitmap with all four levels has 2720 + 768 = 3488 bytes after the header.
    // Unpacked pixels may exceed the pixel count because of the smaller levels, but must cover the
    // first.
    if (width > 0 && height > 0 && int64_t{pixels} == int64_t{width} * height &&
        rest == static_cast<size_t>(stored) + kRgbPaletteSize && *info.UnpackedSize >= pixels) {
        info.Kind = TKtRecordKind::Bitmap;
        info.Width = width;
        info.Height = height;
        info.Levels = LevelsOf(width, height, *info.UnpackedSize);
        info.PaletteAt = payloadAt + static_cast<size_t>(stored);
        return info;
    }
    // Palettes and data have zeros in these fields, so a bitmap header that failed the test above
    // is not taken for either.
    if (width != 0 || height != 0 || pixels != 0) return std::nullopt;
    if (stored == 0 && unpackedField == 0 && rest == kRgbPaletteSize) {
        info.Kind = TKtRecordKind::Palette;
        // The header of a palette gives no length, so the zero taken from it is replaced by the
        // fixed size.
        info.PayloadLength = kRgbPaletteSize;
        info.UnpackedSize = kRgbPaletteSize;
        info.PaletteAt = payloadAt;
        return info;
    }
    if (rest == static_cast<size_t>(stored)) {
        info.Kind = TKtRecordKind::Data;
        return info;
    }
    return std::nullopt;
}

std::optional<TKtRecordInfo> SpriteRecord(const TKtEntryContext& context, TEntryBytes bytes) {
    using namespace sprite;
    const auto at = static_cast<size_t>(context.NameWidth);
    if (context.NameWidth < 0 || !bytes.Holds(at + kHeaderSize)) return std::nullopt;
    const auto h = bytes.head.subspan(at);
    const int32_t width = GetU16LE(h, kWidthAt), height = GetU16LE(h, kHeightAt);
    const uint32_t runsLength = GetU32LE(h, kRunsLengthAt);
    const size_t linesAt = at + kHeaderSize;
    // With a 16-byte name and a height of 10, the line table starts at 32 and the runs at 32 + 80
    // = 112.
    const size_t runsAt = linesAt + kLineEntrySize * static_cast<size_t>(height);
    if (width == 0 || height == 0 || runsLength > static_cast<uint32_t>(INT32_MAX) || !bytes.Holds(runsAt))
        return std::nullopt;
    for (int32_t y = 0; y < height; ++y) {
        const size_t entry = linesAt + kLineEntrySize * static_cast<size_t>(y);
        const int32_t first = GetI16LE(bytes.head, entry), last = GetI16LE(bytes.head, entry + 2);
        const uint32_t offset = GetU32LE(bytes.head, entry + 4);
        // A line with -1 in both columns has no pixels, so its offset is not looked at.
        if (first == -1 && last == -1) continue;
        if (first < 0 || first > last || last >= width) return std::nullopt;
        // Columns are inclusive: 3 to 9 is 7 pixels, so offset 100 needs runs of at least 107
        // bytes. The 64-bit sum keeps a huge offset from wrapping into range.
        if (int64_t{offset} + (last - first + 1) > int64_t{runsLength}) return std::nullopt;
    }
    TKtRecordInfo info;
    info.Kind = TKtRecordKind::Sprite;
    info.Width = width;
    info.Height = height;
    info.Palette = GetI32LE(h, kPaletteAt);
    info.LineTableAt = linesAt;
    // The header's runs length is the unpacked size; the packed size is simply what remains of the
    // entry after the line table.
    PackedToEnd(info, runsAt, bytes.size, runsLength);
    return info;
}

std::optional<TKtRecordInfo> OldBitmapRecord(TEntryBytes bytes) {
    if (!bytes.Holds(old_record::kPixelsAt)) return std::nullopt;
    const int32_t length = GetI32LE(bytes.head, 0), width = GetI32LE(bytes.head, 4), height = GetI32LE(bytes.head, 8);
    if (width <= 0 || height <= 0 || length < 0) return std::nullopt;
    const int64_t pixels = int64_t{width} * height;
    const size_t rest = bytes.size - old_record::kPixelsAt;
    TKtRecordInfo info;
    // The two forms exclude each other, as the pixel count is above zero. A 4x2 image has length 8
    // with 768 palette bytes after it, or length 24 with nothing after it.
    if (length == pixels && rest == static_cast<size_t>(length) + kRgbPaletteSize) {
        info.BytesPerPixel = 1;
        info.PaletteAt = old_record::kPixelsAt + static_cast<size_t>(length);
    } else if (length % 3 == 0 && length / 3 == pixels && rest == static_cast<size_t>(length)) {
        info.BytesPerPixel = 3;
    } else {
        return std::nullopt;
    }
    info.Kind = TKtRecordKind::OldBitmap;
    info.Width = width;
    info.Height = height;
    info.PayloadAt = old_record::kPixelsAt;
    info.PayloadLength = static_cast<size_t>(length);
    info.UnpackedSize = length;
    return info;
}

std::optional<TKtRecordInfo> MapRecord(uint8_t typeIndex, TEntryBytes bytes) {
    const auto headerSize = static_cast<size_t>(MapHeaderSize(typeIndex));
    const bool longHeader = headerSize == 16;
    const bool countsHeader = typeIndex == 7 || typeIndex == 8;
    // In the long header the signature and the tag take the first 8 bytes. The tag is not
    // compared, since it differs between archives.
    const size_t storedAt = longHeader ? 8 : 0;
    if (!bytes.Holds(headerSize)) return std::nullopt;
    if (longHeader && GetI32LE(bytes.head, 0) != kMapSignature) return std::nullopt;
    const int64_t stored = GetI32LE(bytes.head, storedAt);
    const int32_t unpacked = GetI32LE(bytes.head, storedAt + 4);
    // For a zlib stream of 100 bytes the stored length must be 100 in rows 5 and 6, but 108 in row
    // 7 and 116 in row 8, where the header counts too.
    const auto expected = static_cast<int64_t>(countsHeader ? bytes.size : bytes.size - headerSize);
    if (stored != expected || unpacked < 0) return std::nullopt;
    TKtRecordInfo info;
    info.Kind = TKtRecordKind::Map;
    PackedToEnd(info, headerSize, bytes.size, unpacked);
    return info;
}

std::string VideoExtensionOf(std::span<const uint8_t> bytes) {
    const auto startsWith = [&](std::string_view magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (startsWith("SMK")) return ".smk";
    if (startsWith("BIK") || startsWith("KB2")) return ".bik";
    return {};
}

// Describes the whole entry as an unpacked payload from offset 0; Kind keeps its default, Raw, and
// both optional sizes stay empty.
TKtRecordInfo RawRecord(TEntryBytes bytes) {
    TKtRecordInfo info;
    info.PayloadLength = bytes.size;
    return info;
}

}  // namespace

const char* RecordKindName(TKtRecordKind kind) {
    switch (kind) {
        case TKtRecordKind::Bitmap: return "bitmap";
        case TKtRecordKind::OldBitmap: return "old-bitmap";
        case TKtRecordKind::Sprite: return "sprite";
        case TKtRecordKind::Palette: return "palette";
        case TKtRecordKind::Data: return "data";
        case TKtRecordKind::Map: return "map";
        case TKtRecordKind::Raw: return "raw";
    }
    return "raw";
}

// The comparison is exact, so the extension must come in lower case with its dot, as Extension
// gives it.
bool IsMapExtension(std::string_view extension) {
    return extension == ".blv" || extension == ".dlv" || extension == ".odm" || extension == ".ddm";
}

// Must cover every field the matching reader looks at, so it has to grow with them. The sprite
// figure is the large one: with a 16-byte name it is 16 + 16 + 8 * 65535 = 524312 bytes.
size_t RecordHeadSize(const TKtEntryContext& context) {
    const auto nameWidth = static_cast<size_t>(std::max(context.NameWidth, 0));
    switch (context.Family) {
        case TKtArchiveFamily::Vid: return 3;  // "SMK", "BIK" or "KB2"
        case TKtArchiveFamily::Snd: return 0;
        case TKtArchiveFamily::Lod: break;
    }
    const uint8_t row = context.TypeIndex;
    if (IsRecordRow(row)) return nameWidth + header::kSize;
    // The line table of the highest sprite a 16-bit height gives.
    if (IsSpriteRow(row)) return nameWidth + sprite::kHeaderSize + sprite::kLineEntrySize * 0xFFFF;
    // Enough for the longer of the two map headers; the shorter one takes 8.
    if (IsMapRow(row)) return 16;
    return old_record::kPixelsAt;
}

TKtRecordInfo DetectRecord(const TKtEntryContext& context, std::string_view name, std::span<const uint8_t> bytes) {
    return DetectRecord(context, name, bytes, static_cast<int64_t>(bytes.size()));
}

TKtRecordInfo DetectRecord(const TKtEntryContext& context, std::string_view name, std::span<const uint8_t> head,
                           int64_t size) {
    // A negative size counts as an empty entry, and a head longer than the entry is cut, so no
    // field is read from beyond its end.
    const TEntryBytes bytes{head.first(std::min(head.size(), static_cast<size_t>(std::max<int64_t>(size, 0)))),
                            static_cast<size_t>(std::max<int64_t>(size, 0))};
    std::optional<TKtRecordInfo> record;
    if (context.Family == TKtArchiveFamily::Vid) {
        TKtRecordInfo info = RawRecord(bytes);
        info.VideoExtension = VideoExtensionOf(bytes.head);
        return info;
    }
    if (context.Family == TKtArchiveFamily::Lod) {
        const uint8_t row = context.TypeIndex;
        // Only here and for map rows does the name matter; an old-style bitmap under another
        // extension stays raw.
        if (row == 0 && Extension(name) == ".pcx")
            record = OldBitmapRecord(bytes);
        else if (IsRecordRow(row))
            record = HeaderRecord(context, bytes);
        else if (IsSpriteRow(row))
            record = SpriteRecord(context, bytes);
        else if (IsMapRow(row) && IsMapExtension(Extension(name)))
            record = MapRecord(row, bytes);
    }
    return record ? std::move(*record) : RawRecord(bytes);
}

// Two levels read "64x32 (2048 bytes), 32x16 (512 bytes)"; an empty list gives an empty text.
std::string RecordLevelsText(const std::vector<TKtRecordLevel>& levels) {
    std::string text;
    for (const TKtRecordLevel& level : levels)
        text += (text.empty() ? "" : ", ") + std::to_string(level.Width) + "x" + std::to_string(level.Height) + " (" +
                std::to_string(level.Size) + " bytes)";
    return text;
}

}  // namespace vantelm
