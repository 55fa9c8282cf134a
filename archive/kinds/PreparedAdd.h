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
    // What the table stores when packing made the data shorter: the zlib
    // stream, and the data's own size for the table. The data above stays
    // for comparing what the add holds.
    std::unique_ptr<TMemoryStream> Packed;
    int32_t UnpackedSize = -1;
    // The entry it replaces where several share Name; -1: the name's entry.
    int32_t Entry = -1;

    // The bytes of the add, unpacked, standing at their first byte, and their count.
    TStream& Data() const;
    int64_t DataSize() const;
};

// Packs the add as files packs it when storing it, so that the packing is
// part of the preparation (and may run on another thread than the store).
void PackPrepared(const TKtQvFiles& files, TKtPreparedAdd& add);

// A file stored as it is: the next size bytes of stream (negative: up to its end).
TKtPreparedAdd PreparedAsIs(std::string name, TStream& stream, int64_t size, TKtPackLevel packLevel);
// A record built in memory, stored whole.
TKtPreparedAdd PreparedRecord(std::string name, TKtRecordKind kind, std::unique_ptr<TMemoryStream> record,
                              TKtPackLevel packLevel);

}  // namespace vantelm
