#include "viewing/RecordReading.h"

#include <algorithm>

#include "archive/common/LodExceptions.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/records/ImageReading.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

constexpr size_t kPiece = 64 * 1024;

// The bytes of another source passed on, the first most of them kept as
// they go past.
class TKeptHead : public TKtByteSource {
public:
    TKeptHead(TKtByteSource& source, std::vector<uint8_t>& kept, int64_t most)
        : FSource(source), FKept(kept), FMost(static_cast<size_t>(std::max<int64_t>(most, 0))) {}
    size_t Read(std::span<uint8_t> into) override {
        const size_t got = FSource.Read(into);
        const size_t keep = std::min(got, FMost - std::min(FMost, FKept.size()));
        FKept.insert(FKept.end(), into.begin(), into.begin() + static_cast<std::ptrdiff_t>(keep));
        return got;
    }

private:
    TKtByteSource& FSource;
    std::vector<uint8_t>& FKept;
    size_t FMost;
};

// The first most bytes of source, or all when it has fewer.
std::vector<uint8_t> ReadHead(TKtByteSource& source, int64_t most) {
    std::vector<uint8_t> head;
    std::vector<uint8_t> piece(kPiece);
    while (static_cast<int64_t>(head.size()) < most) {
        const auto wanted = static_cast<size_t>(std::min<int64_t>(kPiece, most - static_cast<int64_t>(head.size())));
        const size_t got = source.Read(std::span(piece).first(wanted));
        if (got == 0) break;
        head.insert(head.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return head;
}

int64_t Drain(TKtByteSource& source) {
    return CopyAll(source, [](std::span<const uint8_t>) {});
}

// The content's size as the record's header gives it.
int64_t ContentSizeOf(const TKtRecordInfo& info) {
    return info.Packed ? info.UnpackedSize.value_or(0) : static_cast<int64_t>(info.PayloadLength);
}

void ReadContent(TRecordSide& side, TKtByteSource& record, int64_t size) {
    WithContentOf(side.Info, record, size, [&](TKtByteSource& content) {
        if (side.Info.Kind == TKtRecordKind::Palette) {
            const std::vector<uint8_t> palette = ReadHead(content, static_cast<int64_t>(side.Palette.size()));
            if (palette.size() != side.Palette.size()) throw EKtLodException("Record has no room for its palette");
            std::copy(palette.begin(), palette.end(), side.Palette.begin());
            return;
        }
        side.Content = ReadHead(content, kHeldRecordBytes);
        // Packed content is unpacked to its end, so that damage anywhere
        // shows and it holds what the header claims; bytes as they are can
        // hold no damage, and are not read past what is shown.
        if (side.Info.Packed) Drain(content);
        side.ContentSize = ContentSizeOf(side.Info);
        side.Sound = ReadWaveFormat(side.Content, side.ContentSize);
    });
}

void Decode(TRecordSide& side, TKtByteSource& record, int64_t size) {
    const TKtRecordInfo& info = side.Info;
    if (IsImageRecord(info.Kind))
        side.Image = ReadImage(info, record, size, SampleStep(info.Width, info.Height, kMostShownPixels));
    else
        ReadContent(side, record, size);
}

int32_t FindAgain(const TKtQvArchive& archive, const TRecordPlace& place) {
    if (place.Index >= 0 && place.Index < archive.Count() && archive.GetName(place.Index) == place.Name)
        return place.Index;
    const std::vector<int32_t> found = archive.Files().FindAllByName(place.Name);
    if (found.empty()) throw Exception(FormatText("%s is no longer in %s", place.Name.c_str(), place.Path.c_str()));
    return found.front();
}

}  // namespace

TRecordSide ReadRecordSide(const TKtRecordInfo& info, int64_t size, const TRecordReading& reading) {
    TRecordSide side;
    side.Present = true;
    side.Info = info;
    side.StoredSize = std::max<int64_t>(size, 0);
    try {
        reading([&](TKtByteSource& record) {
            TKeptHead kept(record, side.Stored, kHeldRecordBytes);
            try {
                Decode(side, kept, size);
            } catch (const Exception& failure) {
                // Shown in place of the record, with the record's first bytes.
                side.Failure = failure.Message();
            }
            // On to the first bytes the hex view shows, where the decoding
            // stopped short of them; the reading checks any packing of the
            // table to its end.
            ReadHead(kept, kHeldRecordBytes - static_cast<int64_t>(side.Stored.size()));
        });
    } catch (const Exception& failure) {
        // The first failure is the cause: the source may fail again after it.
        if (side.Failure.empty()) side.Failure = failure.Message();
    }
    if (!side.Failure.empty()) {
        side.Image = {};
        side.Content.clear();
        side.ContentSize = 0;
        side.Sound.reset();
    }
    return side;
}

TRecordSide DecodeRecordSide(const TKtRecordInfo& info, std::span<const uint8_t> bytes) {
    return ReadRecordSide(info, static_cast<int64_t>(bytes.size()), [&](const auto& use) {
        TKtSpanSource record(bytes);
        use(record);
    });
}

TRecordSide ReadRecordSide(TKtQvArchive& archive, int32_t index, const std::string& path) {
    TKtEntryReader reader(archive);
    TRecordSide side;
    try {
        const TKtRecordInfo info = reader.Glance(index);
        side =
            ReadRecordSide(info, reader.EntrySize(index), [&](const auto& use) { reader.WithEntryBytes(index, use); });
    } catch (const Exception& failure) {
        // The table's packing does not undo: the stored bytes are all there is.
        side = {};
        side.Present = true;
        side.Failure = failure.Message();
        side.Stored = reader.StoredHead(index, kHeldRecordBytes);
        side.StoredSize = archive.Files().StoredSize(index);
    }
    side.Place = {path, archive.Files().Variant(), index, archive.GetName(index)};
    return side;
}

void CopyWholeContent(const TRecordSide& side, const TKtByteSink& sink) {
    if (!side.ContentCut()) return sink(side.Content);
    const TRecordPlace& place = side.Place;
    const auto archive = OpenToRead(place.Path, place.Variant);
    const int32_t index = FindAgain(*archive, place);
    TKtEntryReader reader(*archive);
    const TKtRecordInfo info = reader.Glance(index);
    if (!IsContentRecord(info.Kind) || ContentSizeOf(info) != side.ContentSize)
        throw Exception(
            FormatText("%s changed in %s since it was shown: select it again", place.Name.c_str(), place.Path.c_str()));
    reader.CopyContent(index, info, sink);
}

}  // namespace vantelm
