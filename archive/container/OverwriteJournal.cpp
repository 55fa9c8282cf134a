/*
 * Both Write overloads feed one template, which splits a write at the output's old end and differs
 * between them only in how a range of the source is copied. Each overwritten range joins a list in
 * write order. Clear drops that list, Undo replays it backwards and then clears it, and either way
 * the buffers go to later writes.
 */
#include "archive/container/OverwriteJournal.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"
#include "support/CopyStreamData.h"

namespace vantelm {

void CopySourceRange(TStream& out, TStream& source, int64_t start, int64_t offset, int64_t count) {
    if (count <= 0) return;
    if (auto* memory = dynamic_cast<TMemoryStream*>(&source)) {
        // A memory source is read by address, so its range is checked here, before the pointer is
        // formed; its position neither matters nor moves.
        if (offset < 0 || offset + count > memory->Size()) throw EReadError();
        out.WriteBuffer(memory->Memory() + offset, count);
        return;
    }
    source.SetPosition(start + offset);
    CopyStreamData(out, source, count);
}

template <typename CopyRange>
void TKtOverwriteJournal::WriteKeeping(TStream& out, int64_t position, int64_t size, std::span<const uint8_t> known,
                                       bool borrowKnown, CopyRange copyRange) {
    if (size <= 0) return;
    // Clamped to the written range: position 100, size 50 and a file of 120 bytes give 120, so 30
    // bytes from source offset 20 go first, then 20 are kept and replaced. A file ending at or
    // before position keeps nothing.
    const int64_t oldEnd = std::max(position, std::min(position + size, out.Size()));
    if (oldEnd < position + size) {
        out.SetPosition(oldEnd);
        copyRange(oldEnd - position, position + size - oldEnd);
    }
    if (oldEnd > position) {
        TKept kept{position, {}, {}};
        if (!FSpare.empty()) {
            kept.bytes = std::move(FSpare.back());
            FSpare.pop_back();
        }
        const int64_t size = oldEnd - position;
        const int64_t fromKnown = std::min(size, static_cast<int64_t>(known.size()));
        // Known bytes are borrowed or copied; the file gives the rest.
        if (borrowKnown) {
            // With 8 known bytes and 20 overwritten, 8 are borrowed and 12 read into bytes from
            // index 0; when copied, the 12 land at index 8.
            kept.borrowed = known.first(static_cast<size_t>(fromKnown));
            kept.bytes.resize(static_cast<size_t>(size - fromKnown));
        } else {
            kept.bytes.resize(static_cast<size_t>(size));
            std::copy_n(known.begin(), fromKnown, kept.bytes.data());
        }
        out.SetPosition(position + fromKnown);
        uint8_t* rest = kept.bytes.data() + (borrowKnown ? 0 : fromKnown);
        out.ReadBuffer(rest, size - fromKnown);
        // Recorded before the overwrite starts, so a copy that fails halfway can still be undone.
        FKept.push_back(std::move(kept));
        out.SetPosition(position);
        copyRange(0, oldEnd - position);
    }
}

void TKtOverwriteJournal::Write(TStream& out, int64_t position, TStream& source, int64_t size,
                                std::span<const uint8_t> known, bool borrowKnown) {
    if (size <= 0) return;
    // The tail is copied before the front, so both seek from this saved position.
    const int64_t start = source.Position();
    WriteKeeping(out, position, size, known, borrowKnown,
                 [&](int64_t offset, int64_t count) { CopySourceRange(out, source, start, offset, count); });
    // Where a plain copy would have left it.
    if (dynamic_cast<TMemoryStream*>(&source) == nullptr) source.SetPosition(start + size);
}

void TKtOverwriteJournal::Write(TStream& out, int64_t position, std::span<const uint8_t> source,
                                std::span<const uint8_t> known, bool borrowKnown) {
    WriteKeeping(out, position, static_cast<int64_t>(source.size()), known, borrowKnown,
                 [&](int64_t offset, int64_t count) { out.WriteBuffer(source.data() + offset, count); });
}

void TKtOverwriteJournal::Clear() {
    for (TKept& kept : FKept)
        if (kept.bytes.capacity() > 0) FSpare.push_back(std::move(kept.bytes));
    FKept.clear();
}

void TKtOverwriteJournal::Undo(TStream& out) noexcept {
    // Where writes overlap, the later one kept bytes of the earlier; going backwards leaves the
    // oldest bytes in place.
    for (auto kept = FKept.rbegin(); kept != FKept.rend(); ++kept) {
        // Caught per range, so one failure does not stop the remaining ranges.
        try {
            // The borrowed bytes come first, the kept ones after them.
            out.SetPosition(kept->position);
            out.WriteBuffer(kept->borrowed.data(), static_cast<int64_t>(kept->borrowed.size()));
            out.WriteBuffer(kept->bytes.data(), static_cast<int64_t>(kept->bytes.size()));
        } catch (...) {
        }
    }
    Clear();
}

}  // namespace vantelm
