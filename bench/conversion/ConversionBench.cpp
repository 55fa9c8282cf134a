// Building bitmap records against the packing they cannot do without, and
// the fidelity of our colour reduction against a fixed colour cube.
// Each iteration times ours and its floor back to back on the same bitmaps;
// "ratio" compares the two. Run with --benchmark_repetitions=5 and read the
// medians.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "archive/imaging/BitmapRecords.h"
#include "archive/imaging/KtGraphics.h"
#include "archive/records/LodRecords.h"
#include "bench/PhotoLike.h"
#include "bench/Timing.h"

namespace vantelm::bench {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kSide = 256;
constexpr int kRecords = 200;
// 8-bit bitmaps take a palette search each to make; the records cycle through these.
constexpr int kDistinctIndexed = 20;

// Pixel bytes of all four levels, as the record holds them unpacked.
Bytes LevelBytes(const TKtBitmap& indexed) {
    // The four levels lie one after another, each a quarter of the one before: 65536 + 16384 +
    // 4096 + 1024 = 87040 bytes. The size depends on kSide alone, so it is the same for each
    // bitmap.
    Bytes pixels(kSide * kSide + kSide * kSide / 4 + kSide * kSide / 16 + kSide * kSide / 64);
    BitmapToBuffer(pixels, indexed);
    const QList<QRgb> palette = indexed.Palette();
    // The full-size level fills the first 65536 bytes, so the three smaller ones start right
    // behind it and must fit the remaining 21504.
    DrawSmallerLevels(indexed, EntriesOf(palette), 3, std::span(pixels).subspan(kSide * kSide));
    return pixels;
}

// Packs bytes into out and answers the packed length. out.size() is passed as the room available
// and out is never resized, so the caller must size it for the worst case beforehand and can reuse
// it from call to call.
size_t Compress2(const Bytes& bytes, Bytes& out) {
    uLongf size = static_cast<uLongf>(out.size());
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        std::abort();
    return size;
}

// What a bitmaps archive (TypeIndex 1) stores: four levels.
constexpr uint8_t kBitmapsTypeIndex = 1;

// Bitmaps and their level bytes are made before the loop, so neither palette search nor level
// drawing counts towards the floor. levels[i] belongs to bitmaps[i], which keeps both timed loops
// on the same pictures.
void BM_BitmapRecords8Bit(benchmark::State& state) {
    std::vector<TKtBitmap> bitmaps;
    std::vector<Bytes> levels;
    for (int i = 0; i < kDistinctIndexed; ++i) {
        bitmaps.push_back(ReduceTo8Bit(PhotoLike(i, kSide)));
        levels.push_back(LevelBytes(bitmaps.back()));
    }
    // One buffer serves each floor call, because all level buffers have the length of the first.
    Bytes packed(compressBound(static_cast<uLong>(levels[0].size())));
    Pair pair;
    TMemoryStream record;
    for (auto _ : state) {
        const Stopwatch floor;
        // With 200 records over 20 bitmaps, each is packed ten times. DoNotOptimize keeps the
        // compiler from dropping a result nobody reads.
        for (int i = 0; i < kRecords; ++i) benchmark::DoNotOptimize(Compress2(levels[i % kDistinctIndexed], packed));
        pair.Floor(floor.Stop());
        const Stopwatch ours;
        for (int i = 0; i < kRecords; ++i) {
            // Emptied before each write, so the stream holds one record at a time instead of
            // growing over all 200.
            record.Clear();
            WriteBitmapRecord(bitmaps[i % kDistinctIndexed], record, kBitmapsTypeIndex);
        }
        const Elapsed e = ours.Stop();
        pair.Ours(e);
        // Only our side becomes the iteration's time; the floor reaches the results through pair.
        state.SetIterationTime(e.wall);
    }
    pair.Report(state);
}
BENCHMARK(BM_BitmapRecords8Bit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BitmapRecords24Bit(benchmark::State& state) {
    std::vector<TKtBitmap> bitmaps;
    for (int i = 0; i < kRecords; ++i) bitmaps.push_back(PhotoLike(i, kSide));
    Elapsed ours, reduction;
    TMemoryStream record;
    for (auto _ : state) {
        const Stopwatch reducing;
        // The reduction is timed by itself over the same bitmaps, outside the time reported for
        // building records.
        for (const TKtBitmap& bitmap : bitmaps) benchmark::DoNotOptimize(ReduceTo8Bit(bitmap).Width());
        reduction += reducing.Stop();
        const Stopwatch building;
        for (const TKtBitmap& bitmap : bitmaps) {
            record.Clear();
            WriteBitmapRecord(bitmap, record, kBitmapsTypeIndex);
        }
        const Elapsed e = building.Stop();
        ours += e;
        state.SetIterationTime(e.wall);
    }
    // The elapsed times add up over all iterations, so the image count has to as well: 200 for
    // each iteration.
    const double images = kRecords * static_cast<double>(state.iterations());
    state.counters["images_per_s"] = images / ours.wall;
    state.counters["images_per_cpu_s"] = images / ours.cpu;
    state.counters["reduction_share"] = reduction.wall / ours.wall;
    state.counters["reduction_cpu_share"] = reduction.cpu / ours.cpu;
}
BENCHMARK(BM_BitmapRecords24Bit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Converting both images to RGB32 resolves palettes to colours, so an indexed image can be
// compared with a 24-bit one. The reduced image must be at least as large as the original, whose
// sides bound the loops. An error of 1 in every channel gives a mean of 1 and about 48.13 dB.
double Psnr(const TKtBitmap& original, const QImage& reduced) {
    const QImage a = original.Image().convertToFormat(QImage::Format_RGB32);
    const QImage b = reduced.convertToFormat(QImage::Format_RGB32);
    double squared = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) squared += d * d;
        }
    const double mse = squared / (3.0 * a.width() * a.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// Each channel to the nearest of 0, 51, ..., 255.
QImage ColourCube(const TKtBitmap& original) {
    QImage image = original.Image().convertToFormat(QImage::Format_RGB32);
    // Adding 25 before the whole-number division rounds to the nearest step: 25 gives 50 / 51 = 0,
    // 26 gives 51 / 51 = 1 and so 51, and 255 gives 5 * 51 = 255. Six values a channel make 216
    // colours, which would fit an 8-bit palette.
    auto level = [](int channel) { return (channel + 25) / 51 * 51; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y, qRgb(level(qRed(p)), level(qGreen(p)), level(qBlue(p))));
        }
    return image;
}

void BM_ReductionFidelity(benchmark::State& state) {
    const TKtBitmap photo = PhotoLike(7, kSide);
    double ours = 0;
    for (auto _ : state) {
        const Stopwatch watch;
        const TKtBitmap reduced = ReduceTo8Bit(photo);
        // The clock stops before Psnr runs, so measuring the fidelity adds nothing to the
        // reduction's time.
        state.SetIterationTime(watch.Stop().wall);
        ours = Psnr(photo, reduced.Image());
    }
    const double cube = Psnr(photo, ColourCube(photo));
    state.counters["psnr_ours_db"] = ours;
    state.counters["psnr_cube_db"] = cube;
    // Decibels are logarithms, so this difference stands for a ratio of mean squared errors: a
    // gain of 3 dB means about half the error.
    state.counters["gain_db"] = ours - cube;
    state.counters["psnr_qt_db"] = Psnr(photo, photo.Image().convertToFormat(QImage::Format_Indexed8));
}
BENCHMARK(BM_ReductionFidelity)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantelm::bench

BENCHMARK_MAIN();
