// Bringing a palette closer to an image: Lloyd's rounds of k-means. Each
// round gives every pixel to its nearest entry, then moves every entry to
// the mean of its pixels, which can only lower the squared error; an entry
// that no pixel takes, and every entry the palette still lacks, goes to
// the pixel farthest from its entry, where it lowers the error most.
#pragma once

#include <QImage>
#include <QRgb>

#include <functional>
#include <vector>

namespace vantelm {

// Refines palette towards an image of Format_RGB32, growing it to colours
// entries where the image has that many distinct colours. Stops after
// rounds rounds or when a round changes nothing; reports each round done.
void RefinePalette(const QImage& rgb32, std::vector<QRgb>& palette, int colours, int rounds,
                   const std::function<void(int done, int rounds)>& roundDone);

}  // namespace vantelm
