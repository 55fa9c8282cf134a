// Decoding the image records a piece at a time from the record's bytes, so
// that memory follows the image that is made, not the record: a record
// whose pixels unpack to gigabytes can be shown every few pixels of every
// few rows, and what is not kept is only counted on its way past.
#pragma once

#include <cstdint>

#include "archive/common/ByteSource.h"
#include "archive/records/RecordDecode.h"

namespace vantelm {

// The smallest step at which every step-th pixel of every step-th row of
// an image of width x height pixels makes at most mostPixels.
int32_t SampleStep(int64_t width, int64_t height, int64_t mostPixels);

// What DecodeImage gives, read from record (the record's bytes from its
// first on, recordSize of them, any packing of the table undone), keeping
// every step-th pixel of every step-th row from the first: an image of
// ceil(Width / step) x ceil(Height / step) pixels with its Step. Reads the
// record to its end, so that damage anywhere in it fails as DecodeImage's
// does.
TKtDecodedImage ReadImage(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize, int32_t step);

}  // namespace vantelm
