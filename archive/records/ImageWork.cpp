#include "archive/records/ImageWork.h"

#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Set once at the program's start, before any work; read on the one thread
// that adds files.
TKtImageWorkSource gSource = nullptr;

}  // namespace

void SetImageWorkSource(TKtImageWorkSource source) { gSource = source; }

TKtImageWork& ImageWork() {
    if (gSource == nullptr) throw EAssertionFailed("This program has no image work set up to convert bitmaps");
    return gSource();
}

}  // namespace vantelm
