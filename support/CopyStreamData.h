// Copying bytes from one stream to another.
#pragma once

#include <cstdint>

namespace vantelm {

class TStream;

// Copies count bytes to dest's position. A memory stream source is written
// from the start of its block in one write, its position untouched; any
// other source is read from its position. Short reads and writes raise the
// stream errors; bytes written before a failure stay written.
void CopyStreamData(TStream& dest, TStream& source, int64_t count);

}  // namespace vantelm
