// What the archive file held when the container last read or wrote its
// table: another program may add to the same archive between a load and the
// next add, and both would write back the table they hold, the one written
// last dropping the other's files. Under the write hold (which no other
// writer can share) an add asks whether the file still is as remembered,
// and reads the table again when it is not.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/Stream.h"

namespace vantelm {

class TKtDiskState {
public:
    // Nothing remembered: a new file, or a cleared container.
    void Forget();
    bool Known() const { return FKnown; }

    // Remembers the file's bytes from position 0 to tableEnd and its length.
    void Capture(TStream& stream, int64_t tableEnd);
    // The same after image went to disk from position 0: when it covers
    // exactly header and table, it is what the file now holds there.
    void RememberWritten(TStream& stream, std::span<const uint8_t> image, int64_t tableEnd);
    // A table without sizes does not show a file replaced in place (a
    // video, sized from its own header): the size of the file at the
    // highest address decides where new data goes, and is remembered too.
    void RememberTopFile(int32_t index, int32_t size);
    // That file could not be sized: the next check reports a change, so
    // that the table is read again and the damage reported then.
    void TopFileUnsized();

    // The header and table bytes remembered; empty when nothing is known.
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
    std::vector<uint8_t> FHeadAndTable;
    int64_t FLength = 0;
    int32_t FTopIndex = -1;
    int32_t FTopSize = 0;
    uint64_t FCheckedUnder = 0;
};

}  // namespace vantelm
