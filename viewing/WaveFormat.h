// What the viewer says about a sound: the format and length a RIFF wave's
// own chunks give.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantelm {

struct TWaveFormat {
    uint16_t FormatTag = 0;  // 1 PCM, 2 Microsoft ADPCM, 17 IMA ADPCM, ...
    uint16_t Channels = 0;
    uint32_t SamplesPerSecond = 0;
    uint32_t AverageBytesPerSecond = 0;
    uint16_t BitsPerSample = 0;
    int64_t DataBytes = 0;  // what the data chunk holds, as far as the bytes go
};

// The format of a RIFF WAVE with a "fmt " chunk; none for anything else.
// bytes may be the first of a wave of wholeSize bytes (-1: bytes are all of
// it): the chunks are read as far as bytes go, their lengths as far as the
// whole goes.
std::optional<TWaveFormat> ReadWaveFormat(std::span<const uint8_t> bytes, int64_t wholeSize = -1);

// "1.50 s, PCM, 22050 Hz, 8-bit, mono".
std::string DescribeWave(const TWaveFormat& format);

}  // namespace vantelm
