#include "archive/records/ImageReading.h"

#include <algorithm>
#include <optional>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ZlibUnpack.h"

namespace vantelm {

namespace {

constexpr size_t kLineEntrySize = 8;
// A whole number of 1- and 3-byte pixels.
constexpr size_t kPiece = 3 * 64 * 1024;

// Exactly the bytes asked for, taken from a source in order, through one
// scratch buffer; never reads ahead, so that the source goes on where the
// reader stopped.
class TExactReader {
public:
    explicit TExactReader(TKtByteSource& source) : FSource(source), FScratch(kPiece) {}

    void Fill(std::span<uint8_t> into) {
        for (size_t filled = 0; filled < into.size();) filled += Next(into.subspan(filled));
    }
    void Skip(int64_t count) {
        while (count > 0) count -= static_cast<int64_t>(Next(Scratch(count)));
    }
    // count pixels of bytesPerPixel bytes, keeping every step-th from the
    // first into out, one after the other.
    void TakeEvery(int64_t count, int bytesPerPixel, int32_t step, uint8_t* out) {
        const auto size = static_cast<size_t>(bytesPerPixel);
        if (step == 1) return Fill({out, static_cast<size_t>(count) * size});
        for (int64_t pixel = 0; pixel < count;) {
            const auto piece = Scratch((count - pixel) * bytesPerPixel);
            Fill(piece);
            const int64_t pieceEnd = pixel + static_cast<int64_t>(piece.size() / size);
            // The first kept pixel at or after this piece's first.
            for (int64_t kept = (pixel + step - 1) / step * step; kept < pieceEnd; kept += step, out += size)
                std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>((kept - pixel) * bytesPerPixel), size, out);
            pixel = pieceEnd;
        }
    }

private:
    std::span<uint8_t> Scratch(int64_t most) {
        return std::span(FScratch).first(static_cast<size_t>(std::min<int64_t>(most, kPiece)));
    }
    size_t Next(std::span<uint8_t> into) {
        const size_t got = FSource.Read(into);
        if (got == 0) throw EAssertionFailed();  // the sizes were checked against the record's
        return got;
    }

    TKtByteSource& FSource;
    std::vector<uint8_t> FScratch;
};

int32_t Shown(int32_t side, int32_t step) { return static_cast<int32_t>((int64_t{side} + step - 1) / step); }

TKtDecodedImage BlankImage(const TKtRecordInfo& info, int bytesPerPixel, int32_t step) {
    TKtDecodedImage image;
    image.Width = Shown(info.Width, step);
    image.Height = Shown(info.Height, step);
    image.BytesPerPixel = bytesPerPixel;
    image.Step = step;
    image.Pixels.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * bytesPerPixel, 0);
    return image;
}

void CheckPaletteRoom(const TKtRecordInfo& info, int64_t recordSize) {
    if (static_cast<int64_t>(info.PaletteAt) > recordSize ||
        recordSize - static_cast<int64_t>(info.PaletteAt) < static_cast<int64_t>(kRgbPaletteSize))
        throw EKtLodException("Record has no room for its palette");
}

// Rows of the image from pixels, every step-th of every step-th row kept;
// then whatever the payload holds after them, counted.
void TakeRows(TExactReader& pixels, int64_t payloadSize, TKtDecodedImage& image, int32_t width, int32_t height) {
    const int bytes = image.BytesPerPixel;
    const int32_t step = image.Step;
    const int64_t rowSize = int64_t{width} * bytes;
    uint8_t* out = image.Pixels.data();
    for (int32_t y = 0; y < height; ++y) {
        if (y % step != 0) {
            pixels.Skip(rowSize);
            continue;
        }
        pixels.TakeEvery(width, bytes, step, out);
        out += static_cast<size_t>(image.Width) * static_cast<size_t>(bytes);
    }
    pixels.Skip(payloadSize - rowSize * height);
}

TKtDecodedImage ReadRowsImage(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize, int32_t step) {
    CheckPayloadWithin(info, recordSize);
    const bool old = info.Kind == TKtRecordKind::OldBitmap;
    const int bytes = old ? info.BytesPerPixel : 1;
    const bool palette = bytes == 1;
    if (palette) CheckPaletteRoom(info, recordSize);
    const int64_t pixels = int64_t{info.Width} * info.Height * bytes;
    const int64_t unpacked = info.Packed ? info.UnpackedSize.value_or(0) : static_cast<int64_t>(info.PayloadLength);
    if (old ? unpacked != pixels : unpacked < pixels)
        throw EKtLodException("Bitmap record holds fewer pixels than its size");
    TExactReader reader(record);
    reader.Skip(static_cast<int64_t>(info.PayloadAt));
    TKtLimitedSource payload(record, static_cast<int64_t>(info.PayloadLength));
    // Made first: it refuses a claim no packed bytes could reach before the
    // image takes memory for it.
    std::optional<TKtUnpackingSource> inflated;
    if (info.Packed) inflated.emplace(payload, static_cast<int64_t>(info.PayloadLength), unpacked);
    TKtDecodedImage image = BlankImage(info, bytes, step);
    TExactReader rows(inflated ? static_cast<TKtByteSource&>(*inflated) : payload);
    TakeRows(rows, unpacked, image, info.Width, info.Height);
    if (palette) {
        reader.Skip(static_cast<int64_t>(info.PaletteAt - info.PayloadAt - info.PayloadLength));
        reader.Fill(image.Palette);
    }
    reader.Skip(recordSize -
                static_cast<int64_t>(palette ? info.PaletteAt + kRgbPaletteSize : info.PayloadAt + info.PayloadLength));
    return image;
}

