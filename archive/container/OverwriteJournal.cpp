#include "archive/container/OverwriteJournal.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"
#include "support/CopyStreamData.h"

namespace vantelm {

void CopySourceRange(TStream& out, TStream& source, int64_t start, int64_t offset, int64_t count) {
    if (count <= 0) return;
    if (auto* memory = dynamic_cast<TMemoryStream*>(&source)) {
        if (offset < 0 || offset + count > memory->Size()) throw EReadError();
        out.WriteBuffer(memory->Memory() + offset, count);
        return;
    }
    source.SetPosition(start + offset);
    CopyStreamData(out, source, count);
}

void TKtOverwriteJournal::Write(TStream& out, int64_t position, TStream& source, int64_t size,
                                std::span<const uint8_t> known) {
    if (size <= 0) return;
    const int64_t start = source.Position();
    const int64_t oldEnd = std::max(position, std::min(position + size, out.Size()));
    if (oldEnd < position + size) {
        out.SetPosition(oldEnd);
        CopySourceRange(out, source, start, oldEnd - position, position + size - oldEnd);
    }
    if (oldEnd > position) {
        TKept kept{position, oldEnd - position, std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(oldEnd - position))};
        const int64_t fromKnown = std::min(kept.size, static_cast<int64_t>(known.size()));
        std::copy_n(known.begin(), fromKnown, kept.bytes.get());
        out.SetPosition(position + fromKnown);
        out.ReadBuffer(kept.bytes.get() + fromKnown, kept.size - fromKnown);
        FKept.push_back(std::move(kept));
        out.SetPosition(position);
        CopySourceRange(out, source, start, 0, oldEnd - position);
    }
    // Where a plain copy would have left it.
    if (dynamic_cast<TMemoryStream*>(&source) == nullptr) source.SetPosition(start + size);
}

void TKtOverwriteJournal::Undo(TStream& out) noexcept {
    for (auto kept = FKept.rbegin(); kept != FKept.rend(); ++kept) {
        try {
            out.SetPosition(kept->position);
            out.WriteBuffer(kept->bytes.get(), kept->size);
        } catch (...) {
        }
    }
    FKept.clear();
}

}  // namespace vantelm
