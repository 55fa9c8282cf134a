#include "archive/imaging/BitmapLoad.h"

#include <QImageReader>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/imaging/BmpHeader.h"
#include "archive/imaging/Rle8Pixels.h"
#include "archive/imaging/StreamDevice.h"
#include "platform/MemoryStream.h"
#include "support/ReplaceStream.h"

namespace vantelm {

namespace {

constexpr int64_t kHeadersSize = 54;  // file header and BITMAPINFOHEADER
constexpr size_t kInfoSizeAt = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // shorter headers end before the compression field
constexpr size_t kCompressionAt = 30;
constexpr size_t kImageSizeAt = 34;
constexpr int64_t kMasksAt = 54;  // after a BITMAPINFOHEADER, inside the longer headers

QImage Decode(TStream& stream, const TKtBmpHeader& header) {
    TKtStreamDevice device(stream);
    QImageReader reader(&device, "bmp");
    QImage image;
    // Qt leaves the pixels that runs skip (a delta, a line or the bitmap
    // ended early, the file cut short) as its memory held them, and they
    // would go into the record; it fills an image of the right size and
    // format that it is handed, so it is handed one of zeros.
    if ((header.Compression == kBiRle8 || header.Compression == kBiRle4) && header.Height > 0) {
        image = QImage(header.Width, header.Height, QImage::Format_Indexed8);
        image.fill(0);
    }
    const bool loaded = reader.read(&image);
    device.FinishReading();
    if (!loaded || image.isNull()) throw EKtImageReaderError(reader.errorString().toStdString());
    return image;
}

// The red, green and blue masks of a bit-field DIB; zero when the file ends first.
void ReadMasks(TStream& stream, int64_t start, TKtDibInfo& dib) {
    uint8_t masks[12] = {};
    stream.SetPosition(start + kMasksAt);
    const int64_t got = stream.Read(masks, sizeof masks);
    stream.SetPosition(start);
    if (got < static_cast<int64_t>(sizeof masks)) return;
    dib.RedMask = GetU32LE(masks, 0);
    dib.GreenMask = GetU32LE(masks, 4);
    dib.BlueMask = GetU32LE(masks, 8);
}

}  // namespace

std::unique_ptr<TKtBitmap> LoadBitmap(TStream& stream, TKtBitmap* into) {
    auto block = std::make_unique<TMemoryStream>();
    block->SetSize(kHeadersSize);
    const int64_t n = stream.Read(block->Memory(), kHeadersSize);
    stream.Seek(-n, TSeekOrigin::Current);
    const int64_t start = stream.Position();
    const std::span<uint8_t> headers = block->Bytes().first(static_cast<size_t>(n));
    // An uncompressed image's size follows from its dimensions, and writers
    // often put a wrong one in the image size field. Behind the 12-byte OS/2
    // header these bytes are palette entries or pixels and stay as they are.
    if (n == kHeadersSize && GetU32LE(headers, kInfoSizeAt) >= kInfoHeaderSize &&
        GetU32LE(headers, kCompressionAt) == kBiRgb)
        PutU32LE(headers, kImageSizeAt, 0);

    const TKtBmpHeader header = ReadBmpHeader(headers, stream.Size() - start);
    TKtDibInfo dib{header.BitCount, header.Compression == kBiBitFields ? kBiBitFields : kBiRgb};
    if (dib.Compression == kBiBitFields) ReadMasks(stream, start, dib);

    QImage image;
    if (std::optional<QImage> decoded = DecodeWellFormedRle8(stream, start, header)) {
        image = std::move(*decoded);
    } else if (n == kHeadersSize) {
        TKtReplaceStream shown(TKtHeldStream<TStream>::Borrow(stream),
                               TKtHeldStream<TMemoryStream>::Own(std::move(block)), start);
        image = Decode(shown, header);
    } else {
        image = Decode(stream, header);
    }
    TKtBitmap loaded = TKtBitmap::FromDecoded(image, dib);
    if (into == nullptr) return std::make_unique<TKtBitmap>(std::move(loaded));
    *into = std::move(loaded);
    return nullptr;
}

}  // namespace vantelm
