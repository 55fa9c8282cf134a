#include "archive/kinds/SameContent.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "archive/records/RecordDecode.h"

namespace vantelm {

namespace {

bool IsImage(TKtRecordKind kind) {
    return kind == TKtRecordKind::Bitmap || kind == TKtRecordKind::OldBitmap || kind == TKtRecordKind::Sprite;
}

// One record of a comparison, read only as far as the rule needs.
class TSide {
public:
    virtual ~TSide() = default;
    // The kind whose rule applies.
    virtual TKtRecordKind Kind() = 0;
    // Images: the picture, and the sprite's palette number.
    virtual TKtDecodedImage Image() = 0;
    virtual std::optional<int32_t> PaletteNumber() = 0;
    // Everything else: the bytes the rule compares, a piece at a time.
    virtual void WithBytes(const std::function<void(TKtByteSource&)>& use) = 0;
};

class TStoredSide : public TSide {
public:
    // asBytes: compared by the entry's bytes whatever record they hold.
    TStoredSide(TKtEntryReader& reader, int32_t index, bool asBytes)
        : FReader(reader), FIndex(index), FAsBytes(asBytes) {}

    TKtRecordKind Kind() override { return FAsBytes ? TKtRecordKind::Raw : Info().Kind; }
    TKtDecodedImage Image() override {
        const TKtEntryRecord record = FReader.Record(FIndex);
        return DecodeImage(record.Info, record.Bytes);
    }
    std::optional<int32_t> PaletteNumber() override { return Info().Palette; }
    void WithBytes(const std::function<void(TKtByteSource&)>& use) override {
        if (Kind() == TKtRecordKind::Raw)
            FReader.WithEntryBytes(FIndex, use);
        else
            FReader.WithContent(FIndex, Info(), use);
    }

private:
    const TKtRecordInfo& Info() {
        if (!FInfo) FInfo = FReader.Inspect(FIndex);
        return *FInfo;
    }

    TKtEntryReader& FReader;
    int32_t FIndex;
    bool FAsBytes;
    std::optional<TKtRecordInfo> FInfo;
};

class TPreparedSide : public TSide {
public:
    TPreparedSide(const TKtQvArchive& archive, const TKtPreparedAdd& add) : FArchive(archive), FAdd(add) {
        if (FAdd.Record != nullptr) FInfo = DetectRecord(ContextOf(FArchive), FAdd.Name, RecordBytes());
    }

    // Whether the record reads back as what was built: not so only at sizes
    // the readers do not take (a sprite wider than the line table's signed
    // columns), and then the add stores it as before.
    bool ReadsBack() const { return !FInfo || FAdd.Kind == TKtRecordKind::Raw || FInfo->Kind == FAdd.Kind; }

    TKtRecordKind Kind() override { return FAdd.Kind; }
    TKtDecodedImage Image() override { return DecodeImage(*FInfo, RecordBytes()); }
    std::optional<int32_t> PaletteNumber() override { return FInfo->Palette; }
    void WithBytes(const std::function<void(TKtByteSource&)>& use) override {
        if (FAdd.Record == nullptr) {
            TKtStreamRange bytes(FArchive.Files().Variant(), *FAdd.Source, FAdd.SourceAt, FAdd.Size);
            use(bytes);
            return;
        }
        const std::vector<uint8_t> content =
            Kind() == TKtRecordKind::Raw ? std::vector<uint8_t>() : DecodeContent(*FInfo, RecordBytes());
        TKtSpanSource bytes(Kind() == TKtRecordKind::Raw ? RecordBytes() : std::span<const uint8_t>(content));
        use(bytes);
    }

private:
    std::span<const uint8_t> RecordBytes() const { return FAdd.Record->Bytes(); }

    const TKtQvArchive& FArchive;
    const TKtPreparedAdd& FAdd;
    std::optional<TKtRecordInfo> FInfo;
};

// Fills into from source as far as it goes; answers how many bytes that was.
size_t Fill(TKtByteSource& source, std::span<uint8_t> into) {
    size_t filled = 0;
    while (filled < into.size()) {
        const size_t got = source.Read(into.subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

bool SameBytes(TKtByteSource& a, TKtByteSource& b) {
    constexpr size_t kPiece = 65536;
    std::vector<uint8_t> pieceA(kPiece), pieceB(kPiece);
    for (;;) {
        const size_t gotA = Fill(a, pieceA), gotB = Fill(b, pieceB);
        if (gotA != gotB ||
            !std::equal(pieceA.begin(), pieceA.begin() + static_cast<std::ptrdiff_t>(gotA), pieceB.begin()))
            return false;
        if (gotA < kPiece) return true;
    }
}

bool SameImage(const TKtDecodedImage& a, const TKtDecodedImage& b) {
    return a.Width == b.Width && a.Height == b.Height && a.BytesPerPixel == b.BytesPerPixel && a.Pixels == b.Pixels &&
           a.Palette == b.Palette;
}

bool SameSides(TSide& a, TSide& b) {
    const TKtRecordKind kind = a.Kind();
    if (kind != b.Kind()) return false;
    if (IsImage(kind)) return a.PaletteNumber() == b.PaletteNumber() && SameImage(a.Image(), b.Image());
    bool same = false;
    a.WithBytes(
        [&](TKtByteSource& bytesA) { b.WithBytes([&](TKtByteSource& bytesB) { same = SameBytes(bytesA, bytesB); }); });
    return same;
}

}  // namespace

bool SameContent(TKtEntryReader& reader, int32_t index, TKtEntryReader& otherReader, int32_t otherIndex) {
    TStoredSide side(reader, index, false), other(otherReader, otherIndex, false);
    return SameSides(side, other);
}

bool SameContent(TKtEntryReader& reader, int32_t index, const TKtQvArchive& archive, const TKtPreparedAdd& add) {
    TStoredSide stored(reader, index, add.Kind == TKtRecordKind::Raw);
    TPreparedSide prepared(archive, add);
    return prepared.ReadsBack() && SameSides(stored, prepared);
}

}  // namespace vantelm
