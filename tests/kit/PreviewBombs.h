// Archives whose one file unpacks to far more than a window may hold, one
// for each kind of preview, each a few hundred KB on disk: a window that
// opens one shows that file at once. The same builders with small sizes
// make an ordinary archive of the same kind, for the window's own memory.
#pragma once

#include <cstdint>
#include <string>

#include "tests/kit/Bytes.h"

namespace vantelm::test {

enum class PreviewKind { Bitmap, Sprite, Text, Bytes, Sound, OldImage };
inline constexpr PreviewKind kPreviewKinds[] = {PreviewKind::Bitmap, PreviewKind::Sprite, PreviewKind::Text,
                                                PreviewKind::Bytes,  PreviewKind::Sound,  PreviewKind::OldImage};

struct PreviewBomb {
    std::string label;     // "bitmap", "sprite", ...: a test name part
    std::string fileName;  // of the archive, whose extension picks its kind
    std::string entry;     // the name of its one file
    Bytes archive;
    int64_t unpacked = 0;  // what the file's record (or its content) unpacks to
};

// large: the bomb; else a small file of the same kind and shape.
//  - Bitmap: an icons LOD, a bitmap of 32767 x 32767 packed zeros (64 x 64).
//  - Sprite: a sprites LOD, 8192 x 32767 pixels whose rows share one run of
//    8192 bytes (64 x 64).
//  - Text: a data record of 256 MiB of text lines (4 KiB).
//  - Bytes: an old-style LOD whose table packs a raw entry of 1 GiB, zeros
//    with noise every 64 KiB (4 KiB).
//  - Sound: a SND whose table packs a wave of 1 GiB (4 KiB).
//  - OldImage: an old-style LOD whose table packs a 32768 x 32768 8-bit
//    old-style bitmap (64 x 64).
PreviewBomb MakePreviewBomb(PreviewKind kind, bool large);

}  // namespace vantelm::test
