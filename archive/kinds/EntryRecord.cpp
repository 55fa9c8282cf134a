/*
 * Turns archive entries into the records they hold, and works out the file names that carry those
 * records out of an archive and back in. TKtEntryReader checks an entry's place against the file
 * size, reads its bytes through one shared stream, undoes the table's packing and passes them to
 * DetectRecord with the archive's context. Since the stream's position is shared, reads of
 * different entries must not be interleaved. AddedFileFor gives the adder's decision for a file
 * name, and DecodedNameFor runs its own proposed name through it to see whether the record would
 * come back unchanged.
 */
#include "archive/kinds/EntryRecord.h"

#include <limits>
#include <optional>

#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/ZlibUnpack.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"
#include "archive/records/RecordDecode.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

constexpr std::string_view kActExtension = ".act";
constexpr std::string_view kRawDataExtension = ".qvrawdata";

bool EndsWithAct(const std::string& name) {
    return name.size() >= kActExtension.size() &&
           SameTextAscii(std::string_view(name).substr(name.size() - kActExtension.size()), kActExtension);
}

// The row picks the rules, the extension the record: "x.bmp" becomes "x.pcx" in row 0 and a bitmap
// or sprite named "x" in rows 1 to 4 and 9, and is refused in any other row.
TKtAddedFile AddedToLod(uint8_t row, const std::string& fileName) {
    const std::string extension = LowerCaseAscii(NameExtension(fileName));
    const std::string stem = WithoutExtension(fileName);
    // Tested before the row, so that every row takes such a file as raw bytes under the name
    // without this extension; RawFileName relies on that.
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
    // Sprite rows take only bitmaps and raw-data files, both dealt with above.
    if (sprites) return {true, TKtRecordKind::Raw, {}};
    if (maps && IsMapExtension(extension)) return {false, TKtRecordKind::Map, fileName};
    return {false, TKtRecordKind::Raw, fileName};
}

// Picks a name for a raw entry that the adder should store as raw again under the stored name.
std::string RawFileName(const TKtEntryContext& context, const TKtRecordInfo& info, const std::string& storedName) {
    switch (context.Family) {
        case TKtArchiveFamily::Snd: return storedName + ".wav";  // the adder takes any extension off again
        case TKtArchiveFamily::Vid:
            // The extension found in the data is added only to a name that has none, so a stored
            // extension is never doubled.
            return NameExtension(storedName).empty() ? storedName + info.VideoExtension : storedName;
        case TKtArchiveFamily::Lod: {
            // Entries the adder would wrap or convert come back as they are
            // through the raw-data extension.
            const TKtAddedFile added = AddedToLod(context.TypeIndex, storedName);
            // The plain name serves only if adding it changes neither kind nor name. A raw entry
            // "x.bmp" in row 0 would turn into an old bitmap "x.pcx", so it is written as
            // "x.bmp.qvrawdata", which comes back as "x.bmp".
            const bool same = !added.Refused && added.Kind == TKtRecordKind::Raw && added.StoredName == storedName;
            return same ? storedName : storedName + std::string(kRawDataExtension);
        }
    }
    return storedName;
}

}  // namespace

// The family comes from the archive's class. TypeIndex is set for LOD archives alone, and one that
// is neither sound nor video keeps the family a new context starts with.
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

// The reader keeps references to the archive and its stream, so both must outlive it. FSize is
// taken once, here, and every later bounds check uses it.
TKtEntryReader::TKtEntryReader(TKtQvArchive& archive)
    : FArchive(archive),
      FContext(ContextOf(archive)),
      FStream(archive.Files().KeptReadStream()),
      FSize(FStream.Size()) {}

TKtEntryReader::TKtEntryReader(TKtQvArchive& archive, TStream& stream)
    : FArchive(archive), FContext(ContextOf(archive)), FStream(stream), FSize(FStream.Size()) {}