struct TSpriteRow {
    int32_t Y;
    int32_t First;
    int32_t Last;
    uint32_t Offset;
    int64_t End() const { return int64_t{Offset} + (Last - First + 1); }
};

// The rows the image keeps that have pixels, in the order their spans end
// in the runs: each is then read as the runs go past.
std::vector<TSpriteRow> KeptSpriteRows(const TKtRecordInfo& info, std::span<const uint8_t> lines, int32_t step) {
    const int64_t runs = info.UnpackedSize.value_or(0);
    std::vector<TSpriteRow> rows;
    for (int32_t y = 0; y < info.Height; ++y) {
        const size_t entry = kLineEntrySize * static_cast<size_t>(y);
        const TSpriteRow row{y, GetI16LE(lines, entry), GetI16LE(lines, entry + 2), GetU32LE(lines, entry + 4)};
        if (row.First == -1 && row.Last == -1) continue;
        if (row.First < 0 || row.Last < row.First || row.Last >= info.Width || row.End() > runs)
            throw EKtLodException(FormatText("Sprite row %d lies outside the sprite", y));
        if (y % step == 0) rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TSpriteRow& a, const TSpriteRow& b) { return a.End() < b.End(); });
    return rows;
}

// Runs read in order, holding only the last width bytes: no span is
// longer, and the spans are taken in the order they end.
void TakeSpriteRows(TExactReader& runs, int64_t runsSize, const std::vector<TSpriteRow>& rows, TKtDecodedImage& image,
                    int32_t width) {
    std::vector<uint8_t> window;
    int64_t windowAt = 0;  // the offset in the runs of window's first byte
    const int32_t step = image.Step;
    for (const TSpriteRow& row : rows) {
        const int64_t end = row.End();
        const int64_t windowEnd = windowAt + static_cast<int64_t>(window.size());
        if (end > windowEnd) {
            const int64_t keepFrom = std::max(windowAt, end - width);
            if (keepFrom >= windowEnd) {
                runs.Skip(keepFrom - windowEnd);
                window.clear();
            } else {
                window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(keepFrom - windowAt));
            }
            windowAt = keepFrom;
            const size_t held = window.size();
            window.resize(static_cast<size_t>(end - windowAt));
            runs.Fill(std::span(window).subspan(held));
        }
        uint8_t* out = image.Pixels.data() + static_cast<size_t>(row.Y / step) * static_cast<size_t>(image.Width);
        for (int32_t x = (row.First + step - 1) / step * step; x <= row.Last; x += step)
            out[x / step] = window[static_cast<size_t>(int64_t{row.Offset} + (x - row.First) - windowAt)];
    }
    runs.Skip(runsSize - windowAt - static_cast<int64_t>(window.size()));
}

TKtDecodedImage ReadSprite(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize, int32_t step) {
    // Transparent rows cost a record nothing but their line, so the sides
    // are bounded like an unpacked size: a few hundred bytes claiming
    // gigabytes of pixels are refused, not decoded.
    const int64_t pixels = int64_t{info.Width} * info.Height;
    if (!CouldUnpackTo(recordSize, pixels))
        throw EKtLodException(FormatText("Sprite record of %lld bytes cannot hold %d x %d pixels",
                                         static_cast<long long>(recordSize), info.Width, info.Height));
    CheckPayloadWithin(info, recordSize);
    const size_t linesEnd = info.LineTableAt + kLineEntrySize * static_cast<size_t>(info.Height);
    if (linesEnd > info.PayloadAt) throw EKtLodException("Record is shorter than its header claims");
    TExactReader reader(record);
    reader.Skip(static_cast<int64_t>(info.LineTableAt));
    std::vector<uint8_t> lines(linesEnd - info.LineTableAt);
    reader.Fill(lines);
    reader.Skip(static_cast<int64_t>(info.PayloadAt - linesEnd));
    const std::vector<TSpriteRow> rows = KeptSpriteRows(info, lines, step);
    const int64_t runsSize = info.UnpackedSize.value_or(0);
    TKtLimitedSource payload(record, static_cast<int64_t>(info.PayloadLength));
    TKtUnpackingSource runs(payload, static_cast<int64_t>(info.PayloadLength), runsSize);
    TKtDecodedImage image = BlankImage(info, 1, step);
    TExactReader runReader(runs);
    TakeSpriteRows(runReader, runsSize, rows, image, info.Width);
    reader.Skip(recordSize - static_cast<int64_t>(info.PayloadAt + info.PayloadLength));
    return image;
}

}  // namespace

int32_t SampleStep(int64_t width, int64_t height, int64_t mostPixels) {
    int64_t step = 1;
    const auto shown = [&](int64_t side) { return (side + step - 1) / step; };
    while (shown(width) * shown(height) > std::max<int64_t>(mostPixels, 1)) ++step;
    return static_cast<int32_t>(step);
}

TKtDecodedImage ReadImage(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize, int32_t step) {
    if (step < 1) throw EAssertionFailed();
    switch (info.Kind) {
        case TKtRecordKind::Bitmap:
        case TKtRecordKind::OldBitmap: return ReadRowsImage(info, record, recordSize, step);
        case TKtRecordKind::Sprite: return ReadSprite(info, record, recordSize, step);
        default: throw EAssertionFailed();
    }
}

}  // namespace vantelm
