// VID video archives. The table stores no sizes: each file's size comes from
// the header of the video it holds.
#pragma once

#include "archive/kinds/FrameSizeSums.h"
#include "archive/kinds/KtArchive.h"

namespace vantelm {

class TKtVidBase : public TKtQvArchive {
public:
    explicit TKtVidBase(TKtVariant variant);
    explicit TKtVidBase(std::unique_ptr<TKtQvFiles> container);

    void Load(const std::string& path) override;
    void ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) override;
    void WriteHeader(TKtQvFiles& files, TStream& stream) override;
    // Names lose their extension when the archive's names have none.
    TKtPreparedAdd PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) override;
    std::unique_ptr<TKtQvArchive> CreateLike(const std::string& path, int32_t expectedCount) override;

    // The archive's names are stored without extension (the adder's library only).
    bool NoExtensions = false;

private:
    void GetFileSize(TKtQvFiles& files, int32_t index, int32_t& size);

    // Frame-size sums of the archive file's bytes as of one content version.
    TFrameSizeSums FFrameSums;
    uint64_t FFrameSumsVersion = 0;
};

namespace vid {
TKtQvTableLayout Layout();
}  // namespace vid

}  // namespace vantelm
