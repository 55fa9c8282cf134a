/*
 * Turns decoded records into 32-bit images and draws any part of them enlarged or reduced, working
 * per device pixel. For each one the drawing finds the image pixel under it, takes that colour,
 * replaces it with a checkerboard where the pixel is transparent, and last lays a mark over it.
 * Both masks are indexed row by row like the image's pixels, and a mask of any other size is
 * ignored.
 */
#include "display/ViewerImages.h"

#include <algorithm>
#include <cmath>

namespace vantelm {

namespace {

// The device pixels [First, End) that image pixel Index covers along one axis.
struct TCell {
    int Index;
    int First;
    int End;
};

// The middle of the device pixel decides: at scale 4, device pixel 9 gives 9.5 / 4 = 2.375, so
// image pixel 2, which covers 8 up to but not including 12. The clamp keeps a position past the
// rounded edge on the last pixel; pixels must be at least 1.
TCell CellAt(int device, double scale, int pixels) {
    const int index = std::clamp(static_cast<int>(std::floor((device + 0.5) / scale)), 0, pixels - 1);
    return {index, static_cast<int>(std::lround(index * scale)), static_cast<int>(std::lround((index + 1) * scale))};
}

QRgb MarkColour(int x, int y, QRgb pixel) {
    const QRgb checker = ((x + y) & 1) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    // A lone marked pixel must not take its own colour.
    const int distance = std::abs(qRed(checker) - qRed(pixel)) + std::abs(qGreen(checker) - qGreen(pixel)) +
                         std::abs(qBlue(checker) - qBlue(pixel));
    // For example, on a dark grey of 40, 40, 40 the black squares are only 120 away, so they turn
    // white and the mark is solid white. On a middle grey both checker colours are far enough away
    // and stay.
    return distance >= 192 ? checker : (qGray(pixel) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

}  // namespace

QImage ImageOf(const TKtDecodedImage& image) {
    const int width = image.Width;
    const int height = image.Height;
    if (image.BytesPerPixel == 3) {
        QImage rgb(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The pixels are stored blue first, without padding between rows.
                const uint8_t* bgr = image.Pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
                rgb.setPixel(x, y, qRgb(bgr[2], bgr[1], bgr[0]));
            }
        return rgb;
    }
    QImage indexed(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (size_t i = 0; i < 256; ++i)
        colours << qRgb(image.Palette[i * 3], image.Palette[i * 3 + 1], image.Palette[i * 3 + 2]);
    indexed.setColorTable(colours);
    // Copied row by row because QImage pads its lines to four bytes: a row 5 pixels wide takes 8
    // there.
    for (int y = 0; y < height; ++y)
        std::copy_n(image.Pixels.data() + static_cast<size_t>(y) * width, width, indexed.scanLine(y));
    return indexed.convertToFormat(QImage::Format_RGB32);
}

int UsedPaletteEntries(const TKtDecodedImage& image) {
    // Starts from the entries the pixels need, then looks down from the end for a colour that is
    // not black. With pixels up to index 3 and the last such colour at entry 15 the answer is 16;
    // with only black after entry 3 it is 4.
    int used = 1;
    for (const uint8_t index : image.Pixels) used = std::max(used, index + 1);
    for (int entry = 255; entry >= used; --entry) {
        const size_t at = static_cast<size_t>(entry) * 3;
        if (image.Palette[at] != 0 || image.Palette[at + 1] != 0 || image.Palette[at + 2] != 0) return entry + 1;
    }
    return used;
}

std::vector<bool> TransparentPixels(const TKtDecodedImage& image, bool sprite) {
    if (!sprite || image.BytesPerPixel != 1) return {};
    std::vector<bool> transparent(image.Pixels.size());
    for (size_t i = 0; i < image.Pixels.size(); ++i) transparent[i] = image.Pixels[i] == 0;
    return transparent;
}

QImage ZoomedArea(const QImage& image, double scale, const QRect& area, const std::vector<bool>& marks,
                  const std::vector<bool>& transparent, int checkerSquare) {
    QImage out(area.size(), QImage::Format_RGB32);
    if (image.isNull() || area.isEmpty()) return out;
    const QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const size_t pixelCount = static_cast<size_t>(source.width()) * static_cast<size_t>(source.height());
    const bool marked = marks.size() == pixelCount;
    const bool checkered = transparent.size() == pixelCount;
    for (int row = 0; row < area.height(); ++row) {
        const int y = area.top() + row;
        const TCell cy = CellAt(y, scale, source.height());
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(cy.Index));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int column = 0; column < area.width(); ++column) {
            // Counted from the zoomed image's corner, not the area's, so outlines and checkerboard
            // stay in place when the area moves.
            const int x = area.left() + column;
            const TCell cx = CellAt(x, scale, source.width());
            QRgb colour = pixels[cx.Index];
            if (checkered && transparent[static_cast<size_t>(cy.Index) * source.width() + cx.Index])
                colour = ((x / checkerSquare + y / checkerSquare) & 1) != 0 ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
            // Comes after the checkerboard, so the mark is chosen against the colour really on
            // show. At scale 4 a marked pixel has its outer ring of 12 device pixels recoloured
            // and keeps its colour in the inner 2 x 2.
            if (marked && marks[static_cast<size_t>(cy.Index) * source.width() + cx.Index]) {
                const bool small = cx.End - cx.First < 3 || cy.End - cy.First < 3;
                const bool edge = x == cx.First || x == cx.End - 1 || y == cy.First || y == cy.End - 1;
                if (small || edge) colour = MarkColour(x, y, colour);
            }
            line[column] = colour;
        }
    }
    return out;
}

}  // namespace vantelm
