/*
 * Nested holders share one handle and one file position; a failed open leaves the holder count
 * untouched, so it needs no Release.
 */
#include "archive/container/WriteHold.h"

#include "platform/Exceptions.h"
#include "support/FileWithFolders.h"
#include "support/SystemError.h"

namespace vantelm {

void TKtWriteHold::SetPath(const std::string& path, bool replaceFile) {
    FPath = path;
    FReplaceFile = replaceFile;
}

TStream& TKtWriteHold::Acquire() {
    if (FStream == nullptr) {
        if (OnOpen) OnOpen();
        const THandle handle = CreateFileWithFolders(FPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                     FReplaceFile ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                     INVALID_HANDLE_VALUE);
        if (handle == INVALID_HANDLE_VALUE) RaiseSystemError();
        FStream = std::make_unique<TFileStream>(handle, FPath);
        // Cleared only once the open succeeded: a failed try still replaces the file next time,
        // while a later reopen keeps what was written.
        FReplaceFile = false;
        ++FOpenNumber;
    }
    // Rewinds outer holders too, so they must seek again after a nested Acquire.
    FStream->SetPosition(0);
    ++FHolders;
    return *FStream;
}

void TKtWriteHold::Release() {
    // Checked before the decrement, so an unmatched Release cannot drive the count negative.
    if (FHolders == 0) throw EAssertionFailed();
    if (--FHolders == 0) FStream.reset();
}

}  // namespace vantelm
