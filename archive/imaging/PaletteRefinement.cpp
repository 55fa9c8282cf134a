#include "archive/imaging/PaletteRefinement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <exception>
#include <thread>
#include <unordered_set>

#include "archive/imaging/Palette.h"
#include "platform/Cores.h"

namespace vantelm {

namespace {

struct TColour {
    int32_t R, G, B;
};

int32_t Distance(TColour a, TColour b) {
    return (a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) + (a.B - b.B) * (a.B - b.B);
}

TColour Of(QRgb rgb) { return {qRed(rgb), qGreen(rgb), qBlue(rgb)}; }

// The refinements running at once in this process. A run of adds converts
// an image on every core: a helper thread for each would only make the
// threads take turns.
std::atomic<unsigned> gRefining{0};

class TRefining {
public:
    TRefining() { ++gRefining; }
    ~TRefining() { --gRefining; }
    TRefining(const TRefining&) = delete;
    TRefining& operator=(const TRefining&) = delete;
};

// Whether a helper thread for each refinement running leaves it a core.
bool CoreToSpare() { return gRefining.load() * 2 <= UsableCores(); }

// Runs work over [0, count) in two halves at once, the first on a thread of
// its own, when there is a core to spare for it and there are at least
// worthSplitting items; answers the sum of what the halves answer.
template <typename Work>
size_t InParts(size_t count, size_t worthSplitting, Work work) {
    if (count < worthSplitting || !CoreToSpare()) return work(size_t{0}, count);
    const size_t half = count / 2;
    size_t first = 0;
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            first = work(size_t{0}, half);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    size_t second = 0;
    try {
        second = work(half, count);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failure) std::rethrow_exception(failure);
    return first + second;
}

// For each entry, the other entries nearest to it, nearest first, with
// their squared distances. A pixel given to entry a before can only be
// nearer to an entry b when b lies within twice its distance from a
// (triangle inequality), so a search from a's list stops at the first
// entry farther than that, and nearly always after a few.
class TNeighbours {
public:
    static constexpr size_t kListed = 32;

