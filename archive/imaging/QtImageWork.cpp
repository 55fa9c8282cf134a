/*
 * Puts the imaging layer's free functions behind the TKtImageWork interface. LoadBitmap and Copy
 * wrap a TKtBitmap in a TQtBitmap, which owns it; the record writers unwrap it again with Of and
 * pass everything else straight through.
 */
#include "archive/imaging/QtImageWork.h"

#include "archive/imaging/BitmapLoad.h"
#include "archive/imaging/BitmapRecords.h"

namespace vantelm {

namespace {

class TQtBitmap : public TKtImageWork::TBitmap {
public:
    explicit TQtBitmap(std::unique_ptr<TKtBitmap> bitmap) : Bitmap(std::move(bitmap)) {}
    std::unique_ptr<TKtBitmap> Bitmap;
};

// Only this work makes the bitmaps it is handed back.
TKtBitmap& Of(TKtImageWork::TBitmap& bitmap) { return *static_cast<TQtBitmap&>(bitmap).Bitmap; }
// The cast is unchecked: a TBitmap of another class here would be undefined behaviour.
const TKtBitmap& Of(const TKtImageWork::TBitmap& bitmap) { return *static_cast<const TQtBitmap&>(bitmap).Bitmap; }

}  // namespace

// The vantelm:: prefix is needed here and in the writers below: the bare name would find the
// member function itself.
std::unique_ptr<TKtImageWork::TBitmap> TKtQtImageWork::LoadBitmap(TStream& stream) {
    return std::make_unique<TQtBitmap>(vantelm::LoadBitmap(stream));
}

std::unique_ptr<TKtImageWork::TBitmap> TKtQtImageWork::Copy(const TBitmap& bitmap) {
    return std::make_unique<TQtBitmap>(std::make_unique<TKtBitmap>(Of(bitmap)));
}

void TKtQtImageWork::WriteOldBitmapRecord(TBitmap& bitmap, TMemoryStream& record, bool keepBitmap) {
    vantelm::WriteOldBitmapRecord(Of(bitmap), record, keepBitmap);
}

void TKtQtImageWork::WriteBitmapRecord(const TBitmap& bitmap, TMemoryStream& record, uint8_t typeIndex,
                                       const TProgress& progress) {
    vantelm::WriteBitmapRecord(Of(bitmap), record, typeIndex, progress);
}

void TKtQtImageWork::WriteSpriteRecord(const TBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex) {
    vantelm::WriteSpriteRecord(Of(bitmap), record, paletteIndex);
}

// Built on the first call; later calls return the same object, which has no fields of its own.
TKtImageWork& QtImageWork() {
    static TKtQtImageWork work;
    return work;
}

}  // namespace vantelm
