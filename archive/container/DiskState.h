// What the archive file held when the container last read or wrote its
// table: another program may add to the same archive between a load and the
// next add, and both would write back the table they hold, the one written
// last dropping the other's files. Under the write hold (which no other
// writer can share) an add asks whether the file still is as remembered,
// and reads the table again when it is not.
//
// The bytes of header and table are kept once, as the file held them
// before the change under way: an add that fails puts them back. When the
// change succeeds, only the bytes it wrote are copied in: an add in the
// middle of a large table leaves the entries before it as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/MemoryStream.h"

namespace vantelm {

class TKtDiskState {
public:
    // Nothing remembered: a new file, or a cleared container.
    void Forget();
    bool Known() const { return FKnown; }

    // Remembers the file's bytes from position 0 to tableEnd and its length.
    void Capture(TStream& stream, int64_t tableEnd);
    // The same when the table, from tableStart, was just read into table:
    // only the bytes before it are read again.
    void Capture(TStream& stream, int64_t tableStart, std::span<const uint8_t> table);

    // A change wrote header at 0 and the table from tableStart on, and of
    // the table the bytes from `from` on: before them the known bytes
    // already held it. The file is now length bytes long.
    void Update(std::span<const uint8_t> header, int64_t tableStart, std::span<const uint8_t> table, size_t from,
                int64_t length);

    // A table without sizes does not show a file replaced in place (a
    // video, sized from its own header): the size of the file at the
    // highest address decides where new data goes, and is remembered too.
    void RememberTopFile(int32_t index, int32_t size);
    // That file could not be sized: the next check reports a change, so
    // that the table is read again and the damage reported then.
    void TopFileUnsized();

    // The header and table bytes known, until the next Commit or Capture;
    // empty when nothing is known.
    std::span<const uint8_t> HeadAndTable() const;

    // Whether the file differs from what was remembered. sizeNow sizes the
    // remembered top file afresh from the file.
    bool Changed(TStream& stream, const std::function<int32_t(int32_t index)>& sizeNow) const;

    // The file was found (or made) as remembered under this open of the
    // write hold: for as long as that open lasts no other writer can come
    // in, and there is nothing to check again.
    void MarkChecked(uint64_t openNumber) { FCheckedUnder = openNumber; }
    bool CheckedUnder(uint64_t openNumber) const { return FKnown && openNumber != 0 && FCheckedUnder == openNumber; }

private:
    bool FKnown = false;
    TMemoryStream FHead;
    int64_t FLength = 0;
    int32_t FTopIndex = -1;
    int32_t FTopSize = 0;
    uint64_t FCheckedUnder = 0;
};

}  // namespace vantelm
