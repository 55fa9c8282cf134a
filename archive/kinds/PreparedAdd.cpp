/*
 * Holds an add's data either as a record it owns or as a range of a stream it borrows, and lets
 * callers read both the same way. A Prepared function fills the add, PackPrepared may pack it, and
 * Item describes the outcome to the container. The borrowed stream has to outlive the add.
 */
#include "archive/kinds/PreparedAdd.h"

#include <algorithm>

namespace vantelm {

TStream& TKtPreparedAdd::Data() const {
    if (Record != nullptr) {
        Record->SetPosition(0);
        return *Record;
    }
    // Whoever looked at the bytes meanwhile may have moved the stream.
    Source->SetPosition(SourceAt);
    return *Source;
}

int64_t TKtPreparedAdd::DataSize() const { return Record != nullptr ? Record->Size() : Size; }

TKtQvFiles::TAddItem TKtPreparedAdd::Item() const {
    // Size is the packed length here, while UnpackedSize, set by PackPrepared, is the length
    // before packing.
    if (Packed != nullptr)
        return {
            .Name = Name, .Data = Packed.get(), .Size = Packed->Size(), .UnpackedSize = UnpackedSize, .Entry = Entry};
    return {.Name = Name,
            .Data = Record != nullptr ? static_cast<TStream*>(Record.get()) : Source,
            .At = Record != nullptr ? 0 : SourceAt,
            .Size = DataSize(),
            .PackLevel = PackLevel,
            .UnpackedSize = UnpackedSize,
            .Entry = Entry};
}

void PackPrepared(const TKtQvFiles& files, TKtPreparedAdd& add) {
    if (add.PackLevel == plNone) return;
    add.Packed = files.PackToStore(add.Data(), add.DataSize(), add.PackLevel);
    // A null result leaves UnpackedSize and the data as they were; clearing PackLevel below keeps
    // Item from asking for the packing again.
    if (add.Packed != nullptr) add.UnpackedSize = static_cast<int32_t>(add.DataSize());
    add.PackLevel = plNone;
}

TKtPreparedAdd PreparedAsIs(std::string name, TStream& stream, int64_t size, TKtPackLevel packLevel) {
    TKtPreparedAdd add;
    add.Name = std::move(name);
    add.Source = &stream;
    add.SourceAt = stream.Position();
    // With 100 bytes in the stream and the position at 30, a size of -1 gives 70; a position past
    // the end gives 0.
    add.Size = size >= 0 ? size : std::max<int64_t>(0, stream.Size() - add.SourceAt);
    add.PackLevel = packLevel;
    return add;
}

TKtPreparedAdd PreparedStored(std::string name, TStream& stream, int32_t size, int32_t unpackedSize) {
    TKtPreparedAdd add = PreparedAsIs(std::move(name), stream, size, plNone);
    add.UnpackedSize = unpackedSize;
    return add;
}

TKtPreparedAdd PreparedRecord(std::string name, TKtRecordKind kind, std::unique_ptr<TMemoryStream> record,
                              TKtPackLevel packLevel) {
    TKtPreparedAdd add;
    add.Name = std::move(name);
    add.Kind = kind;
    add.Record = std::move(record);
    add.PackLevel = packLevel;
    return add;
}

}  // namespace vantelm
