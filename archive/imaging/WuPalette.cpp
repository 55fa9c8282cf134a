/*
 * Builds a palette by cutting the colour cube into boxes and averaging the pixels in each.
 * CountPixels fills a histogram of moments and SumFromOrigin turns it into running totals, which
 * must happen before any box is measured, since Volume, Top and Bottom read differences of those
 * totals. WuPalette then keeps cutting the box with the largest squared error until there are
 * enough boxes or none is worth cutting. Cells only decide where the cuts fall; the means come
 * from the full 8-bit channel sums.
 */
#include "archive/imaging/WuPalette.h"

#include <array>
#include <cstdint>

namespace vantelm {

namespace {

// 64 levels a channel, and a zero plane below each axis for the sums.
constexpr int kSide = 65;
// Drops two bits a channel; CountPixels adds 1, so value 0 lands in cell 1 and 255 in cell 64,
// leaving plane 0 empty.
constexpr int kLevelShift = 2;

constexpr size_t At(int red, int green, int blue) {
    return (static_cast<size_t>(red) * kSide + static_cast<size_t>(green)) * kSide + static_cast<size_t>(blue);
}

// Pixel count, channel sums and sum of squares, first per cell, then summed
// over every cell from the origin to (red, green, blue), so that any box's
// totals take eight look-ups.
struct TMoments {
    std::vector<int64_t> Count = std::vector<int64_t>(kSide * kSide * kSide);
    std::vector<int64_t> Red = std::vector<int64_t>(kSide * kSide * kSide);
    std::vector<int64_t> Green = std::vector<int64_t>(kSide * kSide * kSide);
    std::vector<int64_t> Blue = std::vector<int64_t>(kSide * kSide * kSide);
    std::vector<double> Squares = std::vector<double>(kSide * kSide * kSide);
};

// A box of cells: the lower bounds exclusive, the upper inclusive.
struct TBox {
    // By default the whole cube: cells 1 to 64 on each axis.
    int R0 = 0, R1 = kSide - 1, G0 = 0, G1 = kSide - 1, B0 = 0, B1 = kSide - 1;
    int Cells() const { return (R1 - R0) * (G1 - G0) * (B1 - B0); }
};

enum TAxis { kRed, kGreen, kBlue };

void CountPixels(const QImage& rgb32, TMoments& m) {
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            const size_t cell = At((r >> kLevelShift) + 1, (g >> kLevelShift) + 1, (b >> kLevelShift) + 1);
            ++m.Count[cell];
            m.Red[cell] += r;
            m.Green[cell] += g;
            m.Blue[cell] += b;
            m.Squares[cell] += static_cast<double>(r * r + g * g + b * b);
        }
    }
}

template <typename T>
void SumFromOrigin(std::vector<T>& cells) {
    // Works in place: line sums along blue, area[b] adds the lines of earlier greens, and the
    // plane at r - 1 is already complete. Each cell is read before it is overwritten. Starting at
    // 1 keeps the zero planes at zero.
    for (int r = 1; r < kSide; ++r) {
        std::array<T, kSide> area{};
        for (int g = 1; g < kSide; ++g) {
            T line = 0;
            for (int b = 1; b < kSide; ++b) {
                line += cells[At(r, g, b)];
                area[static_cast<size_t>(b)] += line;
                cells[At(r, g, b)] = cells[At(r - 1, g, b)] + area[static_cast<size_t>(b)];
            }
        }
    }
}

template <typename T>
T Volume(const TBox& c, const std::vector<T>& m) {
    // Inclusion and exclusion over the eight corners. Along one axis, cells 3 to 5 are the total
    // at 5 less the total at 2, which is why the lower bound is exclusive.
    return m[At(c.R1, c.G1, c.B1)] - m[At(c.R1, c.G1, c.B0)] - m[At(c.R1, c.G0, c.B1)] + m[At(c.R1, c.G0, c.B0)] -
           m[At(c.R0, c.G1, c.B1)] + m[At(c.R0, c.G1, c.B0)] + m[At(c.R0, c.G0, c.B1)] - m[At(c.R0, c.G0, c.B0)];
}

// The totals of the box's part from its lower bound up to position on the
// axis, less the part at its lower bound: Top(position) + Bottom.
template <typename T>
T Bottom(const TBox& c, TAxis axis, const std::vector<T>& m) {
    // These are the four terms of Volume that do not depend on the cut position, so BestCut
    // computes them once per axis and adds Top for each position.
    switch (axis) {
        case kRed:
            return -m[At(c.R0, c.G1, c.B1)] + m[At(c.R0, c.G1, c.B0)] + m[At(c.R0, c.G0, c.B1)] -
                   m[At(c.R0, c.G0, c.B0)];
        case kGreen:
            return -m[At(c.R1, c.G0, c.B1)] + m[At(c.R1, c.G0, c.B0)] + m[At(c.R0, c.G0, c.B1)] -
                   m[At(c.R0, c.G0, c.B0)];
        default:
            return -m[At(c.R1, c.G1, c.B0)] + m[At(c.R1, c.G0, c.B0)] + m[At(c.R0, c.G1, c.B0)] -
                   m[At(c.R0, c.G0, c.B0)];
    }
}

template <typename T>
T Top(const TBox& c, TAxis axis, int position, const std::vector<T>& m) {
    switch (axis) {
        case kRed:
            return m[At(position, c.G1, c.B1)] - m[At(position, c.G1, c.B0)] - m[At(position, c.G0, c.B1)] +
                   m[At(position, c.G0, c.B0)];
        case kGreen:
            return m[At(c.R1, position, c.B1)] - m[At(c.R1, position, c.B0)] - m[At(c.R0, position, c.B1)] +
                   m[At(c.R0, position, c.B0)];
        default:
            return m[At(c.R1, c.G1, position)] - m[At(c.R1, c.G0, position)] - m[At(c.R0, c.G1, position)] +
                   m[At(c.R0, c.G0, position)];
    }
}

