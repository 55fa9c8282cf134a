// LOD archives, in the old header style and in the nine versions of the new one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

class TKtLodBase : public TKtQvArchive {
public:
    // A new, empty container of the given library variant.
    explicit TKtLodBase(TKtVariant variant);
    explicit TKtLodBase(std::unique_ptr<TKtQvFiles> container);

    void ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) override;
    void WriteHeader(TKtQvFiles& files, TStream& stream) override;
    std::unique_ptr<TKtQvArchive> CreateLike(const std::string& path, int32_t expectedCount) override;

    // The header exactly as read (the old style uses its first 92 bytes).
    std::array<uint8_t, 288> Header{};
    // The bytes between the 288-byte header and the table (new style only).
    std::vector<uint8_t> HeaderExtra;
    // 0 for the old style, else the row of LodTypes the header matched.
    uint8_t TypeIndex = 0;
};

}  // namespace vantelm
