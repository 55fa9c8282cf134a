// Photo-like true-colour images for the benchmarks: smooth gradients and
// soft shapes, a fine texture and grain, as a photograph or a painted game
// texture has; every one has far more than 256 colours.
#pragma once

#include <cmath>
#include <cstdint>

#include "archive/imaging/Bitmap.h"

namespace vantelm::bench {

inline uint8_t ClampChannel(double value) {
    return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

inline TKtBitmap PhotoLike(int seed, int32_t side = 256) {
    TKtBitmap bitmap(side, side, TPixelFormat::pf24bit);
    uint32_t state = 2654435761u * static_cast<uint32_t>(seed + 1);
    auto grain = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state % 17) - 8.0;
    };
    const double phase = seed * 0.7;
    for (int y = 0; y < side; ++y) {
        const std::span<uint8_t> row = bitmap.Row(y);
        for (int x = 0; x < side; ++x) {
            const double u = x / double(side), v = y / double(side);
            const double blob = 70 * std::exp(-((u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4)) * 12);
            const double texture = 14 * std::sin(x * 0.9 + phase) * std::sin(y * 0.7 - phase);
            const double red = 40 + 150 * u + blob + texture + 30 * std::sin(v * 5 + phase) + grain();
            const double green = 60 + 120 * v + 0.5 * blob + texture + 25 * std::cos(u * 7 - phase) + grain();
            const double blue = 170 - 90 * u * v - 0.8 * blob + 0.5 * texture + 30 * std::sin((u + v) * 4) + grain();
            row[3 * x] = ClampChannel(blue);
            row[3 * x + 1] = ClampChannel(green);
            row[3 * x + 2] = ClampChannel(red);
        }
    }
    return bitmap;
}

}  // namespace vantelm::bench
