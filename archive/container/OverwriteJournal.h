// Writes that land on bytes the archive file already holds. The bytes they
// overwrite are kept until the add they belong to is complete, so that a
// failure later in the same add can put them back; and the part of a write
// that lies past the file's end goes first, so that running out of space
// fails before an old byte is touched.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vantelm {

class TStream;

class TKtOverwriteJournal {
public:
    // Writes size bytes of source (from where it stands; a memory stream
    // from its start) to out at position, keeping what they overwrite.
    // known: bytes out is known to hold from position on, kept without
    // reading them again; with borrowKnown they are not even copied, and
    // must stay as they are until the next Clear or Undo.
    void Write(TStream& out, int64_t position, TStream& source, int64_t size, std::span<const uint8_t> known = {},
               bool borrowKnown = false);
    // The same with bytes in memory.
    void Write(TStream& out, int64_t position, std::span<const uint8_t> source, std::span<const uint8_t> known = {},
               bool borrowKnown = false);
    // Puts every kept range back, the latest first, and forgets them. A
    // range that cannot be written back is left: the caller is already
    // reporting the failure that made it undo.
    void Undo(TStream& out) noexcept;
    void Clear();

private:
    // copyRange(offset, count) writes count bytes of the source, from
    // offset on, at out's position.
    template <typename CopyRange>
    void WriteKeeping(TStream& out, int64_t position, int64_t size, std::span<const uint8_t> known, bool borrowKnown,
                      CopyRange copyRange);

    struct TKept {
        int64_t position;
        std::span<const uint8_t> borrowed;  // the first bytes, when borrowed
        std::vector<uint8_t> bytes;         // the rest
    };
    std::vector<TKept> FKept;
    // Room of earlier adds, used again: every add keeps header and table,
    // and fresh memory of that size on every add costs more than the copy.
    std::vector<std::vector<uint8_t>> FSpare;
};

// Copies count bytes of source, from offset bytes past start, to out's
// position. A memory stream counts from its start, as CopyStreamData does.
void CopySourceRange(TStream& out, TStream& source, int64_t start, int64_t offset, int64_t count);

}  // namespace vantelm
