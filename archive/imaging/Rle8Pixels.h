// The pixels of an RLE8 bitmap, decoded without Qt's reader when the runs
// leave nothing open to interpretation.
#pragma once

#include <QImage>

#include <optional>

#include "archive/imaging/BmpHeader.h"
#include "platform/Stream.h"

namespace vantelm {

// Qt's BMP reader takes run-length-encoded pixels a byte at a time through
// QIODevice, which costs more than the rest of adding the bitmap. A file
// whose runs define every pixel exactly once, row by row (encoded and
// absolute runs, each row closed by an end of line, the last one by an end
// of line, an end of bitmap or the end of the file), has only one reading,
// and such files are decoded here; the colour table is Qt's own, read from
// the file's headers and palette.
//
// start is where the file begins in the stream, header its judged headers.
// Answers nothing, with the stream back at start, for anything else: a
// delta, a row or the bitmap ended early, a run past the row's end, a top-
// down file, a palette that is not where the pixels would leave it. Qt's
// reader then decides those. On success the stream stands just after the
// last byte that Qt's reader would have taken.
std::optional<QImage> DecodeWellFormedRle8(TStream& stream, int64_t start, const TKtBmpHeader& header);

}  // namespace vantelm
