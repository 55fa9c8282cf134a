// The order of a save's writes. A process may die between any two of them
// (a kill, a crash): the file must then hold a sound table with a count
// that fits it, the one from before the change or the one after it. The
// count lies in the header and the entries that shift behind an inserted
// or deleted one in the table, so those go in a single write; only what
// lies past the old table's end, which no entry counted yet reaches, is
// written before it.
#include <algorithm>

#include "archive/container/QvFiles.h"

namespace vantelm {

namespace {

struct TRange {
    int64_t from = 0;
    int64_t to = 0;  // from == to: empty
    bool Empty() const { return to <= from; }
    TRange Cover(TRange other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        return {std::min(from, other.from), std::max(to, other.to)};
    }
    TRange Below(int64_t end) const { return {from, std::min(to, end)}; }
    TRange From(int64_t start) const { return {std::max(from, start), to}; }
};

// The bytes of the header that differ from the known ones.
TRange HeaderChange(std::span<const uint8_t> header, std::span<const uint8_t> known) {
    const auto differs = [&](size_t at) { return at >= known.size() || header[at] != known[at]; };
    size_t first = 0;
    while (first < header.size() && !differs(first)) ++first;
    size_t last = header.size();
    while (last > first && !differs(last - 1)) --last;
    return {static_cast<int64_t>(first), static_cast<int64_t>(last)};
}

}  // namespace

std::span<const uint8_t> TKtQvFiles::HeadAndTableImage(TStream& out, std::span<const uint8_t> header, int64_t from,
                                                       int64_t to) {
    // Grown only, never cleared: every byte of it is filled below.
    std::vector<uint8_t>& buffer = FSaved.image;
    if (buffer.size() < static_cast<size_t>(to - from)) buffer.resize(static_cast<size_t>(to - from));
    const std::span<uint8_t> image = std::span<uint8_t>(buffer).first(static_cast<size_t>(to - from));
    const int64_t tableStart = FLayout.TableStart;
    const int64_t headerEnd = static_cast<int64_t>(header.size());
    const std::span<const uint8_t> known = FDiskState.HeadAndTable();
    for (int64_t at = from; at < to;) {
        uint8_t* into = image.data() + (at - from);
        if (at < headerEnd) {
            const int64_t count = std::min(to, headerEnd) - at;
            std::copy_n(header.begin() + at, count, into);
            at += count;
        } else if (at < tableStart) {
            const int64_t count = std::min(to, tableStart) - at;
            if (at + count <= static_cast<int64_t>(known.size())) {
                std::copy_n(known.begin() + at, count, into);
            } else {
                std::fill_n(into, count, uint8_t{0});  // past the file's end: zeros
                out.SetPosition(at);
                out.Read(into, count);
            }
            at += count;
        } else {
            const int64_t count = to - at;
            std::copy_n(FTable.begin() + (at - tableStart), count, into);
            at += count;
        }
    }
    return image;
}

void TKtQvFiles::WriteHeadAndTableRange(TStream& out, std::span<const uint8_t> header, int64_t from, int64_t to) {
    if (to <= from) return;
    const std::span<const uint8_t> known = FDiskState.HeadAndTable();
    FOverwrites.Write(out, from, HeadAndTableImage(out, header, from, to),
                      known.subspan(std::min(known.size(), static_cast<size_t>(from))), true);
}

void TKtQvFiles::WriteChangedHeadAndTable(TStream& out, std::span<const uint8_t> header) {
    const std::span<const uint8_t> known = FDiskState.HeadAndTable();
    const int64_t tableStart = FLayout.TableStart;
    const auto oldEnd = static_cast<int64_t>(known.size());
    const TRange headerChange = HeaderChange(header, known);
    TRange tableChange;
    if (FCount > 0) {
        const size_t from = std::min(FTableSameUpTo, FTable.size());
        const size_t to = std::min(FTableChangedTo, FTable.size());
        if (from < to) tableChange = {tableStart + static_cast<int64_t>(from), tableStart + static_cast<int64_t>(to)};
    }
    // A change that keeps the count (a replacement) may show the header
    // first: what it says of the data's end then covers the data already
    // written, and no entry reaches past it.
    if (FInChange && FCount == FBeforeAdd.count) {
        WriteHeadAndTableRange(out, header, headerChange.from, headerChange.to);
        WriteHeadAndTableRange(out, header, tableChange.from, tableChange.to);
        return;
    }
    const TRange whole = headerChange.Cover(tableChange);
    const TRange past = whole.From(oldEnd);
    // Past the old table's end no entry counted yet points, unless a file
    // was moved out of there for this change: then its old place is what
    // the old table still names, and it is covered in the same write that
    // makes the count and the entries new.
    if (!past.Empty() && !FMovedInChange) {
        WriteHeadAndTableRange(out, header, past.from, past.to);
        // Only what changed below it: an entry added at the table's end
        // leaves the entries before it as they are.
        const TRange below = headerChange.Cover(tableChange.Below(oldEnd));
        WriteHeadAndTableRange(out, header, below.from, below.to);
        return;
    }
    WriteHeadAndTableRange(out, header, whole.from, whole.to);
}

}  // namespace vantelm
