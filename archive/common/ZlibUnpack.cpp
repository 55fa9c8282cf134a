/*
 * Inflates a zlib stream while holding it to a claimed size. The constructor refuses an impossible
 * claim; each Read then refills the input when it is used up, inflates into the caller's room and
 * counts the output against the claim. Once the claim is reached, the next Read probes for one
 * more byte, so a caller must read until 0 for the size check to be complete, as ZlibUnpack does.
 */
#include "archive/common/ZlibUnpack.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "archive/common/LodExceptions.h"

namespace vantelm {

namespace {

constexpr size_t kInputPiece = 64 * 1024;
constexpr size_t kFirstOutput = 64 * 1024;
constexpr size_t kFirstGuessRatio = 4;

[[noreturn]] void RaiseWrongSize(int64_t got, int64_t claimed) {
    throw EKtLodException(FormatText("Packed data unpacks to %lld bytes, not the %lld bytes claimed",
                                     static_cast<long long>(got), static_cast<long long>(claimed)));
}

}  // namespace

// Closes the inflater on every way out.
class TKtUnpackingSource::TInflater {
public:
    TInflater() {
        if (inflateInit(&FZ) != Z_OK) throw EKtLodException("Cannot start unpacking: out of memory");
    }
    ~TInflater() { inflateEnd(&FZ); }
    // zlib's inner state points back to its z_stream, so the object must stay where it was
    // initialised; a copy would also end the same state twice.
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
    z_stream& Z() { return FZ; }

private:
    z_stream FZ{};
};

bool CouldUnpackTo(int64_t packedSize, int64_t unpackedSize) {
    if (unpackedSize < 0 || packedSize < 0) return false;
    // Beyond this bound the product below would overflow, and a stream that long could reach any
    // size an int64_t can hold.
    if (packedSize > (std::numeric_limits<int64_t>::max() - kZlibRatioSlack) / kMaxZlibRatio) return true;
    // For 10 packed bytes the limit is 10 * 1032 + 1024 = 11344.
    return unpackedSize <= packedSize * kMaxZlibRatio + kZlibRatioSlack;
}

TKtUnpackingSource::TKtUnpackingSource(TKtByteSource& packed, int64_t packedSize, int64_t unpackedSize)
    : FPacked(packed, packedSize), FClaimed(unpackedSize) {
    if (!CouldUnpackTo(packedSize, unpackedSize))
        throw EKtLodException(FormatText("Packed data of %lld bytes cannot unpack to the %lld bytes claimed",
                                         static_cast<long long>(packedSize), static_cast<long long>(unpackedSize)));
    FInflater = std::make_unique<TInflater>();
    FInput.resize(static_cast<size_t>(std::min<int64_t>(packedSize, kInputPiece)));
}

TKtUnpackingSource::~TKtUnpackingSource() = default;

void TKtUnpackingSource::Refill() {
    z_stream& z = FInflater->Z();
    // Bytes that inflate has not used yet must not be overwritten. When the source has run out,
    // avail_in stays 0, which Read takes as the sign of an early end.
    if (z.avail_in > 0) return;
    const size_t got = FPacked.Read(FInput);
    z.next_in = FInput.data();
    z.avail_in = static_cast<uInt>(got);
}

size_t TKtUnpackingSource::Read(std::span<uint8_t> into) {
    // At the claim, one byte more of room shows a stream that gives more.
    uint8_t beyond = 0;
    const bool atClaim = FProduced == FClaimed;
    if (FEnded || into.empty()) return 0;
    // Room never exceeds what the claim leaves: with 100 claimed and 60 produced, a request for 64
    // bytes gets 40. A claim of 0 goes straight to the probe.
    const std::span<uint8_t> room = atClaim ? std::span<uint8_t>(&beyond, 1)
                                            : into.first(static_cast<size_t>(std::min<uint64_t>(
                                                  into.size(), static_cast<uint64_t>(FClaimed - FProduced))));
    z_stream& z = FInflater->Z();
    z.next_out = room.data();
    z.avail_out = static_cast<uInt>(std::min<size_t>(room.size(), std::numeric_limits<uInt>::max()));
    while (z.avail_out > 0) {
        Refill();
        const uInt before = z.avail_out;
        const int status = inflate(&z, Z_NO_FLUSH);
        FProduced += before - z.avail_out;
        if (FProduced > FClaimed)
            throw EKtLodException(FormatText("Packed data unpacks to more than the %lld bytes claimed",
                                             static_cast<long long>(FClaimed)));
        if (status == Z_STREAM_END) {
            FEnded = true;
            // Only too few bytes can be found here, as an excess was refused above.
            if (FProduced != FClaimed) RaiseWrongSize(FProduced, FClaimed);
            break;
        }
        // Z_BUF_ERROR alone means no progress. Together with input still empty after a refill, it
        // means the stream was cut short.
        if (status == Z_BUF_ERROR && z.avail_in == 0) throw EKtLodException("Packed data ends early");
        if (status != Z_OK && status != Z_BUF_ERROR) throw EKtLodException("Packed data is damaged");
        // Output may arrive in smaller pieces than asked: give what there is.
        if (z.avail_out < before && !atClaim) break;
    }
    // The probed byte never belongs to the caller. Getting here at the claim means that the stream
    // ended exactly there.
    return atClaim ? 0 : room.size() - z.avail_out;
}

std::vector<uint8_t> ZlibUnpack(std::span<const uint8_t> packed, int64_t unpackedSize) {
    TKtSpanSource input(packed);
    TKtUnpackingSource source(input, static_cast<int64_t>(packed.size()), unpackedSize);
    // Grows with what the stream gives, from a first guess that fits most
    // streams at once yet stays near what the input can honestly give.
    std::vector<uint8_t> out;
    size_t produced = 0;
    // For 100,000 packed bytes claiming 1,000,000, the buffer grows to 400,000, then 800,000, then
    // 1,000,000.
    const size_t guess = std::max(kFirstOutput, packed.size() * kFirstGuessRatio);
    for (;;) {
        if (produced == out.size()) {
            const auto room = static_cast<size_t>(unpackedSize) - produced;
            // At least one byte is added even when the claim is reached: an empty span would make
            // Read answer 0 before it had probed for excess output. The final resize drops that
            // byte.
            out.resize(produced + std::max<size_t>(1, std::min(room, produced == 0 ? guess : produced)));
        }
        const size_t got = source.Read(std::span(out).subspan(produced));
        if (got == 0) break;
        produced += got;
    }
    out.resize(produced);
    return out;
}

}  // namespace vantelm
