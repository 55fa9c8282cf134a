// What a LOD archive stores for the files added to it: records built from
// bitmaps and palettes, data and map records, or the file's bytes.
#include <array>

#include "archive/common/ByteOrder.h"
#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/kinds/LodBase.h"
#include "archive/records/LodRecords.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

bool IsSpriteArchive(uint8_t typeIndex) { return typeIndex == 3 || typeIndex == 4; }
bool HoldsRecords(uint8_t typeIndex) { return typeIndex == 1 || typeIndex == 2 || typeIndex == 9; }

bool IsMapFile(const std::string& extension) {
    return extension == ".blv" || extension == ".dlv" || extension == ".odm" || extension == ".ddm";
}

// Where the palette index lies in a sprite record, after the name field.
constexpr int64_t kSpritePaletteAt = 4;

// A bitmap's add: loading it (step 1), converting it (steps 1 to 98, as the
// conversion goes), storing the record (step 99 of 100).
constexpr int32_t kBitmapSteps = 100;

}  // namespace

TKtPreparedAdd TKtLodBase::PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex) {
    RequireAdderLibrary();
    const std::string extension = LowerCaseAscii(NameExtension(name));
    if (extension == ".qvrawdata") return TKtQvArchive::PrepareAdd(WithoutExtension(name), stream, size, paletteIndex);
    if (extension == ".bmp") {
        // The bitmap loader reads what the bitmap needs: size plays no part.
        const std::string stored = TypeIndex == 0 ? WithoutExtension(name) + ".pcx" : WithoutExtension(name);
        std::unique_ptr<TKtImageWork::TBitmap> bitmap = ImageWork().LoadBitmap(stream);
        ReportAddStep(1, kBitmapSteps);
        return PrepareBitmap(stored, *bitmap, false, paletteIndex);
    }
    if (size < 0) size = stream.Size() - stream.Position();

    TKtQvFiles& files = Files();
    if (TypeIndex == 0) {
        TKtPreparedAdd add = PreparedAsIs(name, stream, size, plDefault);
        PackPrepared(files, add);
        return add;
    }
    if (HoldsRecords(TypeIndex)) {
        files.CheckName(name);
        auto record = std::make_unique<TMemoryStream>();
        const bool palette = extension == ".act";
        if (palette)
            WritePaletteRecord(name, files.Layout().NameWidth, stream, size, *record);
        else
            WriteDataRecord(name, files.Layout().NameWidth, stream, size, *record);
        return PreparedRecord(name, palette ? TKtRecordKind::Palette : TKtRecordKind::Data, std::move(record), plNone);
    }
    if (IsSpriteArchive(TypeIndex)) throw EKtLodException("Cannot add files other than bitmap into sprites.lod");
    if (IsMapFile(extension)) {
        auto record = std::make_unique<TMemoryStream>();
        WriteMapRecord(TypeIndex, stream, size, *record, MapTag.value_or(kOwnMapTag));
        return PreparedRecord(name, TKtRecordKind::Map, std::move(record), plNone);
    }
    return PreparedAsIs(name, stream, size, plNone);
}

int32_t TKtLodBase::PaletteForAdd(const std::string& name, int32_t paletteIndex) {
    if (paletteIndex > 0 || !IsSpriteArchive(TypeIndex) || LowerCaseAscii(NameExtension(name)) != ".bmp")
        return paletteIndex;
    // As PrepareBitmap looks it up, under the sprite's stored name.
    int32_t existing = 0;
    return Files().FindByName(WithoutExtension(name), existing) ? SpritePalette(existing) : paletteIndex;
}

bool TKtLodBase::ConvertsOnAdd(const std::string& name) const {
    // As PrepareAdd chooses: bitmaps, anything an old-style archive packs,
    // records and maps are built; other files are stored as they are.
    const std::string extension = LowerCaseAscii(NameExtension(name));
    if (extension == ".qvrawdata") return false;
    return extension == ".bmp" || TypeIndex == 0 || HoldsRecords(TypeIndex) ||
           (!IsSpriteArchive(TypeIndex) && IsMapFile(extension));
}