// The box's squared error about its mean.
double Variance(const TBox& c, const TMoments& m) {
    // The sum of squares less the squared sums over the count. Two pixels of red 0 and 10,
    // otherwise black, give 100 - 100 / 2 = 50. The box must hold a pixel, or this divides by
    // zero; Cut ensures that for both halves.
    const double r = static_cast<double>(Volume(c, m.Red)), g = static_cast<double>(Volume(c, m.Green)),
                 b = static_cast<double>(Volume(c, m.Blue));
    return Volume(c, m.Squares) - (r * r + g * g + b * b) / static_cast<double>(Volume(c, m.Count));
}

struct TCut {
    double Gain = 0;  // the between-part sum the cut reaches; larger is a lower error
    int Position = -1;
};

TCut BestCut(const TBox& c, TAxis axis, int first, int last, const TMoments& m) {
    const double wholeR = static_cast<double>(Volume(c, m.Red)), wholeG = static_cast<double>(Volume(c, m.Green)),
                 wholeB = static_cast<double>(Volume(c, m.Blue)), whole = static_cast<double>(Volume(c, m.Count));
    const double baseR = static_cast<double>(Bottom(c, axis, m.Red)),
                 baseG = static_cast<double>(Bottom(c, axis, m.Green)),
                 baseB = static_cast<double>(Bottom(c, axis, m.Blue)),
                 base = static_cast<double>(Bottom(c, axis, m.Count));
    TCut best;
    // Position i is the first part's inclusive upper bound, so last is left out: it would leave
    // the second part no cells. A side one cell wide gives no positions at all.
    for (int i = first; i < last; ++i) {
        const double r = baseR + static_cast<double>(Top(c, axis, i, m.Red));
        const double g = baseG + static_cast<double>(Top(c, axis, i, m.Green));
        const double b = baseB + static_cast<double>(Top(c, axis, i, m.Blue));
        const double n = base + static_cast<double>(Top(c, axis, i, m.Count));
        // A part without pixels is no cut, and would divide by zero below.
        if (n == 0 || n == whole) continue;
        // The squares total is the same for every cut, so the largest sum here means the least
        // error. Reds 0, 0 and 12 score 144 / 3 = 48 uncut; parting the 12 from the others scores
        // 0 + 144, leaving no error.
        const double gain =
            (r * r + g * g + b * b) / n +
            ((wholeR - r) * (wholeR - r) + (wholeG - g) * (wholeG - g) + (wholeB - b) * (wholeB - b)) / (whole - n);
        if (gain > best.Gain) best = {gain, i};
    }
    return best;
}

// Cuts one in two along the axis whose best cut gains most; false when no
// cut leaves pixels on both sides.
bool Cut(TBox& one, TBox& two, const TMoments& m) {
    const TCut red = BestCut(one, kRed, one.R0 + 1, one.R1, m);
    const TCut green = BestCut(one, kGreen, one.G0 + 1, one.G1, m);
    const TCut blue = BestCut(one, kBlue, one.B0 + 1, one.B1, m);
    // Copied while one still has its old bounds. Both parts then share the cut as a bound without
    // overlapping: (0, 64] cut at 20 becomes (0, 20] and (20, 64].
    two = one;
    if (red.Gain >= green.Gain && red.Gain >= blue.Gain) {
        // One test is enough: if no axis has a cut, all gains are 0 and the ties lead here. Green
        // or blue is chosen only with a gain above another, so its position is set.
        if (red.Position < 0) return false;
        one.R1 = two.R0 = red.Position;
    } else if (green.Gain >= blue.Gain) {
        one.G1 = two.G0 = green.Position;
    } else {
        one.B1 = two.B0 = blue.Position;
    }
    return true;
}

}  // namespace

std::vector<QRgb> WuPalette(const QImage& rgb32, int colours) {
    TMoments m;
    CountPixels(rgb32, m);
    SumFromOrigin(m.Count);
    SumFromOrigin(m.Red);
    SumFromOrigin(m.Green);
    SumFromOrigin(m.Blue);
    SumFromOrigin(m.Squares);

    // The first box is cut without looking at its error, so the 0 here is only a placeholder.
    std::vector<TBox> boxes(1);
    std::vector<double> variances(1, 0);
    size_t next = 0;
    while (boxes.size() < static_cast<size_t>(colours)) {
        TBox two;
        if (Cut(boxes[next], two, m)) {
            boxes.push_back(two);
            variances.push_back(0);
            // Both halves changed, so both are measured again. A box of one cell counts as 0 even
            // if its colours differ, because it cannot be cut.
            for (const size_t i : {next, boxes.size() - 1})
                variances[i] = boxes[i].Cells() > 1 ? Variance(boxes[i], m) : 0;
        } else {
            variances[next] = 0;  // cannot be cut: never again
        }
        // Picks the box with the largest error, the earliest on a tie; when even that is 0, no box
        // is left to cut.
        next = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (variances[i] > variances[next]) next = i;
        if (variances[next] <= 0) break;
    }

    std::vector<QRgb> palette;
    for (const TBox& box : boxes) {
        const int64_t n = Volume(box, m.Count);
        // Happens for an image without pixels, which yields an empty palette.
        if (n == 0) continue;
        // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3.
        const auto mean = [n](int64_t sum) { return static_cast<int>((sum + n / 2) / n); };
        palette.push_back(qRgb(mean(Volume(box, m.Red)), mean(Volume(box, m.Green)), mean(Volume(box, m.Blue))));
    }
    return palette;
}

}  // namespace vantelm
