/*
 * Turns a LOD header into a type row, an entry count and a table layout when an archive loads, and
 * puts the same header back with fresh totals when it is written. The container calls ReadHeader
 * and WriteHeader through its hooks. Both work on Header, TypeIndex and HeaderExtra, so bytes this
 * code does not interpret survive a rewrite. CreateLike copies that state into an object over a
 * new container.
 */
#include "archive/kinds/LodBase.h"

#include <algorithm>
#include <string_view>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Wrap32.h"
#include "archive/kinds/LodFormat.h"
#include "archive/kinds/LodTypes.h"

namespace vantelm {

namespace {

// The bytes of a zero-padded text field up to its first zero byte.
std::string_view FieldText(const std::array<uint8_t, 288>& header, size_t at, size_t width) {
    const auto* begin = reinterpret_cast<const char*>(header.data() + at);
    // A field with no zero byte gives its full width. The view points into header and holds only
    // while those bytes stay put.
    return std::string_view(begin, static_cast<size_t>(std::find(begin, begin + width, '\0') - begin));
}

}  // namespace

TKtLodBase::TKtLodBase(TKtVariant variant) : TKtLodBase(std::make_unique<TKtQvFiles>(variant)) {}

TKtLodBase::TKtLodBase(std::unique_ptr<TKtQvFiles> container) : TKtQvArchive(std::move(container)) {}

void TKtLodBase::ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) {
    const TKtVariant variant = files.Variant();
    ReadOrFail(variant, stream, Header.data(), lod::kOldHeaderSize);
    TypeIndex = 0;
    // New-style headers have version text here: "QVVI" reads as 0x49565651, far above 65535. Only
    // 92 bytes are read before this test.
    if (GetU32LE(Header, lod::kStyleMarkerAt) <= lod::kOldStyleMarkerMax) {
        count = GetI32LE(Header, lod::kOldCountAt);
        layout = lod::OldStyleLayout();
        return;
    }

    ReadOrFail(variant, stream, Header.data() + lod::kOldHeaderSize, lod::kNewHeaderSize - lod::kOldHeaderSize);
    const std::string_view version = FieldText(Header, lod::kVersionAt, lod::kVersionWidth);
    const std::string_view dirName = FieldText(Header, lod::kDirNameAt, lod::kDirNameWidth);
    // Both texts must match, since "QVVI" alone fits several rows and "chapter" fits two. Row 0 is
    // skipped because 0 means no match below.
    for (uint8_t row = 1; row < LodTypes.size(); ++row) {
        if (version == LodTypes[row].Version && dirName == LodTypes[row].DirName) {
            TypeIndex = row;
            break;
        }
    }
    if (TypeIndex == 0) throw EKtLodException("Unknown LOD version");

    count = GetI32LE(Header, lod::kNewCountAt);
    const int32_t tableStart = GetI32LE(Header, lod::kTableAt);
    layout = lod::NewStyleLayout(TypeIndex, tableStart);

    // A table at 300 leaves 12 extra bytes and one at 288 none; a smaller start would overlap the
    // header and is refused.
    const int64_t extraSize = int64_t{tableStart} - static_cast<int64_t>(lod::kNewHeaderSize);
    if (extraSize < 0) throw ERangeError();
    // The size comes from the file: check that the file holds it before allocating.
    if (stream.Size() - stream.Position() < extraSize) RaiseShortRead(variant, extraSize, stream.Position());
    HeaderExtra.assign(static_cast<size_t>(extraSize), 0);
    if (extraSize > 0) ReadOrFail(variant, stream, HeaderExtra.data(), extraSize);
}

void TKtLodBase::WriteHeader(TKtQvFiles& files, TStream& stream) {
    if (TypeIndex == 0) {
        PutI32LE(Header, lod::kOldCountAt, files.Count());
        stream.WriteBuffer(Header.data(), lod::kOldHeaderSize);
        return;
    }
    PutI32LE(Header, lod::kNewCountAt, files.Count());
    // Relative to the table start, as the format counts it: data ending at 1000 with the table at
    // 288 gives 712.
    PutI32LE(Header, lod::kDirSizeAt, WrapSub(files.EndOfData(), files.Layout().TableStart));
    stream.WriteBuffer(Header.data(), lod::kNewHeaderSize);
    if (!HeaderExtra.empty()) stream.WriteBuffer(HeaderExtra.data(), static_cast<int64_t>(HeaderExtra.size()));
}

std::unique_ptr<TKtQvArchive> TKtLodBase::CreateLike(const std::string& path, int32_t expectedCount) {
    auto like = std::make_unique<TKtLodBase>(Files().NewLike(path, expectedCount));
    like->Header = Header;
    like->TypeIndex = TypeIndex;
    like->HeaderExtra = HeaderExtra;
    // The copied header still carries the source's totals, so they are set for an empty archive.
    if (TypeIndex == 0) {
        PutI32LE(like->Header, lod::kOldCountAt, 0);
    } else {
        const TKtQvFiles& files = like->Files();
        PutI32LE(like->Header, lod::kNewCountAt, 0);
        PutI32LE(like->Header, lod::kDirSizeAt, WrapSub(files.EndOfData(), files.Layout().TableStart));
    }
    return like;
}

}  // namespace vantelm
