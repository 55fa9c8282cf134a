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
            case TKtRecordKind::Sprite: gSink = gSink + EncodeBmp(DecodeImage(info, bytes)).size(); break;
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
