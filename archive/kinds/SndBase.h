// SND sound archives. The file does not say whether its entries carry an
// unpacked size, so the kind probes the first file's data.
#pragma once

#include "archive/kinds/KtArchive.h"

namespace vantelm {

class TKtSndBase : public TKtQvArchive {
public:
    explicit TKtSndBase(TKtVariant variant);
    explicit TKtSndBase(std::unique_ptr<TKtQvFiles> container);

    void ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) override;
    void WriteHeader(TKtQvFiles& files, TStream& stream) override;
    // Names are stored without extension.
    TKtPreparedAdd PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) override;
    std::unique_ptr<TKtQvArchive> CreateLike(const std::string& path, int32_t expectedCount) override;

    // 52-byte entries with an unpacked size; false means 48-byte entries without.
    bool HasUnpackedSizes = false;
};

namespace snd {
TKtQvTableLayout Layout(bool hasUnpackedSizes);
// The file whose presence beside an empty SND archive marks 48-byte entries.
inline constexpr const char* kShortEntriesMarker = "Zqsprite.lod";
}  // namespace snd

}  // namespace vantelm
