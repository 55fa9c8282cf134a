// LOD archives, in the old header style and in the nine versions of the new one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/kinds/KtArchive.h"
#include "archive/kinds/LodRows.h"
#include "archive/records/ImageWork.h"

namespace vantelm {

class TKtLodBase : public TKtQvArchive {
public:
    // A new, empty container of the given library variant.
    explicit TKtLodBase(TKtVariant variant);
    explicit TKtLodBase(std::unique_ptr<TKtQvFiles> container);

    void ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) override;
    void WriteHeader(TKtQvFiles& files, TStream& stream) override;
    std::unique_ptr<TKtQvArchive> CreateLike(const std::string& path, int32_t expectedCount) override;

    // Adding files (the adder's library only). The file's extension and the
    // archive's TypeIndex decide the record, its name and its packing.
    TKtPreparedAdd PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) override;
    int32_t PaletteForAdd(const std::string& name, int32_t paletteIndex) override;
    bool ConvertsOnAdd(const std::string& name) const override;
    std::unique_ptr<TKtQvArchive> PreparingTwin() override;

    // Turns a bitmap of the program's image work (ImageWork) into this
    // archive's record and adds it under name. This overload owns the bitmap
    // (and may change it while converting)...
    void AddBitmap(const std::string& name, std::unique_ptr<TKtImageWork::TBitmap> bitmap, int32_t paletteIndex);
    // ...this one leaves the caller's bitmap as it was.
    void AddBitmap(const std::string& name, const TKtImageWork::TBitmap& bitmap, int32_t paletteIndex);

    void WriteOldBitmapRecord(TKtImageWork::TBitmap& bitmap, TMemoryStream& record, bool keepBitmap);
    void WriteBitmapRecord(const TKtImageWork::TBitmap& bitmap, TMemoryStream& record,
                           const TKtImageWork::TProgress& progress = {});
    void WriteSpriteRecord(const TKtImageWork::TBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex);
    // The palette index stored in the sprite record of file index; 0 when
    // this is not a sprite archive.
    int32_t SpritePalette(int32_t index);

    // The new style's version text and directory name as the header holds
    // them, up to their first zero byte; empty for the old style.
    std::string_view VersionText() const;
    std::string_view DirNameText() const;

    // The header exactly as read (the old style uses its first 92 bytes).
    std::array<uint8_t, 288> Header{};
    // The bytes between the 288-byte header and the table (new style only).
    std::vector<uint8_t> HeaderExtra;
    // 0 for the old style, else the row of LodTypes the archive is read as.
    uint8_t TypeIndex = 0;
    // How that row was found (LodRows.h).
    TKtLodRowChoice RowChoice = TKtLodRowChoice::Matched;
    // The tag of the archive's first map record with the 16-byte header, as
    // Load found it: the tag that map files added to the archive get.
    std::optional<TKtMapTag> MapTag;

private:
    // Sets TypeIndex and RowChoice from the header's texts; answers the rows
    // the map records may still choose between.
    std::vector<uint8_t> ChooseRow();
    TKtPreparedAdd PrepareBitmap(const std::string& name, TKtImageWork::TBitmap& bitmap, bool keepBitmap,
                                 int32_t paletteIndex);
};

}  // namespace vantelm
