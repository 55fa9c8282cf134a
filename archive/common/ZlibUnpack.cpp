#include "archive/common/ZlibUnpack.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "archive/common/LodExceptions.h"

namespace vantelm {

namespace {

constexpr size_t kFirstOutput = 64 * 1024;
constexpr size_t kFirstGuessRatio = 4;

// Closes the inflater on every way out.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&FZ) != Z_OK) throw EKtLodException("Cannot start unpacking: out of memory");
    }
    ~Inflater() { inflateEnd(&FZ); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream& Z() { return FZ; }

private:
    z_stream FZ{};
};

[[noreturn]] void RaiseWrongSize(int64_t got, int64_t claimed) {
    throw EKtLodException(FormatText("Packed data unpacks to %lld bytes, not the %lld bytes claimed",
                                     static_cast<long long>(got), static_cast<long long>(claimed)));
}

}  // namespace

bool CouldUnpackTo(int64_t packedSize, int64_t unpackedSize) {
    if (unpackedSize < 0 || packedSize < 0) return false;
    if (packedSize > (std::numeric_limits<int64_t>::max() - kZlibRatioSlack) / kMaxZlibRatio) return true;
    return unpackedSize <= packedSize * kMaxZlibRatio + kZlibRatioSlack;
}

std::vector<uint8_t> ZlibUnpack(std::span<const uint8_t> packed, int64_t unpackedSize) {
    const auto packedSize = static_cast<int64_t>(packed.size());
    if (!CouldUnpackTo(packedSize, unpackedSize))
        throw EKtLodException(FormatText("Packed data of %lld bytes cannot unpack to the %lld bytes claimed",
                                         static_cast<long long>(packedSize), static_cast<long long>(unpackedSize)));
    const auto claimed = static_cast<size_t>(unpackedSize);

    Inflater inflater;
    z_stream& z = inflater.Z();
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(std::min<size_t>(packed.size(), std::numeric_limits<uInt>::max()));

    // One byte of room beyond the claim shows a stream that gives more.
    std::vector<uint8_t> out;
    size_t produced = 0;
    // A first guess that fits most streams at once, yet stays near what
    // the input can honestly give.
    const size_t guess = std::max(kFirstOutput, packed.size() * kFirstGuessRatio);
    for (;;) {
        if (produced == out.size()) {
            const size_t room = claimed + 1 - produced;
            out.resize(produced + std::min(room, produced == 0 ? guess : produced));
        }
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, std::numeric_limits<uInt>::max()));
        const uInt before = z.avail_out;
        const int status = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        if (produced > claimed)
            throw EKtLodException(FormatText("Packed data unpacks to more than the %lld bytes claimed",
                                             static_cast<long long>(unpackedSize)));
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR && z.avail_in == 0) throw EKtLodException("Packed data ends early");
        if (status != Z_OK && status != Z_BUF_ERROR) throw EKtLodException("Packed data is damaged");
    }
    if (produced != claimed) RaiseWrongSize(static_cast<int64_t>(produced), unpackedSize);
    out.resize(produced);
    return out;
}

}  // namespace vantelm