// An entry's bytes as the table gives them, a piece at a time: as stored,
// or unpacked when the table packs them.
class TKtEntryReader::TEntryBytes {
public:
    // FStoredSize is initialized first, so an entry reaching past the file is refused before the
    // range over its bytes is built.
    TEntryBytes(TKtEntryReader& reader, int32_t index)
        : FStoredSize(reader.CheckedStoredSize(index)),
          FStored(reader.FArchive.Files().Variant(), reader.FStream, reader.FArchive.Files().DataOffset(index),
                  FStoredSize) {
        TKtQvFiles& files = reader.FArchive.Files();
        FSize = FStoredSize;
        if (files.IsPacked(index)) {
            FSize = files.UnpackedSize(index);
            FUnpacked.emplace(FStored, FStoredSize, FSize);
        }
    }
    // Not copyable: FUnpacked is built over this object's own FStored.
    TEntryBytes(const TEntryBytes&) = delete;
    TEntryBytes& operator=(const TEntryBytes&) = delete;

    // Both the unpacker and the plain range are read through this one interface, so callers need
    // not know whether the entry is packed.
    TKtByteSource& Source() { return FUnpacked ? static_cast<TKtByteSource&>(*FUnpacked) : FStored; }
    int64_t Size() const { return FSize; }  // as the table gives it
    int32_t StoredSize() const { return FStoredSize; }
    bool Packed() const { return FUnpacked.has_value(); }
    // The rest read through, so that the packing is checked to its end.
    void Finish() {
        // Does nothing for an unpacked entry, whose bytes have no packing to check. The sink
        // throws the bytes away.
        if (Packed()) CopyAll(Source(), [](std::span<const uint8_t>) {});
    }

private:
    // The order of these members matters: FStored needs the checked size, and FUnpacked reads from
    // FStored.
    int32_t FStoredSize;
    TKtStreamRange FStored;
    std::optional<TKtUnpackingSource> FUnpacked;
    int64_t FSize = 0;
};

bool TKtEntryReader::WithinFile(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    const int32_t stored = files.StoredSize(index);
    const int64_t position = files.DataOffset(index);
    // Subtracting from the file size avoids a sum that could overflow on a damaged table. A
    // position past the end makes the left side negative, which no stored size from zero up can
    // satisfy; an empty entry exactly at the end passes.
    return stored >= 0 && position >= 0 && FSize - position >= stored;
}

int32_t TKtEntryReader::CheckedStoredSize(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    // Both come from the table: check that the file holds the bytes before
    // taking memory for them.
    if (!WithinFile(index)) RaiseShortRead(files.Variant(), files.StoredSize(index), files.DataOffset(index));
    return files.StoredSize(index);
}

std::vector<uint8_t> TKtEntryReader::StoredBytes(int32_t index) {
    return StoredHead(index, std::numeric_limits<int64_t>::max());
}

std::vector<uint8_t> TKtEntryReader::StoredHead(int32_t index, int64_t most) {
    TKtQvFiles& files = FArchive.Files();
    // A negative limit counts as zero, and a limit above the stored size is cut down to it, which
    // is how StoredBytes asks for everything.
    const int64_t count = std::min<int64_t>(CheckedStoredSize(index), std::max<int64_t>(most, 0));
    FStream.SetPosition(files.DataOffset(index));
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    ReadOrFail(files.Variant(), FStream, bytes.data(), count);
    return bytes;
}

int64_t TKtEntryReader::EntrySize(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    return files.IsPacked(index) ? files.UnpackedSize(index) : files.StoredSize(index);
}

void TKtEntryReader::CopyStored(int32_t index, const TKtByteSink& sink) {
    TKtQvFiles& files = FArchive.Files();
    const int32_t stored = CheckedStoredSize(index);
    TKtStreamRange bytes(files.Variant(), FStream, files.DataOffset(index), stored);
    CopyAll(bytes, sink);
}

