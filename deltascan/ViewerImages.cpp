/*
 * Turns decoded records and palettes into 32-bit images for the viewers, scales them and paints
 * marks over what differs. Marks for an image are indexed row by row in its unscaled pixels, marks
 * for a palette by entry number.
 */
#include "deltascan/ViewerImages.h"

#include <QPainter>
#include <cmath>

namespace vantelm {

namespace {

constexpr int kSwatch = 14;
// Alpha 200 of 255 leaves a little of the marked pixel's own colour visible.
const QColor kMark(255, 0, 255, 200);

}  // namespace

QImage ImageOf(const TKtDecodedImage& image) {
    const int width = image.Width;
    const int height = image.Height;
    // Three-byte pixels are stored blue first. Every other depth is read as one palette index per
    // pixel.
    if (image.BytesPerPixel == 3) {
        QImage rgb(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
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
    // Copied by rows because QImage pads each line to a multiple of four bytes: a width of 5 takes
    // 8 there, but 5 in the packed source.
    for (int y = 0; y < height; ++y)
        std::copy_n(image.Pixels.data() + static_cast<size_t>(y) * width, width, indexed.scanLine(y));
    return indexed.convertToFormat(QImage::Format_RGB32);
}

QImage ZoomedWithMarks(const QImage& image, double factor, const std::vector<bool>& marks) {
    // At least one pixel, since scaling to zero gives a null image: width 3 at factor 0.1 rounds
    // to 0 and becomes 1.
    const int width = std::max(1, static_cast<int>(std::lround(image.width() * factor)));
    const int height = std::max(1, static_cast<int>(std::lround(image.height() * factor)));
    QImage zoomed = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (marks.empty()) return zoomed;
    // Marks that are not empty must hold an entry for every source pixel. Below factor 1 a mark
    // still covers a full pixel, so a lone difference is not lost.
    QPainter painter(&zoomed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (marks[static_cast<size_t>(y) * image.width() + x])
                painter.fillRect(QRectF(x * factor, y * factor, std::max(factor, 1.0), std::max(factor, 1.0)), kMark);
    return zoomed;
}

QImage PaletteSwatches(const TKtRgbPalette& palette, const std::array<bool, 256>& marks) {
    QImage swatches(16 * kSwatch, 16 * kSwatch, QImage::Format_RGB32);
    swatches.fill(Qt::black);
    QPainter painter(&swatches);
    for (int i = 0; i < 256; ++i) {
        // Cells are one pixel smaller than their pitch, which leaves black grid lines. Entry 35 is
        // column 3, row 2, so it starts at x 42, y 28.
        const QRect cell((i % 16) * kSwatch, (i / 16) * kSwatch, kSwatch - 1, kSwatch - 1);
        const size_t at = static_cast<size_t>(i) * 3;
        painter.fillRect(cell, QColor(palette[at], palette[at + 1], palette[at + 2]));
        if (marks[static_cast<size_t>(i)]) {
            painter.setPen(QPen(kMark, 2));
            painter.drawLine(cell.topLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomLeft());
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
    return swatches;
}

}  // namespace vantelm
