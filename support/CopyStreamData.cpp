/*
 * Moves a given number of bytes between two streams by the cheapest route their run-time types
 * allow: one write straight from a memory block, a copy inside the system between two files, or a
 * loop through a heap buffer. The loop also finishes whatever the system copy left undone.
 */
#include "support/CopyStreamData.h"

#include <algorithm>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

namespace vantelm {

void CopyStreamData(TStream& dest, TStream& source, int64_t count) {
    if (count <= 0) return;
    if (auto* memory = dynamic_cast<TMemoryStream*>(&source)) {
        // Checked before anything is written: the block is used directly, so no ReadBuffer would
        // notice the shortage.
        if (count > memory->Size()) throw EReadError();
        dest.WriteBuffer(memory->Memory(), count);
        return;
    }
    // File to file, the system copies: the bytes need not pass through here.
    auto* fileDest = dynamic_cast<TFileStream*>(&dest);
    auto* fileSource = dynamic_cast<TFileStream*>(&source);
    if (fileDest != nullptr && fileSource != nullptr) count -= fileDest->CopyFrom(*fileSource, count);
    if (count <= 0) return;
    constexpr int64_t kChunk = 256 * 1024;
    const int64_t chunk = std::min(count, kChunk);
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(chunk));
    // 600 KiB, for example, goes in rounds of 256, 256 and 88 KiB.
    while (count > 0) {
        const int64_t n = std::min(count, chunk);
        source.ReadBuffer(buffer.get(), n);
        dest.WriteBuffer(buffer.get(), n);
        count -= n;
    }
}

}  // namespace vantelm
