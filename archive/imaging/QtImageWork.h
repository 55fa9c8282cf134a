// The image work of archive/records/ImageWork.h done with Qt Gui: the programs that link this layer install it at start
// with SetImageWorkSource(&QtImageWork).
#pragma once

#include "archive/records/ImageWork.h"

namespace vantelm {

class TKtQtImageWork : public TKtImageWork {
public:
    std::unique_ptr<TBitmap> LoadBitmap(TStream& stream) override;
    std::unique_ptr<TBitmap> Copy(const TBitmap& bitmap) override;
    void WriteOldBitmapRecord(TBitmap& bitmap, TMemoryStream& record, bool keepBitmap) override;
    void WriteBitmapRecord(const TBitmap& bitmap, TMemoryStream& record, uint8_t typeIndex,
                           const TProgress& progress) override;
    void WriteSpriteRecord(const TBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex) override;
};

// The program's one Qt image work.
TKtImageWork& QtImageWork();

}  // namespace vantelm
