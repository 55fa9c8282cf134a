// What adding a file makes of it, worked out in memory before anything is
// written: the name the table will hold, the record built from the file (or
// the file's own bytes, for files stored as they are) and how the container
// is to pack it. Adding is preparing, then storing; a caller that wants to
// know whether the archive already holds the same content looks in between.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/container/QvFiles.h"
#include "archive/records/RecordKind.h"
#include "platform/MemoryStream.h"

namespace vantelm {

struct TKtPreparedAdd {
    // The name the table will hold.
    std::string Name;
    // The record it becomes; Raw for files stored as they are.
    TKtRecordKind Kind = TKtRecordKind::Raw;
    // The record built in memory; none for files stored as they are.
    std::unique_ptr<TMemoryStream> Record;
    // Otherwise the file's stream and the bytes of it to store, from SourceAt on.
    TStream* Source = nullptr;
    int64_t SourceAt = 0;
    int64_t Size = 0;
    // How the container packs the data (only old-style LOD archives do);
    // plNone once PackPrepared has packed it.
    TKtPackLevel PackLevel = plNone;
    // The zlib stream PackPrepared made of the data, when it is shorter:
    // stored in its place, while the data stays for comparing what the add
    // holds.
    std::unique_ptr<TMemoryStream> Packed;
    // When what is stored is packed already (Packed, or data packed as
    // another archive stored it): the size it unpacks to. -1: the container
    // packs as PackLevel says.
    int32_t UnpackedSize = -1;
    // The entry it replaces where several share Name; -1: the name's entry.
    int32_t Entry = -1;

    // The add's bytes (packed only where another archive stored them so),
    // standing at their first byte, and their count.
    TStream& Data() const;
    int64_t DataSize() const;
    // The container's item for it: Packed where there is one, else the data.
    TKtQvFiles::TAddItem Item() const;
};

// Packs the add as files packs it when storing it, so that the packing is
// part of the preparation (and may run on another thread than the store).
void PackPrepared(const TKtQvFiles& files, TKtPreparedAdd& add);

// A file stored as it is: the next size bytes of stream (negative: up to its end).
TKtPreparedAdd PreparedAsIs(std::string name, TStream& stream, int64_t size, TKtPackLevel packLevel);
// Stored data copied from another archive (StoredCopy.h): size bytes of
// stream from where it stands, packed to unpackedSize bytes (-1: not packed).
TKtPreparedAdd PreparedStored(std::string name, TStream& stream, int32_t size, int32_t unpackedSize);
// A record built in memory, stored whole.
TKtPreparedAdd PreparedRecord(std::string name, TKtRecordKind kind, std::unique_ptr<TMemoryStream> record,
                              TKtPackLevel packLevel);

}  // namespace vantelm