TKtEntryRecord TKtEntryReader::Record(int32_t index) {
    TKtQvFiles& files = FArchive.Files();
    TKtEntryRecord record;
    record.Bytes = StoredBytes(index);
    // Taken before unpacking replaces Bytes, as the packed size is reported further down.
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

TKtRecordInfo TKtEntryReader::Inspect(int32_t index) { return Detect(index, true); }

TKtRecordInfo TKtEntryReader::Glance(int32_t index) { return Detect(index, false); }

TKtRecordInfo TKtEntryReader::Detect(int32_t index, bool wholeEntry) {
    TEntryBytes entry(*this, index);
    // Never longer than the entry itself, so an empty entry gives an empty head and the loop below
    // does not run.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(RecordHeadSize(FContext), entry.Size())));
    for (size_t filled = 0; filled < head.size();) {
        // One read may return fewer bytes than asked for, so the loop goes on until the head is
        // full.
        const size_t got = entry.Source().Read(std::span(head).subspan(filled));
        if (got == 0) throw EAssertionFailed();  // the sources end only where the sizes say
        filled += got;
    }
    // Reading on to the end makes Inspect fail on damaged packing that Glance would pass over.
    if (wholeEntry) entry.Finish();
    TKtRecordInfo info = DetectRecord(FContext, FArchive.Files().EntryName(index), head, entry.Size());
    if (entry.Packed() && info.Kind == TKtRecordKind::Raw) {
        info.PackedSize = entry.StoredSize();
        info.UnpackedSize = entry.Size();
    }
    return info;
}

void TKtEntryReader::CopyContent(int32_t index, const TKtRecordInfo& info, const TKtByteSink& sink) {
    WithContent(index, info, [&](TKtByteSource& content) { CopyAll(content, sink); });
}

void TKtEntryReader::WithContent(int32_t index, const TKtRecordInfo& info,
                                 const std::function<void(TKtByteSource&)>& use) {
    // Kinds that are not content records, such as images, are refused before anything is read;
    // Record handles those whole.
    if (!IsContentRecord(info.Kind)) throw EAssertionFailed();
    TEntryBytes entry(*this, index);
    WithContentOf(info, entry.Source(), entry.Size(), use);
    // Reads whatever use left over, so damage late in the packing still raises, though only after
    // use has had its bytes.
    entry.Finish();
}

void TKtEntryReader::WithEntryBytes(int32_t index, const std::function<void(TKtByteSource&)>& use) {
    TEntryBytes entry(*this, index);
    use(entry.Source());
    entry.Finish();
}

TKtAddedFile AddedFileFor(const TKtEntryContext& context, const std::string& fileName) {
    switch (context.Family) {
        case TKtArchiveFamily::Snd: return {false, TKtRecordKind::Raw, WithoutExtension(fileName)};
        case TKtArchiveFamily::Vid: return {false, TKtRecordKind::Raw, fileName};
        case TKtArchiveFamily::Lod: return AddedToLod(context.TypeIndex, fileName);
    }
    // Reached only for a family value outside the three above, which refuses the file.
    return {true, TKtRecordKind::Raw, {}};
}

std::string StoredNameOfAdded(const TKtQvArchive& archive, const std::string& fileName) {
    const TKtAddedFile added = AddedFileFor(ContextOf(archive), fileName);
    if (added.Refused) return {};
    const auto* vid = dynamic_cast<const TKtVidBase*>(&archive);
    // The context does not carry NoExtensions, so it is asked of the archive itself and overrides
    // the name AddedFileFor gives.
    return vid != nullptr && vid->NoExtensions ? WithoutExtension(fileName) : added.StoredName;
}

// First names the file by the kind of record, then asks AddedFileFor what adding that name would
// do.
TKtDecodedName DecodedNameFor(const TKtEntryContext& context, const TKtRecordInfo& info,
                              const std::string& storedName) {
    TKtDecodedName result;
    switch (info.Kind) {
        case TKtRecordKind::Bitmap:
        case TKtRecordKind::Sprite: result.FileName = storedName + ".bmp"; break;
        case TKtRecordKind::OldBitmap: result.FileName = WithoutExtension(storedName) + ".bmp"; break;
        case TKtRecordKind::Palette:
            result.AddsBeside = !EndsWithAct(storedName);
            // A palette "pal" is written as "pal.act" and marked AddsBeside. One already ending in
            // the extension has it cut off and put back in the constant's spelling, so it is not
            // doubled.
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
    // The kind must match as well as the name: a data record "x.bmp" in row 1 would be added as a
    // bitmap, so it does not come back.
    result.ComesBack = !added.Refused && added.Kind == info.Kind && sameName;
    return result;
}

}  // namespace vantelm