std::unique_ptr<TKtQvArchive> TKtLodBase::PreparingTwin() {
    std::unique_ptr<TKtQvArchive> twin = TKtQvArchive::PreparingTwin();
    // Map files added take the tag of the archive's own map records.
    static_cast<TKtLodBase&>(*twin).MapTag = MapTag;
    return twin;
}

void TKtLodBase::AddBitmap(const std::string& name, std::unique_ptr<TKtImageWork::TBitmap> bitmap,
                           int32_t paletteIndex) {
    StoreAdd(PrepareBitmap(name, *bitmap, false, paletteIndex));
}

void TKtLodBase::AddBitmap(const std::string& name, const TKtImageWork::TBitmap& bitmap, int32_t paletteIndex) {
    // A shallow copy: the pixels are shared until a conversion writes.
    const std::unique_ptr<TKtImageWork::TBitmap> kept = ImageWork().Copy(bitmap);
    StoreAdd(PrepareBitmap(name, *kept, true, paletteIndex));
}

TKtPreparedAdd TKtLodBase::PrepareBitmap(const std::string& name, TKtImageWork::TBitmap& bitmap, bool keepBitmap,
                                         int32_t paletteIndex) {
    RequireAdderLibrary();
    TKtQvFiles& files = Files();
    files.CheckName(name);  // before any conversion work
    auto record = std::make_unique<TMemoryStream>();
    if (TypeIndex != 0) WriteNameField(*record, name, files.Layout().NameWidth);

    TKtRecordKind kind = TKtRecordKind::Bitmap;
    if (TypeIndex == 0) {
        WriteOldBitmapRecord(bitmap, *record, keepBitmap);
        kind = TKtRecordKind::OldBitmap;
    } else if (HoldsRecords(TypeIndex)) {
        // The conversion's own steps move the bar between loading and storing.
        WriteBitmapRecord(bitmap, *record, [this](int32_t done, int32_t steps) {
            ReportAddStep(1 + static_cast<int32_t>(int64_t{kBitmapSteps - 3} * done / steps), kBitmapSteps);
        });
    } else if (IsSpriteArchive(TypeIndex)) {
        int32_t existing = 0;
        // A replaced sprite keeps its palette unless the caller names one.
        if (paletteIndex <= 0 && files.FindByName(name, existing)) paletteIndex = SpritePalette(existing);
        WriteSpriteRecord(bitmap, *record, paletteIndex);
        kind = TKtRecordKind::Sprite;
    } else {
        throw EKtLodException("This LOD type doesn't support bitmaps");
    }

    ReportAddStep(kBitmapSteps - 1, kBitmapSteps);
    // Old-style archives pack whole files; the others are stored as built.
    TKtPreparedAdd add = PreparedRecord(name, kind, std::move(record), TypeIndex == 0 ? plDefault : plNone);
    PackPrepared(files, add);
    return add;
}

void TKtLodBase::WriteOldBitmapRecord(TKtImageWork::TBitmap& bitmap, TMemoryStream& record, bool keepBitmap) {
    ImageWork().WriteOldBitmapRecord(bitmap, record, keepBitmap);
}

void TKtLodBase::WriteBitmapRecord(const TKtImageWork::TBitmap& bitmap, TMemoryStream& record,
                                   const TKtImageWork::TProgress& progress) {
    ImageWork().WriteBitmapRecord(bitmap, record, TypeIndex, progress);
}

void TKtLodBase::WriteSpriteRecord(const TKtImageWork::TBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex) {
    ImageWork().WriteSpriteRecord(bitmap, record, paletteIndex);
}

int32_t TKtLodBase::SpritePalette(int32_t index) {
    if (!IsSpriteArchive(TypeIndex)) return 0;
    TKtQvFiles& files = Files();
    TKtStoredData data = files.OpenStoredData(index);
    data->Seek(files.Layout().NameWidth + kSpritePaletteAt, TSeekOrigin::Current);
    std::array<uint8_t, 4> palette{};
    ReadOrFail(files.Variant(), data.Stream(), palette.data(), 4);
    files.CloseStoredData(index, data);
    return GetI32LE(palette, 0);
}

}  // namespace vantelm
