/*
 * Decodes an RLE8 bitmap straight from the stream when its runs fill each row exactly. TryDecode
 * checks the headers, gets the colour table from Qt through a one-pixel file, then lets DecodeRows
 * pull bytes through TBlockReader into an indexed image. Any refusal becomes an empty result, and
 * DecodeWellFormedRle8 then rewinds the stream so that another reader can start afresh. The block
 * reader runs ahead of the decoder, so the final position is set from the bytes taken, not from
 * where the stream stands.
 */
#include "archive/imaging/Rle8Pixels.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/common/ByteOrder.h"

namespace vantelm {

namespace {

constexpr int64_t kFileHeaderSize = 14;
// Counted from the start of the file, not of the info header: the width at 18 is 14 + 4.
constexpr size_t kWidthAt = 18, kHeightAt = 22, kCompressionAt = 30, kImageSizeAt = 34, kColoursUsedAt = 46;
constexpr uint32_t kMaxPaletteEntries = 256;
constexpr int64_t kBlockSize = 64 * 1024;

// Bytes of a stream taken in blocks, one read of the stream for each.
class TBlockReader {
public:
    explicit TBlockReader(TStream& stream)
        : FStream(stream), FBlock(std::make_unique_for_overwrite<uint8_t[]>(kBlockSize)) {}

    bool Next(uint8_t& byte) {
        if (FAt == FLength && !Fill()) return false;
        byte = FBlock[static_cast<size_t>(FAt++)];
        return true;
    }
    // A request may span blocks: with 100 bytes left, a count of 250 copies 100, refills and
    // copies 150. On false, part of out may already be written.
    bool Take(uint8_t* out, int64_t count) {
        while (count > 0) {
            if (FAt == FLength && !Fill()) return false;
            const int64_t n = std::min(count, FLength - FAt);
            std::memcpy(out, FBlock.get() + FAt, static_cast<size_t>(n));
            out += n, FAt += n, count -= n;
        }
        return true;
    }
    // How many bytes were taken.
    int64_t Taken() const { return FBefore + FAt; }

private:
    bool Fill() {
        // The old length must be added before it is overwritten. With one full block used and 10
        // bytes of the next, Taken gives 65536 + 10. At the end of the stream FAt and FLength are
        // both 0, so Taken still holds.
        FBefore += FLength;
        FAt = 0;
        FLength = std::max<int64_t>(0, FStream.Read(FBlock.get(), kBlockSize));
        return FLength > 0;
    }

    TStream& FStream;
    std::unique_ptr<uint8_t[]> FBlock;
    int64_t FBefore = 0, FAt = 0, FLength = 0;
};

// Rows bottom-up into image; false at anything but a well-formed run.
bool DecodeRows(TBlockReader& in, QImage& image) {
    const int32_t width = image.width();
    for (int32_t row = image.height() - 1; row >= 0; --row) {
        uint8_t* pixels = image.scanLine(row);
        int32_t x = 0;
        // For a row 6 wide, 03 09 sets three pixels to index 9, 00 03 01 02 04 00 copies indices
        // 1, 2, 4 and drops the pad byte, and 00 00 closes the row at x = 6.
        for (;;) {
            uint8_t count = 0, value = 0;
            if (!in.Next(count)) return row == 0 && x == width;  // the file ends with the bitmap
            if (!in.Next(value)) return false;
            if (count > 0) {  // a run of one index
                // Checked before the write, as a longer run would spill past the row.
                if (count > width - x) return false;
                std::memset(pixels + x, value, count);
                x += count;
            } else if (value == 0 || value == 1) {  // end of line, end of bitmap
                // Rows are filled from the bottom, so row 0 is the last one, and an end of bitmap
                // is accepted only there.
                if (x != width || (value == 1 && row != 0)) return false;
                break;
            } else if (value == 2) {  // a delta leaves pixels undefined
                return false;
            } else {  // absolute: value indices, padded to a word
                uint8_t pad = 0;
                // The order counts: the range check guards the write in Take, and the pad byte
                // follows the indices.
                if (value > width - x || !in.Take(pixels + x, value) || (value % 2 == 1 && !in.Next(pad))) return false;
                x += value;
            }
        }
    }
    // Row 0 was closed by its own marker; bytes after that are not taken.
    return true;
}

// Qt's colour table for the file: its headers and palette with a single
// uncompressed pixel, read by Qt.
std::optional<QList<QRgb>> ColourTable(TStream& stream, int64_t start, const TKtBmpHeader& header) {
    // One 8-bit pixel, padded to the four-byte row that BMP requires; it stays index 0.
    constexpr size_t kOnePixelRow = 4;
    std::vector<uint8_t> file(header.PixelOffset + kOnePixelRow, 0);
    stream.SetPosition(start);
    if (stream.Read(file.data(), header.PixelOffset) != header.PixelOffset) return std::nullopt;
    PutI32LE(file, kWidthAt, 1);
    PutI32LE(file, kHeightAt, 1);
    PutU32LE(file, kCompressionAt, 0);
    PutU32LE(file, kImageSizeAt, 0);
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage row;
    if (!QImageReader(&buffer, "bmp").read(&row) || row.format() != QImage::Format_Indexed8) return std::nullopt;
    return row.colorTable();
}

std::optional<QImage> TryDecode(TStream& stream, int64_t start, const TKtBmpHeader& header) {
    // Info headers under 40 bytes are refused, since the colour count read below lies in the
    // 40-byte layout.
    if (header.Compression != kBiRle8 || header.InfoSize < 40 || header.Height <= 0) return std::nullopt;
    // The palette must lie between the headers and the pixels, whole.
    uint8_t used[4] = {};
    stream.SetPosition(start + static_cast<int64_t>(kColoursUsedAt));
    if (stream.Read(used, 4) != 4) return std::nullopt;
    // A stored count of 0 means the full 256. With a 40-byte info header, 16 colours put the
    // pixels at 14 + 40 + 64 = 118, and 256 colours at 1078.
    const uint32_t colours = GetU32LE(used, 0) == 0 ? kMaxPaletteEntries : GetU32LE(used, 0);
    if (colours > kMaxPaletteEntries ||
        header.PixelOffset != kFileHeaderSize + header.InfoSize + 4 * static_cast<int64_t>(colours))
        return std::nullopt;

    const std::optional<QList<QRgb>> colourTable = ColourTable(stream, start, header);
    if (!colourTable) return std::nullopt;
    // The pixels start uninitialised; DecodeRows either sets each one or fails, and then the image
    // is dropped.
    QImage image(header.Width, header.Height, QImage::Format_Indexed8);
    if (image.isNull()) return std::nullopt;
    stream.SetPosition(start + header.PixelOffset);
    TBlockReader in(stream);
    if (!DecodeRows(in, image)) return std::nullopt;
    image.setColorTable(*colourTable);
    stream.SetPosition(start + header.PixelOffset + in.Taken());
    return image;
}

}  // namespace

std::optional<QImage> DecodeWellFormedRle8(TStream& stream, int64_t start, const TKtBmpHeader& header) {
    std::optional<QImage> image = TryDecode(stream, start, header);
    if (!image) stream.SetPosition(start);
    return image;
}

}  // namespace vantelm
