/*
 * Reads and writes the LOD header and settles which row of the version table the archive is read
 * as. ReadHeader fills Header, lets ChooseRow pick the row, derives the table layout from it and
 * consults the map records where the texts leave two rows open or a tag is to be kept. WriteHeader
 * puts the kept bytes back, refreshing the count and, in the new style, the directory size;
 * CreateLike hands the same header and row to an empty archive.
 */
#include "archive/kinds/LodBase.h"

#include <algorithm>
#include <string_view>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "archive/kinds/LodFormat.h"

namespace vantelm {

namespace {

// The bytes of a zero-padded text field up to its first zero byte.
std::string_view FieldText(const std::array<uint8_t, 288>& header, size_t at, size_t width) {
    // A field without a zero byte gives its full width. The view points into header, so it is good
    // only as long as that array.
    const auto* begin = reinterpret_cast<const char*>(header.data() + at);
    return std::string_view(begin, static_cast<size_t>(std::find(begin, begin + width, '\0') - begin));
}

}  // namespace

std::string_view TKtLodBase::VersionText() const {
    return TypeIndex == 0 ? std::string_view() : FieldText(Header, lod::kVersionAt, lod::kVersionWidth);
}

// The name lies at byte 256, beyond the 92 bytes an old header fills, so row 0 answers empty
// instead of whatever Header holds there.
std::string_view TKtLodBase::DirNameText() const {
    return TypeIndex == 0 ? std::string_view() : FieldText(Header, lod::kDirNameAt, lod::kDirNameWidth);
}

std::vector<uint8_t> TKtLodBase::ChooseRow() {
    const std::string_view version = FieldText(Header, lod::kVersionAt, lod::kVersionWidth);
    const std::string_view dirName = FieldText(Header, lod::kDirNameAt, lod::kDirNameWidth);
    TypeIndex = MatchingRow(version, dirName);
    RowChoice = TKtLodRowChoice::Matched;
    if (TypeIndex != 0) return {TypeIndex};
    std::vector<uint8_t> rows = RowsOfDirectory(dirName);
    if (rows.empty()) throw EKtLodUnknownVersion(std::string(version), std::string(dirName));
    // Provisional when two rows share the name: "maps" gives rows 5 and 6, so 5 stands until
    // ReadHeader finds a map record that fits 6.
    TypeIndex = rows.front();
    RowChoice = rows.size() == 1 ? TKtLodRowChoice::ByDirectory : TKtLodRowChoice::FirstOfTwo;
    return rows;
}

TKtLodBase::TKtLodBase(TKtVariant variant) : TKtLodBase(std::make_unique<TKtQvFiles>(variant)) {}

TKtLodBase::TKtLodBase(std::unique_ptr<TKtQvFiles> container) : TKtQvArchive(std::move(container)) {}

void TKtLodBase::ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
    const TKtVariant variant = files.Variant();
    ReadOrFail(variant, stream, Header.data(), lod::kOldHeaderSize);
    TypeIndex = 0;
    RowChoice = TKtLodRowChoice::Matched;
    MapTag.reset();
    // In a new header these four bytes begin the version text: "QVVI" reads as 0x49565651, far
    // above 65535.
    if (GetU32LE(Header, lod::kStyleMarkerAt) <= lod::kOldStyleMarkerMax) {
        count = GetI32LE(Header, lod::kOldCountAt);
        layout = lod::OldStyleLayout();
        return;
    }

    ReadOrFail(variant, stream, Header.data() + lod::kOldHeaderSize, lod::kNewHeaderSize - lod::kOldHeaderSize);
    const std::vector<uint8_t> rows = ChooseRow();

    count = GetI32LE(Header, lod::kNewCountAt);
    const int32_t tableStart = GetI32LE(Header, lod::kTableAt);
    layout = lod::NewStyleLayout(TypeIndex, tableStart);

    // A table start of 300 leaves 12 extra bytes to keep; one below 288 would overlap the header
    // and is refused.
    const int64_t extraSize = int64_t{tableStart} - static_cast<int64_t>(lod::kNewHeaderSize);
    if (extraSize < 0) throw ERangeError();
    // The size comes from the file: check that the file holds it before allocating.
    if (stream.Size() - stream.Position() < extraSize) RaiseShortRead(variant, extraSize, stream.Position());
    HeaderExtra.assign(static_cast<size_t>(extraSize), 0);
    if (extraSize > 0) ReadOrFail(variant, stream, HeaderExtra.data(), extraSize);

    // Only a choice still open, or a tag to take over, needs the map records.
    if (RowChoice != TKtLodRowChoice::FirstOfTwo && MapHeaderSize(TypeIndex) != 16) return;
    // The rows of one directory share their layout: the table can tell them apart.
    const TKtMapRecordsFound found = FindMapRecords(stream, layout, count, rows);
    if (RowChoice == TKtLodRowChoice::FirstOfTwo && found.Row != 0) {
        // The layout built for the first row stays valid, since it differs only for the language
        // row.
        TypeIndex = found.Row;
        RowChoice = TKtLodRowChoice::ByMapRecords;
    }
    MapTag = found.Tag;
}

void TKtLodBase::WriteHeader(TKtQvFiles& files, TStream& stream) {
    if (TypeIndex == 0) {
        PutI32LE(Header, lod::kOldCountAt, files.Count());
        stream.WriteBuffer(Header.data(), lod::kOldHeaderSize);
        return;
    }
    PutI32LE(Header, lod::kNewCountAt, files.Count());
    PutI32LE(Header, lod::kDirSizeAt, WrapSub(files.EndOfData(), files.Layout().TableStart));
    stream.WriteBuffer(Header.data(), lod::kNewHeaderSize);
    // Follows the 288 bytes as it did when read, so the header block again ends where the table
    // starts.
    if (!HeaderExtra.empty()) stream.WriteBuffer(HeaderExtra.data(), static_cast<int64_t>(HeaderExtra.size()));
}

std::unique_ptr<TKtQvArchive> TKtLodBase::CreateLike(const std::string& path, int32_t expectedCount) {
    auto like = std::make_unique<TKtLodBase>(Files().NewLike(path, expectedCount));
    like->Header = Header;
    like->TypeIndex = TypeIndex;
    like->RowChoice = RowChoice;
    like->HeaderExtra = HeaderExtra;
    if (TypeIndex == 0) {
        PutI32LE(like->Header, lod::kOldCountAt, 0);
    } else {
        // The size must come from the new container, as this archive's end of data covers files
        // the new one does not hold.
        const TKtQvFiles& files = like->Files();
        PutI32LE(like->Header, lod::kNewCountAt, 0);
        PutI32LE(like->Header, lod::kDirSizeAt, WrapSub(files.EndOfData(), files.Layout().TableStart));
    }
    return like;
}

}  // namespace vantelm
