/*
 * Reads the format and data length out of a RIFF wave and words them as one line for the viewer.
 * ReadWaveFormat walks the chunks from the first one after the header, collecting from "fmt " and
 * "data" in whichever order they come, and may be given only the start of a longer wave.
 * DescribeWave then works from the resulting fields alone.
 */
#include "viewing/WaveFormat.h"

#include <algorithm>
#include <string_view>

#include "archive/common/ByteOrder.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

constexpr size_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderSize = 8;  // id, size
constexpr size_t kFormatSize = 16;      // the fields every "fmt " chunk has

namespace fmt_chunk {
// Offsets from the start of the chunk's body. The two bytes at 12, the block alignment, are not
// read.
constexpr size_t kTagAt = 0, kChannelsAt = 2, kRateAt = 4, kByteRateAt = 8, kBitsAt = 14;
}

bool IdAt(std::span<const uint8_t> bytes, size_t at, std::string_view id) {
    // The length is checked first, so input too short for an id simply does not match.
    return bytes.size() >= at + 4 && std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4) == id;
}

std::string FormatName(uint16_t tag) {
    switch (tag) {
        case 1: return "PCM";
        case 2: return "Microsoft ADPCM";
        case 3: return "IEEE float";
        case 6: return "A-law";
        case 7: return "mu-law";
        case 17: return "IMA ADPCM";
        case 85: return "MPEG layer 3";
        default: return FormatText("format %u", static_cast<unsigned>(tag));
    }
}

std::string ChannelsName(uint16_t channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return FormatText("%u channels", static_cast<unsigned>(channels));
}

}  // namespace

std::optional<TWaveFormat> ReadWaveFormat(std::span<const uint8_t> bytes, int64_t wholeSize) {
    if (!IdAt(bytes, 0, "RIFF") || !IdAt(bytes, 8, "WAVE")) return std::nullopt;
    // Never less than bytes.size(), so the default of -1 means the bytes given. As the loop keeps
    // body within bytes, whole - body cannot wrap below zero.
    const auto whole = static_cast<uint64_t>(std::max<int64_t>(wholeSize, static_cast<int64_t>(bytes.size())));
    std::optional<TWaveFormat> format;
    bool sawData = false;
    TWaveFormat found;
    for (size_t at = kRiffHeaderSize; at + kChunkHeaderSize <= bytes.size();) {
        const uint32_t size = GetU32LE(bytes, at + 4);
        const size_t body = at + kChunkHeaderSize;
        // The part of the chunk that the whole wave has room for. With a whole of 1044 bytes and a
        // body at 44, a stated size of 5000 gives 1000.
        const auto available = static_cast<size_t>(std::min<uint64_t>(size, whole - body));
        // The fields must lie within bytes itself, not just within the whole, because they are
        // read here; for "data" only the length is needed.
        if (IdAt(bytes, at, "fmt ") && available >= kFormatSize && bytes.size() - body >= kFormatSize) {
            const auto f = bytes.subspan(body, kFormatSize);
            found.FormatTag = GetU16LE(f, fmt_chunk::kTagAt);
            found.Channels = GetU16LE(f, fmt_chunk::kChannelsAt);
            found.SamplesPerSecond = GetU32LE(f, fmt_chunk::kRateAt);
            found.AverageBytesPerSecond = GetU32LE(f, fmt_chunk::kByteRateAt);
            found.BitsPerSample = GetU16LE(f, fmt_chunk::kBitsAt);
            format = found;
        } else if (IdAt(bytes, at, "data") && !sawData) {
            sawData = true;
            found.DataBytes = static_cast<int64_t>(available);
        }
        // A chunk that runs past the end of the wave has no chunk after it.
        if (available < size) break;
        at = body + size + (size & 1);  // chunks are padded to even lengths
    }
    if (!format) return std::nullopt;
    // The copy in format was taken at "fmt ", usually before "data" was met, so the length is
    // filled in here.
    format->DataBytes = found.DataBytes;
    return format;
}

std::string DescribeWave(const TWaveFormat& format) {
    std::string text;
    // A byte rate of zero would give no usable length, so the length is left out. Otherwise 33075
    // bytes at 22050 a second give "1.50 s, ".
    if (format.AverageBytesPerSecond != 0)
        text = FormatText("%.2f s, ", static_cast<double>(format.DataBytes) / format.AverageBytesPerSecond);
    text += FormatName(format.FormatTag) + FormatText(", %u Hz", static_cast<unsigned>(format.SamplesPerSecond));
    if (format.BitsPerSample != 0) text += FormatText(", %u-bit", static_cast<unsigned>(format.BitsPerSample));
    return text + ", " + ChannelsName(format.Channels);
}

}  // namespace vantelm
