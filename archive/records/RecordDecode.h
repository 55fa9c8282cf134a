// Decoding the records the LOD kinds store back into what was added: images
// as pixel indices with their palette, everything else as plain bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "archive/common/ByteSource.h"
#include "archive/records/RecordKind.h"
#include "archive/records/RgbPalette.h"

namespace vantelm {

// An image top row first, rows without padding: one palette index a pixel,
// or blue, green, red when BytesPerPixel is 3 (old-style 24-bit records).
struct TKtDecodedImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int BytesPerPixel = 1;
    std::vector<uint8_t> Pixels;
    TKtRgbPalette Palette{};
    // Every Step-th pixel of every Step-th row of the record's image, for an
    // image too large to show whole (ReadImage); 1: the whole image.
    int32_t Step = 1;
};

// Level 0 of a bitmap record with its palette, an old-style bitmap as
// stored, or a sprite with its transparent pixels as index 0 (the palette
// left zero: sprites name their palette by number). Packed pixels must
// unpack to exactly the size the header gives; every failure is an
// EKtLodException.
TKtDecodedImage DecodeImage(const TKtRecordInfo& info, std::span<const uint8_t> bytes);

// What a palette, data or map record holds (768 bytes, the file's bytes,
// the map file), unpacked to exactly the size the header gives; raw
// entries as they are.
std::vector<uint8_t> DecodeContent(const TKtRecordInfo& info, std::span<const uint8_t> bytes);

// What DecodeContent gives, a piece at a time, as a source handed to use
// (which may stop reading early): record holds the record's bytes from
// its first on, recordSize of them; nothing after the payload is read.
void WithContentOf(const TKtRecordInfo& info, TKtByteSource& record, int64_t recordSize,
                   const std::function<void(TKtByteSource&)>& use);

// Palette, data, map and raw records: what DecodeContent takes.
bool IsContentRecord(TKtRecordKind kind);
// Bitmaps, old-style bitmaps and sprites: what DecodeImage takes.
bool IsImageRecord(TKtRecordKind kind);
// Fails as DecodeContent does when a record of recordSize bytes cannot
// hold the payload its header describes.
void CheckPayloadWithin(const TKtRecordInfo& info, int64_t recordSize);

// The palette of a palette record, for sprites that use it.
TKtRgbPalette DecodePalette(const TKtRecordInfo& info, std::span<const uint8_t> bytes);

// Entry i is the grey (i, i, i): the stand-in when a sprite's palette is not at hand.
TKtRgbPalette GreyRamp();

}  // namespace vantelm
