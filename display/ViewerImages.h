// The pictures the viewer shows: decoded records as images, zoomed without
// smoothing, the pixels that differ marked over them.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "archive/records/RecordDecode.h"

namespace vantelm {

// Indexed images with their palette, 24-bit ones as they are.
QImage ImageOf(const TKtDecodedImage& image);

// The entries of an indexed image's palette that belong to it: up to the
// last one a pixel uses or that is not black. A bitmap made from a file of
// 4 colours stores them followed by 252 black entries nothing uses.
int UsedPaletteEntries(const TKtDecodedImage& image);

// The checkerboard's squares, in pixels of the screen before its scaling.
inline constexpr int kCheckerSquare = 8;

// The part area of image drawn at scale device pixels an image pixel,
// each device pixel taking the colour of the image pixel it falls in
// (nearest neighbour, however odd the scale). marks, one a pixel or empty,
// picks the pixels to outline (or, where a pixel takes fewer than three
// device pixels across, to fill with a black and white checker) so that a
// mark shows on any colour. area is in device pixels of the whole zoomed
// image. transparent, one a pixel or empty, picks the pixels drawn as a grey
// checkerboard (of squares checkerSquare device pixels wide, fixed to the
// zoomed image) in place of their colour.
QImage ZoomedArea(const QImage& image, double scale, const QRect& area, const std::vector<bool>& marks,
                  const std::vector<bool>& transparent = {}, int checkerSquare = kCheckerSquare);

// The pixels a sprite leaves transparent (index 0); none for other images.
std::vector<bool> TransparentPixels(const TKtDecodedImage& image, bool sprite);

}  // namespace vantelm
