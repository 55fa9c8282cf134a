// Reads every input as an entry's record: the first byte chooses the
// archive (LOD row, SND or VID), the second the entry's name, the rest is
// the record. Detection must never fail, and must tell the same from the
// record's first bytes and its size; decoding, the BMP writer, the
// viewer's wave reader and the naming may only answer a damaged record with
// the library's own exceptions. Anything else (a crash, a huge allocation, a
// hang) is a finding.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/kinds/EntryRecord.h"
#include "archive/records/BmpWrite.h"
#include "archive/records/ImageReading.h"
#include "archive/records/RecordDecode.h"
#include "archive/records/RecordKind.h"
#include "platform/Exceptions.h"
#include "viewing/WaveFormat.h"

namespace vantelm {
namespace {

volatile uint64_t gSink = 0;

TKtEntryContext ContextFrom(uint8_t choice) {
    const uint8_t row = choice % 12;
    if (row == 10) return {TKtArchiveFamily::Snd, 0, 40};
    if (row == 11) return {TKtArchiveFamily::Vid, 0, 40};
    return {TKtArchiveFamily::Lod, row, row == 9 ? 64 : 16};
}

constexpr std::array<const char*, 8> kNames = {"wall",  "wall.pcx", "d01.blv", "pal001.act",
                                               "x.bmp", "",         "../a",    "t.ODM"};

}  // namespace
}  // namespace vantelm

namespace {

// What a preview reads of a large image: every third pixel of every third
// row, which must be the whole image's pixels at those places.
void CheckSampled(const vantelm::TKtRecordInfo& info, std::span<const uint8_t> bytes,
                  const vantelm::TKtDecodedImage& whole) {
    using namespace vantelm;
    constexpr int32_t kStep = 3;
    TKtSpanSource record(bytes);
    TKtDecodedImage kept;
    try {
        kept = ReadImage(info, record, static_cast<int64_t>(bytes.size()), kStep);
    } catch (const Exception&) {
        __builtin_trap();  // the whole image decoded
    }
    if (kept.Width != (whole.Width + kStep - 1) / kStep || kept.Height != (whole.Height + kStep - 1) / kStep ||
        kept.Palette != whole.Palette)
        __builtin_trap();
    const auto size = static_cast<size_t>(whole.BytesPerPixel);
    for (int32_t y = 0; y < kept.Height; ++y)
        for (int32_t x = 0; x < kept.Width; ++x) {
            const size_t from =
                (static_cast<size_t>(y) * kStep * static_cast<size_t>(whole.Width) + static_cast<size_t>(x) * kStep) *
                size;
            const size_t to =
                (static_cast<size_t>(y) * static_cast<size_t>(kept.Width) + static_cast<size_t>(x)) * size;
            if (!std::equal(whole.Pixels.begin() + from, whole.Pixels.begin() + from + size, kept.Pixels.begin() + to))
                __builtin_trap();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantelm;
    if (size < 2) return 0;
    const TKtEntryContext context = ContextFrom(data[0]);
    const std::string name = kNames[data[1] % kNames.size()];
    const std::span<const uint8_t> bytes(data + 2, size - 2);
    const TKtRecordInfo info = DetectRecord(context, name, bytes);
    // What readers of large entries see: the first bytes and the size.
    const TKtRecordInfo fromHead =
        DetectRecord(context, name, bytes.first(std::min(bytes.size(), RecordHeadSize(context))),
                     static_cast<int64_t>(bytes.size()));
    if (fromHead.Kind != info.Kind || fromHead.PayloadAt != info.PayloadAt ||
        fromHead.PayloadLength != info.PayloadLength || fromHead.UnpackedSize != info.UnpackedSize)
        __builtin_trap();
    gSink = gSink + DecodedNameFor(context, info, name).FileName.size();
    try {
        switch (info.Kind) {
            case TKtRecordKind::Bitmap:
            case TKtRecordKind::OldBitmap:
            case TKtRecordKind::Sprite: {
                const TKtDecodedImage whole = DecodeImage(info, bytes);
                gSink = gSink + EncodeBmp(whole).size();
                CheckSampled(info, bytes, whole);
                break;
            }
            default: {
                const std::vector<uint8_t> content = DecodeContent(info, bytes);
                gSink = gSink + content.size();
                // The viewer tells the format of any content that is a RIFF wave.
                if (const auto wave = ReadWaveFormat(content)) gSink = gSink + DescribeWave(*wave).size();
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
