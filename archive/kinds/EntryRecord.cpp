#include "archive/kinds/EntryRecord.h"

#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/ZlibUnpack.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

constexpr std::string_view kActExtension = ".act";
constexpr std::string_view kRawDataExtension = ".qvrawdata";

bool EndsWithAct(const std::string& name) {
    return name.size() >= kActExtension.size() &&
           SameTextAscii(std::string_view(name).substr(name.size() - kActExtension.size()), kActExtension);
}

TKtAddedFile AddedToLod(uint8_t row, const std::string& fileName) {
    const std::string extension = LowerCaseAscii(NameExtension(fileName));
    const std::string stem = WithoutExtension(fileName);
    if (extension == kRawDataExtension) return {false, TKtRecordKind::Raw, stem};
    const bool records = row == 1 || row == 2 || row == 9;
    const bool sprites = row == 3 || row == 4;
    const bool maps = row >= 5 && row <= 8;
    if (extension == ".bmp") {
        if (row == 0) return {false, TKtRecordKind::OldBitmap, stem + ".pcx"};
        if (records) return {false, TKtRecordKind::Bitmap, stem};
        if (sprites) return {false, TKtRecordKind::Sprite, stem};
        return {true, TKtRecordKind::Raw, {}};
    }
    if (records) return {false, extension == kActExtension ? TKtRecordKind::Palette : TKtRecordKind::Data, fileName};
    if (sprites) return {true, TKtRecordKind::Raw, {}};
    if (maps && IsMapExtension(extension)) return {false, TKtRecordKind::Map, fileName};
    return {false, TKtRecordKind::Raw, fileName};
}

std::string RawFileName(const TKtEntryContext& context, const TKtRecordInfo& info, const std::string& storedName) {
    switch (context.Family) {
        case TKtArchiveFamily::Snd:
            return storedName + ".wav";  // the adder takes any extension off again
        case TKtArchiveFamily::Vid:
            return NameExtension(storedName).empty() ? storedName + info.VideoExtension : storedName;
        case TKtArchiveFamily::Lod: {
            // Entries the adder would wrap or convert come back as they are
            // through the raw-data extension.
            const TKtAddedFile added = AddedToLod(context.TypeIndex, storedName);
            const bool same = !added.Refused && added.Kind == TKtRecordKind::Raw && added.StoredName == storedName;
            return same ? storedName : storedName + std::string(kRawDataExtension);
        }
    }
    return storedName;
}

}  // namespace

TKtEntryContext ContextOf(const TKtQvArchive& archive) {
    TKtEntryContext context;
    context.NameWidth = archive.Files().Layout().NameWidth;
    if (dynamic_cast<const TKtSndBase*>(&archive) != nullptr) {
        context.Family = TKtArchiveFamily::Snd;
    } else if (dynamic_cast<const TKtVidBase*>(&archive) != nullptr) {
        context.Family = TKtArchiveFamily::Vid;
    } else if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        context.TypeIndex = lod->TypeIndex;
    }
    return context;
}

TKtEntryReader::TKtEntryReader(TKtQvArchive& archive)
    : FArchive(archive),
      FContext(ContextOf(archive)),
      FStream(archive.Files().KeptReadStream()),
      FSize(FStream.Size()) {}

std::vector<uint8_t> TKtEntryReader::StoredBytes(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    const int32_t stored = files.StoredSize(index);
    const int64_t position = files.DataOffset(index);
    // Both come from the table: check that the file holds the bytes before
    // taking memory for them.
    if (stored < 0 || position < 0 || FSize - position < stored)
        RaiseShortRead(files.Variant(), stored, position);
    FStream.SetPosition(position);
    std::vector<uint8_t> bytes(static_cast<size_t>(stored));
    ReadOrFail(files.Variant(), FStream, bytes.data(), stored);
    return bytes;
}

TKtEntryRecord TKtEntryReader::Record(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    TKtEntryRecord record;
    record.Bytes = StoredBytes(index);
    const auto stored = static_cast<int64_t>(record.Bytes.size());
    const bool packed = files.IsPacked(index);
    if (packed) record.Bytes = ZlibUnpack(record.Bytes, files.UnpackedSize(index));
    record.Info = DetectRecord(FContext, files.EntryName(index), record.Bytes);
    if (packed && record.Info.Kind == TKtRecordKind::Raw) {
        record.Info.PackedSize = stored;
        record.Info.UnpackedSize = static_cast<int64_t>(record.Bytes.size());
    }
    return record;
}

TKtAddedFile AddedFileFor(const TKtEntryContext& context, const std::string& fileName) {
    switch (context.Family) {
        case TKtArchiveFamily::Snd: return {false, TKtRecordKind::Raw, WithoutExtension(fileName)};
        case TKtArchiveFamily::Vid: return {false, TKtRecordKind::Raw, fileName};
        case TKtArchiveFamily::Lod: return AddedToLod(context.TypeIndex, fileName);
    }
    return {true, TKtRecordKind::Raw, {}};
}

TKtDecodedName DecodedNameFor(const TKtEntryContext& context, const TKtRecordInfo& info, const std::string& storedName) {
    TKtDecodedName result;
    switch (info.Kind) {
        case TKtRecordKind::Bitmap:
        case TKtRecordKind::Sprite: result.FileName = storedName + ".bmp"; break;
        case TKtRecordKind::OldBitmap: result.FileName = WithoutExtension(storedName) + ".bmp"; break;
        case TKtRecordKind::Palette:
            result.AddsBeside = !EndsWithAct(storedName);
            result.FileName =
                (result.AddsBeside ? storedName : storedName.substr(0, storedName.size() - kActExtension.size())) +
                std::string(kActExtension);
            break;
        case TKtRecordKind::Data:
        case TKtRecordKind::Map: result.FileName = storedName; break;
        case TKtRecordKind::Raw: result.FileName = RawFileName(context, info, storedName); break;
    }
    const TKtAddedFile added = AddedFileFor(context, result.FileName);
    // A VID archive drops extensions or keeps them as its first name does.
    const bool sameName = SameTextAscii(added.StoredName, storedName) || result.AddsBeside ||
                          (context.Family == TKtArchiveFamily::Vid && WithoutExtension(added.StoredName) == storedName);
    result.ComesBack = !added.Refused && added.Kind == info.Kind && sameName;
    return result;
}

}  // namespace vantelm
