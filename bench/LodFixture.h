// Large LOD archive pairs for benchmarks, written file by file so that making
// them holds no more than one file in memory.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/common/ByteOrder.h"
#include "archive/kinds/LodFormat.h"

namespace vantelm::bench {

// A new-style "bitmaps" archive of `files` files of `fileSize` bytes named
// f000000.bmp on. In the modified one, one file in a hundred differs in a
// single byte in its middle: the sizes agree, so both sides are read in full.
class LodPair {
public:
    LodPair(int32_t files, int32_t fileSize) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        Folder = pattern;
        Original = (Folder / "original.lod").string();
        Modified = (Folder / "modified.lod").string();
        Write(Original, files, fileSize, false);
        Write(Modified, files, fileSize, true);
        for (int32_t i = 0; i < files; ++i) Changed += IsChanged(i) ? 1 : 0;
    }
    ~LodPair() { std::filesystem::remove_all(Folder); }
    LodPair(const LodPair&) = delete;
    LodPair& operator=(const LodPair&) = delete;

    std::filesystem::path Folder;
    std::string Original;
    std::string Modified;
    int32_t Changed = 0;

private:
    static bool IsChanged(int32_t index) { return index % 100 == 50; }

    static void Write(const std::string& path, int32_t files, int32_t fileSize, bool modified) {
        constexpr int32_t kTable = static_cast<int32_t>(lod::kNewHeaderSize);
        constexpr int32_t kEntry = 32;  // a 16-byte name, then position and size
        std::vector<uint8_t> head(static_cast<size_t>(kTable + files * kEntry), 0);
        const auto put = [&head](size_t at, std::string_view text) {
            if (at + text.size() > head.size()) std::abort();
            std::copy(text.begin(), text.end(), head.begin() + static_cast<std::ptrdiff_t>(at));
        };
        put(lod::kVersionAt, "QVVI");
        put(lod::kDirNameAt, "bitmaps");
        PutI32LE(head, lod::kTableAt, kTable);
        PutI32LE(head, lod::kNewCountAt, files);
        const int32_t firstData = files * kEntry;
        for (int32_t i = 0; i < files; ++i) {
            const size_t entry = static_cast<size_t>(kTable + i * kEntry);
            std::snprintf(reinterpret_cast<char*>(head.data() + entry), 16, "f%06d.bmp", i);
            PutI32LE(head, entry + 16, firstData + i * fileSize);
            PutI32LE(head, entry + 20, fileSize);
        }
        PutI32LE(head, lod::kDirSizeAt, firstData + files * fileSize);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        std::vector<uint8_t> data(static_cast<size_t>(fileSize));
        for (int32_t i = 0; i < files; ++i) {
            uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
            for (auto& byte : data) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                byte = static_cast<uint8_t>(x);
            }
            if (modified && IsChanged(i)) data[data.size() / 2] ^= 0xFF;
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        }
        if (!out) std::abort();
    }
};

}  // namespace vantelm::bench
