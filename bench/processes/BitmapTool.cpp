// The whole-process benchmark's helper (run.sh): writes the generated
// photo-like bitmaps and measures how close a reduced image stays to its
// original.
//   bench_bitmaps photos FOLDER COUNT   photo01.bmp ... as 24-bit 256 x 256 BMP files
//   bench_bitmaps psnr ORIGINAL REDUCED the PSNR of REDUCED against ORIGINAL, in dB
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/PhotoLike.h"

namespace {

int WritePhotos(const std::string& folder, int count) {
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/photo%02d.bmp", i);
        if (!vantelm::bench::PhotoLike(i).Image().save(QString::fromStdString(folder + name), "BMP")) return 1;
    }
    return 0;
}

int PrintPsnr(const char* originalPath, const char* reducedPath) {
    const QImage a = QImage(originalPath).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(reducedPath).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || a.size() != b.size()) return 1;
    double squared = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int d : {qRed(p[x]) - qRed(q[x]), qGreen(p[x]) - qGreen(q[x]), qBlue(p[x]) - qBlue(q[x])})
                squared += d * d;
    }
    const double mse = squared / (3.0 * a.width() * a.height());
    std::printf("%.2f\n", mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "photos") == 0) return WritePhotos(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "psnr") == 0) return PrintPsnr(argv[2], argv[3]);
    std::fprintf(stderr, "usage: bench_bitmaps photos FOLDER COUNT | psnr ORIGINAL REDUCED\n");
    return 2;
}
