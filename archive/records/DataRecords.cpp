// The records built from files that are not bitmaps: data, palette and map records.
#include <algorithm>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/Wrap32.h"
#include "archive/common/ZlibPack.h"
#include "archive/records/LodRecords.h"
#include "archive/records/RecordBytes.h"
#include "archive/records/RgbPalette.h"

namespace vantelm {

namespace {

// The data and palette records share the bitmap record's header shape.
constexpr int64_t kDataHeaderSize = 32;
// Counted from the header's start, not the record's, because the name field ahead of it varies in
// width.
constexpr size_t kStoredLengthAt = 4, kUnpackedLengthAt = 24;
constexpr size_t kActExtensionLength = 4;

constexpr int32_t kMapSignature = 91969;

// A negative size means the rest of the source from its position; a source standing past its end
// gives 0.
int64_t SizeToTake(TStream& source, int64_t size) {
    return size >= 0 ? size : std::max<int64_t>(0, source.Size() - source.Position());
}

// Appends the header that follows the name field; answers where it starts.
int64_t AppendDataHeader(std::string_view name, int32_t nameWidth, TMemoryStream& record) {
    WriteNameField(record, name, nameWidth);
    return AppendZeros(record, kDataHeaderSize);
}

// The room is made first and Memory() asked for afterwards, since growing the record can move its
// bytes.
void AppendUnpacked(TStream& source, int64_t size, TMemoryStream& record) {
    const int64_t start = AppendZeros(record, size);
    source.ReadBuffer(record.Memory() + start, size);
}

}  // namespace

void WriteNameField(TMemoryStream& record, std::string_view name, int32_t nameWidth) {
    // The name must be shorter than the field so that a zero always ends it: a field of 12 takes
    // at most 11 characters.
    if (nameWidth < 0 || name.size() >= static_cast<size_t>(nameWidth)) throw EAssertionFailed();
    const int64_t start = AppendZeros(record, nameWidth);
    std::copy(name.begin(), name.end(), record.Memory() + start);
}

void WriteDataRecord(std::string_view name, int32_t nameWidth, TStream& source, int64_t size, TMemoryStream& record) {
    size = SizeToTake(source, size);
    const int64_t header = AppendDataHeader(name, nameWidth, record);
    // Only data above this limit is packed. Smaller data leaves the unpacked length at zero and
    // gives its own size as the stored length.
    if (size > kMaxUnpackedRecordData) {
        PutI32LE(BytesFrom(record, header), kUnpackedLengthAt, Wrap32(size));
        const int64_t packed = ZlibPackInto(record, source, size, kZlibDefaultLevel);
        // The packed length is known only once the data is written, so it is filled in afterwards,
        // through a fresh span because the record has grown.
        PutI32LE(BytesFrom(record, header), kStoredLengthAt, Wrap32(packed));
    } else {
        PutI32LE(BytesFrom(record, header), kStoredLengthAt, Wrap32(size));
        AppendUnpacked(source, size, record);
    }
}

void WritePaletteRecord(std::string_view name, int32_t nameWidth, TStream& source, int64_t size,
                        TMemoryStream& record) {
    // Checked before anything is appended, so a wrong size leaves the record as it was.
    if (SizeToTake(source, size) != static_cast<int64_t>(kRgbPaletteSize))
        throw EKtLodException("ACT palette size must be 768 bytes");
    // Cuts the last four characters whatever they are: "pal01.act" gives "pal01", and a name of
    // four or fewer gives an empty field.
    AppendDataHeader(name.substr(0, name.size() - std::min(name.size(), kActExtensionLength)), nameWidth, record);
    AppendUnpacked(source, kRgbPaletteSize, record);
}

void WriteMapRecord(uint8_t typeIndex, TStream& source, int64_t size, TMemoryStream& record, const TKtMapTag& tag) {
    const int64_t headerSize = MapHeaderSize(typeIndex);
    if (headerSize == 0) throw EAssertionFailed();
    size = SizeToTake(source, size);
    const bool longHeader = headerSize == 16;
    const bool countsHeader = typeIndex == 7 || typeIndex == 8;
    // A 16-byte header holds the signature at 0, the tag from 4, the stored length at 8 and the
    // unpacked length at 12; other headers start with the two lengths, at 0 and 4.
    const size_t storedAt = longHeader ? 8 : 0;
    const size_t unpackedAt = storedAt + 4;

    const int64_t header = AppendZeros(record, headerSize);
    if (longHeader) {
        PutI32LE(BytesFrom(record, header), 0, kMapSignature);
        std::copy(tag.begin(), tag.end(), BytesFrom(record, header).begin() + 4);
    }
    PutI32LE(BytesFrom(record, header), unpackedAt, Wrap32(size));
    const int64_t packed = ZlibPackInto(record, source, size, kZlibDefaultLevel);
    // For types 7 and 8 the stored length includes the header; for the others it is the packed
    // bytes alone.
    PutI32LE(BytesFrom(record, header), storedAt, Wrap32(countsHeader ? headerSize + packed : packed));
}

}  // namespace vantelm
