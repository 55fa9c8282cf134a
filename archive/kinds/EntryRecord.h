// An archive entry read as the record it holds: the decoders' view of an
// open archive, shared by the command line and the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/common/ByteSource.h"
#include "archive/kinds/KtArchive.h"
#include "archive/records/RecordKind.h"

namespace vantelm {

// The family, version and record name width of the archive.
TKtEntryContext ContextOf(const TKtQvArchive& archive);

struct TKtEntryRecord {
    std::vector<uint8_t> Bytes;  // the entry's data, unpacked when the table packs it
    TKtRecordInfo Info;          // raw entries packed by the table report those sizes
};

// Reads entries through the handle the archive's table was read through,
// which the archive keeps open (OpenToRead, TKtQvFiles::KeepReadHandle): a
// run over many entries opens the file once, and no other program can
// change the file between the table and the data. An archive that keeps no
// handle is an assertion failure.
class TKtEntryReader {
public:
    explicit TKtEntryReader(TKtQvArchive& archive);
    // Reads through stream instead, a handle on the archive file that the
    // caller holds open (OpenStoredData's), for an archive that keeps none.
    TKtEntryReader(TKtQvArchive& archive, TStream& stream);

    // Whether the entry's stored bytes lie within the file, as every read
    // below requires.
    bool WithinFile(int32_t index);

    // The entry's stored bytes as they are; they must lie within the file.
    std::vector<uint8_t> StoredBytes(int32_t index);
    // Their first most bytes, or all when there are fewer.
    std::vector<uint8_t> StoredHead(int32_t index, int64_t most);
    // The size of the entry's bytes with the table's packing undone, as the
    // table gives it (WithEntryBytes reads that many).
    int64_t EntrySize(int32_t index);
    // The same a piece at a time, whatever their size.
    void CopyStored(int32_t index, const TKtByteSink& sink);
    // The stored bytes with the table's packing (old-style LOD and SND
    // entries) undone to exactly the unpacked size the table gives, and
    // the record they hold: for records decoded whole (images, palettes).
    TKtEntryRecord Record(int32_t index);
    // Record's Info, from the entry's first bytes: memory stays bounded
    // whatever the entry's size. The table's packing is undone to its end
    // all the same, a piece at a time, so that damage there shows here.
    TKtRecordInfo Inspect(int32_t index);
    // Inspect without reading past the first bytes: one short read an
    // entry, for listing every entry of a large archive. Damage past those
    // bytes does not show here.
    TKtRecordInfo Glance(int32_t index);
    // What a palette, data, map or raw record holds (DecodeContent of the
    // record), a piece at a time; info is the entry's Inspect.
    void CopyContent(int32_t index, const TKtRecordInfo& info, const TKtByteSink& sink);
    // The same as a source handed to use, which may stop reading early.
    void WithContent(int32_t index, const TKtRecordInfo& info, const std::function<void(TKtByteSource&)>& use);
    // The entry's bytes with the table's packing undone, whatever record they hold.
    void WithEntryBytes(int32_t index, const std::function<void(TKtByteSource&)>& use);

private:
    class TEntryBytes;
    TKtRecordInfo Detect(int32_t index, bool wholeEntry);
    // Where the stored bytes lie, checked against the file.
    int32_t CheckedStoredSize(int32_t index);

    TKtQvArchive& FArchive;
    TKtEntryContext FContext;
    TStream& FStream;
    int64_t FSize;  // others may read the file, none may write it while it is open
};

// What the adder makes of a file of this name (AddFromStream's decision).
struct TKtAddedFile {
    bool Refused = false;
    TKtRecordKind Kind = TKtRecordKind::Raw;
    std::string StoredName;
};
TKtAddedFile AddedFileFor(const TKtEntryContext& context, const std::string& fileName);
// The name the archive will store a file of this name under, as its kind
// decides; empty when the kind refuses the file.
std::string StoredNameOfAdded(const TKtQvArchive& archive, const std::string& fileName);

// The file a decoded entry is written as, named so that adding it back
// gives the same record under the same stored name.
struct TKtDecodedName {
    std::string FileName;
    // False when no name can do that: the adder would make another kind of
    // record of it (a data record named "x.bmp", say) or store it elsewhere.
    bool ComesBack = true;
    // A palette record whose name has no ".act" (as in the games' own
    // archives), written as NAME.act: the adder's own rule stores that
    // beside NAME; an add with TKtAddRules::PaletteToBareName puts it back
    // in NAME.
    bool AddsBeside = false;
};
TKtDecodedName DecodedNameFor(const TKtEntryContext& context, const TKtRecordInfo& info, const std::string& storedName);

}  // namespace vantelm