    explicit TNeighbours(const std::vector<TColour>& entries) : FCount(entries.size()) {
        FWidth = std::min(kListed, FCount - 1);
        FLists.resize(FCount * FWidth);
        InParts(FCount, 64, [&](size_t begin, size_t end) {
            std::vector<std::pair<int32_t, uint16_t>> all;
            for (size_t a = begin; a < end; ++a) {
                all.clear();
                for (size_t b = 0; b < FCount; ++b)
                    if (b != a) all.emplace_back(Distance(entries[a], entries[b]), static_cast<uint16_t>(b));
                const auto listed = all.begin() + static_cast<ptrdiff_t>(FWidth);
                if (listed != all.end()) std::nth_element(all.begin(), listed, all.end());
                std::sort(all.begin(), listed);
                std::copy_n(all.begin(), FWidth, FLists.begin() + static_cast<ptrdiff_t>(a * FWidth));
            }
            return end - begin;
        });
    }
    std::span<const std::pair<int32_t, uint16_t>> Of(size_t entry) const {
        return {FLists.data() + entry * FWidth, FWidth};
    }
    // Whether the list is every other entry.
    bool Complete() const { return FWidth + 1 == FCount; }

private:
    size_t FCount, FWidth = 0;
    std::vector<std::pair<int32_t, uint16_t>> FLists;
};

uint16_t NearestOf(TColour pixel, const std::vector<TColour>& entries) {
    uint16_t best = 0;
    int32_t bestDistance = INT32_MAX;
    for (size_t k = 0; k < entries.size(); ++k) {
        const int32_t d = Distance(pixel, entries[k]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint16_t>(k);
        }
    }
    return best;
}

// The entry nearest to pixel, starting from the one it had.
uint16_t NearestFrom(TColour pixel, uint16_t had, const std::vector<TColour>& entries, const TNeighbours& neighbours) {
    const int32_t reach = 4 * Distance(pixel, entries[had]);
    uint16_t best = had;
    int32_t bestDistance = reach / 4;
    for (const auto& [apart, other] : neighbours.Of(had)) {
        if (apart >= reach) return best;
        const int32_t d = Distance(pixel, entries[other]);
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return neighbours.Complete() ? best : NearestOf(pixel, entries);
}

constexpr size_t kPixelsWorthSplitting = 16 * 1024;

class TLloyd {
public:
    TLloyd(const QImage& rgb32, const std::vector<QRgb>& palette) {
        FPixels.reserve(static_cast<size_t>(rgb32.width()) * static_cast<size_t>(rgb32.height()));
        for (int y = 0; y < rgb32.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
            for (int x = 0; x < rgb32.width(); ++x) FPixels.push_back(Of(row[x]));
        }
        for (const QRgb entry : palette) FEntries.push_back(Of(entry));
        FOwner.assign(FPixels.size(), 0);
    }

    // Every pixel to its nearest entry; answers how many changed entry.
    size_t Assign(bool first) {
        if (first) {
            const std::vector<QRgb> palette = Palette();
            InParts(FPixels.size(), kPixelsWorthSplitting, [&](size_t begin, size_t end) {
                TKtNearestColour nearest(palette);  // it learns as it goes: one for each part
                for (size_t i = begin; i < end; ++i)
                    FOwner[i] = nearest.IndexOf(qRgb(FPixels[i].R, FPixels[i].G, FPixels[i].B));
                return end - begin;
            });
            return FPixels.size();
        }
        const TNeighbours neighbours(FEntries);
        return InParts(FPixels.size(), kPixelsWorthSplitting, [&](size_t begin, size_t end) {
            size_t changed = 0;
            for (size_t i = begin; i < end; ++i) {
                const uint16_t owner = NearestFrom(FPixels[i], FOwner[i], FEntries, neighbours);
                changed += owner != FOwner[i] ? 1 : 0;
                FOwner[i] = owner;
            }
            return changed;
        });
    }

    // Every entry to the mean of its pixels; entries without pixels, and
    // new ones up to colours, to the pixels farthest from their entries.
    // Answers whether an entry moved.
    bool Move(size_t colours) {
        const size_t count = FEntries.size();
        std::vector<std::array<int64_t, 4>> sums(count, {0, 0, 0, 0});
        for (size_t i = 0; i < FPixels.size(); ++i) {
            auto& sum = sums[FOwner[i]];
            sum[0] += FPixels[i].R;
            sum[1] += FPixels[i].G;
            sum[2] += FPixels[i].B;
            ++sum[3];
        }
        bool moved = false;
        std::vector<size_t> idle;
        for (size_t k = 0; k < count; ++k) {
            const int64_t n = sums[k][3];
            if (n == 0) {
                idle.push_back(k);
                continue;
            }
            const TColour mean{static_cast<int32_t>((sums[k][0] + n / 2) / n),
                               static_cast<int32_t>((sums[k][1] + n / 2) / n),
                               static_cast<int32_t>((sums[k][2] + n / 2) / n)};
            moved |= Distance(mean, FEntries[k]) != 0;
            FEntries[k] = mean;
        }
        for (size_t k = count; k < colours; ++k) idle.push_back(k);
        if (!idle.empty()) moved |= PlaceIdle(idle);
        return moved;
    }

    std::vector<QRgb> Palette() const {
        std::vector<QRgb> palette;
        for (const TColour& c : FEntries) palette.push_back(qRgb(c.R, c.G, c.B));
        return palette;
    }

private:
    // The pixels farthest from their entries, of distinct colours, at most
    // count of them, farthest first.
    std::vector<uint32_t> Farthest(size_t count) const {
        std::vector<std::pair<int32_t, uint32_t>> far;
        far.reserve(FPixels.size());
        for (size_t i = 0; i < FPixels.size(); ++i) {
            const int32_t d = Distance(FPixels[i], FEntries[FOwner[i]]);
            if (d > 0) far.emplace_back(d, static_cast<uint32_t>(i));
        }
        const auto farther = [](const auto& a, const auto& b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        };
        // Pixels of one colour often stand together at the top: look at a
        // few times as many as needed first, at all of them when that is short.
        std::vector<uint32_t> chosen;
        for (size_t looked = std::min(far.size(), 4 * count);; looked = far.size()) {
            const auto last = far.begin() + static_cast<ptrdiff_t>(looked);
            if (last != far.end()) std::nth_element(far.begin(), last, far.end(), farther);
            std::sort(far.begin(), last, farther);
            chosen.clear();
            std::unordered_set<uint32_t> colours;
            for (auto it = far.begin(); it != last && chosen.size() < count; ++it) {
                const TColour c = FPixels[it->second];
                if (colours.insert(static_cast<uint32_t>((c.R << 16) | (c.G << 8) | c.B)).second)
                    chosen.push_back(it->second);
            }
            if (chosen.size() == count || looked == far.size()) return chosen;
        }
    }

    // Answers whether any went somewhere new; none does when every pixel
    // already has an entry of its exact colour.
    bool PlaceIdle(const std::vector<size_t>& idle) {
        const std::vector<uint32_t> far = Farthest(idle.size());
        for (size_t j = 0; j < far.size(); ++j) {
            const size_t k = idle[j];
            if (k >= FEntries.size()) FEntries.resize(k + 1);
            FEntries[k] = FPixels[far[j]];
            FOwner[far[j]] = static_cast<uint16_t>(k);
        }
        // Entries beyond the image's colours stay out of the palette.
        if (far.size() < idle.size()) {
            std::vector<size_t> unused(idle.begin() + static_cast<ptrdiff_t>(far.size()), idle.end());
            std::sort(unused.rbegin(), unused.rend());
            for (const size_t k : unused)
                if (k < FEntries.size()) RemoveEntry(k);
        }
        return !far.empty();
    }

    void RemoveEntry(size_t k) {
        FEntries.erase(FEntries.begin() + static_cast<ptrdiff_t>(k));
        for (uint16_t& owner : FOwner)
            if (owner > k) --owner;
    }

    std::vector<TColour> FPixels;
    std::vector<TColour> FEntries;
    std::vector<uint16_t> FOwner;
};

}  // namespace

void RefinePalette(const QImage& rgb32, std::vector<QRgb>& palette, int colours, int rounds,
                   const std::function<void(int done, int rounds)>& roundDone) {
    if (palette.empty() || rgb32.isNull()) return;
    const TRefining refining;
    TLloyd lloyd(rgb32, palette);
    for (int round = 0; round < rounds; ++round) {
        const size_t changed = lloyd.Assign(round == 0);
        const bool moved = lloyd.Move(static_cast<size_t>(colours));
        if (roundDone) roundDone(round + 1, rounds);
        if (changed == 0 && !moved) break;
    }
    palette = lloyd.Palette();
}

}  // namespace vantelm
