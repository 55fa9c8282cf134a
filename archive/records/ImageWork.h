// The bitmap work of adding files, behind a small interface. Loading BMP
// files, colour reduction and the smaller levels need the image libraries
// (Qt Gui); the archive kinds reach them only through this,
// so that a program that never adds a bitmap never loads those libraries.
// The windows and the tests install the Qt implementation at start
// (archive/imaging/QtImageWork.h); the command line loads it as a module
// the first time it adds a bitmap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace vantelm {

class TKtImageWork {
public:
    // A bitmap as loaded, for the record writers of the same work.
    class TBitmap {
    public:
        virtual ~TBitmap() = default;
    };

    // Steps done of a long piece of work's steps, as it goes (0 < done <= steps).
    using TProgress = std::function<void(int32_t done, int32_t steps)>;

    struct TWarnings {
        int64_t Count = 0;
        std::string First;
    };

    virtual ~TKtImageWork() = default;

    // The BMP file that starts at the stream's position. Fails with
    // EInvalidGraphic ("Bitmap image is not valid") for anything else.
    virtual std::unique_ptr<TBitmap> LoadBitmap(TStream& stream) = 0;
    // A copy that shares the pixels until one side changes.
    virtual std::unique_ptr<TBitmap> Copy(const TBitmap& bitmap) = 0;
    // The records of archive/imaging/BitmapRecords.h. The old-style record
    // converts the bitmap it is given unless keepBitmap is set.
    virtual void WriteOldBitmapRecord(TBitmap& bitmap, TMemoryStream& record, bool keepBitmap) = 0;
    // A bitmap of many colours takes a while: progress hears of its colour
    // reduction and its smaller levels as they go.
    virtual void WriteBitmapRecord(const TBitmap& bitmap, TMemoryStream& record, uint8_t typeIndex,
                                   const TProgress& progress) = 0;
    virtual void WriteSpriteRecord(const TBitmap& bitmap, TMemoryStream& record, int32_t paletteIndex) = 0;

    // The image library's warnings, where the work counts them instead of
    // letting the library print them.
    virtual TWarnings Warnings() const { return {}; }
};

// Where a program's image work comes from. The source is asked each time a
// bitmap is added; it may load the work on its first call, and fails with
// a message that says what is missing when it cannot.
using TKtImageWorkSource = TKtImageWork& (*)();
void SetImageWorkSource(TKtImageWorkSource source);

// The work of the program's source. A program that set none cannot add
// bitmaps: EAssertionFailed, as it is a fault of the program.
TKtImageWork& ImageWork();

}  // namespace vantelm
