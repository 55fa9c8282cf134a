// The container's one write stream on the archive file, counted: every
// operation of an add, a delete or a compact takes it, and the last to give
// it back closes the file. While it is open other writers are kept out (the
// handle shares reading only), so what was read under it stays true until
// it is given back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/FileStream.h"

namespace vantelm {

class TKtWriteHold {
public:
    TKtWriteHold() = default;
    TKtWriteHold(const TKtWriteHold&) = delete;
    TKtWriteHold& operator=(const TKtWriteHold&) = delete;

    // Runs just before the file is opened.
    std::function<void()> OnOpen;

    // The file the next open writes; replaceFile drops what it holds at that
    // open (a new archive), not at later ones.
    void SetPath(const std::string& path, bool replaceFile = false);
    // Opens the file for the first holder, counts one more, and answers the
    // stream at position 0.
    TStream& Acquire();
    // One holder fewer; the last closes the file.
    void Release();
    bool IsOpen() const { return FStream != nullptr; }
    // Waits until what was written through the open file is on its device.
    void Sync() {
        if (FStream != nullptr) FStream->Flush();
    }
    // Counts the opens of the file, from 1; 0 stands for none. While one
    // open lasts, no other writer can have changed the file.
    uint64_t OpenNumber() const { return FOpenNumber; }

    // Holds the stream for one scope.
    class TScope {
    public:
        explicit TScope(TKtWriteHold& hold) : FHold(hold), FStream(hold.Acquire()) {}
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;
        ~TScope() { FHold.Release(); }
        TStream& Stream() { return FStream; }

    private:
        TKtWriteHold& FHold;
        TStream& FStream;
    };

private:
    std::string FPath;
    bool FReplaceFile = false;
    std::unique_ptr<TFileStream> FStream;
    int32_t FHolders = 0;
    uint64_t FOpenNumber = 0;
};

}  // namespace vantelm
